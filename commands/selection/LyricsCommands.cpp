// LyricsCommands.cpp: lyrics of a piece as text, beams adapted to syllables, lyric links repaired.
#include "commands/selection/LyricsCommands.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "text/TextBase.h"
#include "voices/Event.h"
#include "voices/EventRange.h"
#include "voices/NoteEvent.h"
#include "voices/Voice.h"

#include <algorithm>
#include <vector>

namespace {

int LineCount(const Voice& voice)
{
    return voice._lyricLineCount;
}

// Voices with lyric lines, staff by staff, in the order of their staff's voices.
template <typename Visit>
void ForEachLyricVoice(const Piece& piece, Visit&& visit)
{
    for (int s = 0; s < piece.NumStaves(); ++s)
        for (Voice* voice : piece.GetStaff(s)->_voices)
            if (voice && LineCount(*voice) > 0)
                visit(*voice);
}

const Syllable* SyllableOf(const Event* e, int line)
{
    const Syllable* syllable = e->GetSyllable(line);
    return syllable && syllable->HasText() ? syllable : nullptr;
}

bool StartsSyllable(const Event* e)
{
    for (int line = 0; line < e->GetLyricLineCount(); ++line)
        if (SyllableOf(e, line))
            return true;
    return false;
}

bool IsBeamable(const Event* e)
{
    return dynamic_cast<const NoteEvent*>(e) && e->_noteValue._nominalValue > 5;
}

} // namespace

void CopyLyricsTextToClipboard(const Piece& piece, int mode)
{
    TheTextClipboard().Set(GetLyricsText(piece, mode), "");
}

void CopyLyricsAsText(Piece& piece)
{
    CopyLyricsTextToClipboard(piece, 0);
}

void AdaptVoiceBeamsToLyrics(Voice& voice, Event* first, Event* last)
{
    // The events of each beam within first .. last are cut before every event
    // that starts a syllable; each piece of two or more is beamed again, a
    // single event not. A beam that no syllable cuts is left as it is.
    std::vector<std::vector<Event*>> pieces;
    const Beam* current = nullptr;
    auto finishBeam = [&] {
        if (pieces.size() > 1)
            for (const std::vector<Event*>& run : pieces) {
                if (run.size() == 1)
                    voice.Unbeam(run.front(), run.front());
                else
                    voice.BeamTogether(run.front(), run.back());
            }
        pieces.clear();
    };
    for (Event* e = first; e; e = e->_next) {
        const Beam* beam = IsBeamable(e) ? voice.FindBeam(e) : nullptr;
        if (beam != current || !beam) {
            finishBeam();
            current = beam;
        }
        if (beam) {
            if (pieces.empty() || StartsSyllable(e))
                pieces.emplace_back();
            pieces.back().push_back(e);
        }
        if (e == last)
            break;
    }
    finishBeam();
}

void AdaptBeamsToLyrics(Piece& piece)
{
    if (piece.HasSelection()) {
        // Only event ranges take part; a block alone gives none.
        for (const EventRange& range : piece._selectedRanges)
            if (range.first && range.first->_pVoice)
                AdaptVoiceBeamsToLyrics(*range.first->_pVoice, range.first, range.last);
    } else {
        ForEachLyricVoice(piece, [](Voice& voice) {
            AdaptVoiceBeamsToLyrics(voice, voice.GetFirstEvent(), voice.GetLastEvent());
        });
    }
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

int RepairLyrics(Voice& voice)
{
    int changed = 0;
    const int lines = LineCount(voice);
    for (int line = 0; line < lines; ++line) {
        Syllable* open = nullptr;   // the last syllable of the line so far
        for (Event* e = voice.GetFirstEvent(); e; e = e->_next) {
            Syllable* syllable = e->GetSyllable(line);
            if (!syllable)
                continue;
            if (syllable->HasText())
                open = syllable;
            const bool starts = syllable->_startsLink, continues = syllable->_continuesLink;
            syllable->UpdateLinkFlags();
            changed += starts != syllable->_startsLink || continues != syllable->_continuesLink;
        }
        // A hyphen on the line's last syllable leads nowhere.
        if (open && open->_link == LyricSyllable::kHyphen) {
            open->_link = LyricSyllable::kNoLink;
            open->UpdateLinkFlags();
            ++changed;
        }
    }
    voice.LinkSyllables();
    voice.SetUpdateFlags(12);
    return changed;
}

int AutoRepairLyrics(Piece& piece)
{
    int changed = 0;
    if (!piece.HasSelection())
        ForEachLyricVoice(piece, [&](Voice& voice) { changed += RepairLyrics(voice); });
    piece.SetUpdateFlags(Piece::kAllFormatting);
    return changed;
}
