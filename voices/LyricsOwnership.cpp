// LyricsOwnership.cpp: deleting and copying lyric syllables and lyric settings held by events and voices.
//
// The lyric classes are not part of the build yet, so nothing can create them:
// every pointer these functions see is null, and an assertion guards that.
#include "voices/LyricsOwnership.h"

#include "core/diag/Assert.h"

void DestroyLyrics(EventLyrics* lyrics)
{
    TAVRIN_ASSERT(lyrics == nullptr);
}

EventLyrics* CopyLyrics(const EventLyrics* lyrics)
{
    TAVRIN_ASSERT(lyrics == nullptr);
    return nullptr;
}

int LyricLineCount(const EventLyrics* lyrics)
{
    TAVRIN_ASSERT(lyrics == nullptr);
    return 0;
}

int EmptyLyricLineCount(const EventLyrics* lyrics)
{
    TAVRIN_ASSERT(lyrics == nullptr);
    return 0;
}

void DestroyLyricSettings(LyricsLineSettings* settings)
{
    TAVRIN_ASSERT(settings == nullptr);
}

LyricsLineSettings* CopyStaffLyricSettings(const MasterStaff*)
{
    return nullptr;
}
