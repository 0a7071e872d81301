// LyricsOwnership.cpp: deleting and copying lyric syllables and lyric settings held by events and voices.
#include "voices/LyricsOwnership.h"

#include "document/MasterStaff.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"

void DestroyLyrics(EventLyrics* lyrics)
{
    delete lyrics;
}

EventLyrics* CopyLyrics(const EventLyrics* lyrics)
{
    return lyrics ? new EventLyrics(*lyrics) : nullptr;
}

int LyricLineCount(const EventLyrics* lyrics)
{
    return lyrics ? lyrics->GetCount() : 0;
}

int EmptyLyricLineCount(const EventLyrics* lyrics)
{
    if (!lyrics)
        return 0;
    int n = 0;
    for (int i = 0; i < lyrics->GetCount(); ++i)
        if (lyrics->IsLineEmpty(i))
            ++n;
    return n;
}

void DestroyLyricSettings(LyricsLineSettings* settings)
{
    delete settings;
}

LyricsLineSettings* CopyStaffLyricSettings(const MasterStaff* staff)
{
    return staff ? new LyricsLineSettings(staff->_lyricsLayout) : new LyricsLineSettings();
}

void SerializeVoiceLyricSettings(BinaryStream& s, LyricsLineSettings*& settings)
{
    if (!settings)
        settings = new LyricsLineSettings();
    settings->Serialize(s);
}
