// VoiceLyricsPaste.cpp: lyrics pasted from the clipboard, read by the lyric text reader.
#include "voices/Voice.h"

#include "notation/LyricsList.h"
#include "notation/LyricsReader.h"
#include "text/TeXStreamParser.h"
#include "text/TextBase.h"
#include "voices/LyricEntry.h"

bool Voice::PasteLyrics(Event* start, Event** reached)
{
    const TextClipboard& clipboard = TheTextClipboard();
    if (reached)
        *reached = nullptr;
    if (!clipboard.HasPlainText())
        return false;
    TeXStreamParser in(clipboard.GetPlainText());
    LyricsList syllables;
    ReadLyrics(in, syllables);
    std::vector<LyricEntry> list;
    for (int i = 0; i < syllables.EventCount(); ++i)
        list.push_back(LyricEntry{syllables.Take(i), syllables.IsForUnpitched(i)});
    AssignSyllables(list, true, start, reached);
    return true;   // the entries left over are freed with the list
}
