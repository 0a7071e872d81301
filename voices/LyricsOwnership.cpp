// LyricsOwnership.cpp: deleting and copying lyric syllables and lyric settings held by events and voices.
//
// The voice's lyric settings record is not part of the build yet: voices keep
// none, and an assertion guards that.
#include "voices/LyricsOwnership.h"

#include "core/diag/Assert.h"
#include "notation/EventLyrics.h"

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
    TAVRIN_ASSERT(settings == nullptr);
}

LyricsLineSettings* CopyStaffLyricSettings(const MasterStaff*)
{
    return nullptr;
}
