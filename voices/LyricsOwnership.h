// LyricsOwnership.h: deleting and copying the lyric syllables that events and event records own.
//
// The lyric classes live with the notation elements; events hold them by
// pointer only, and these two functions are the one place that needs their
// full definition.
#pragma once

class BinaryStream;
class EventLyrics;
class LyricsLineSettings;
class MasterStaff;

void DestroyLyrics(EventLyrics* lyrics);            // null does nothing
EventLyrics* CopyLyrics(const EventLyrics* lyrics);  // null gives null
int LyricLineCount(const EventLyrics* lyrics);       // 0 for null
int EmptyLyricLineCount(const EventLyrics* lyrics);  // 0 for null

void DestroyLyricSettings(LyricsLineSettings* settings);
// A copy of the staff's lyric settings; the defaults without a staff.
LyricsLineSettings* CopyStaffLyricSettings(const MasterStaff* staff);
// The settings record inside the voice record; a voice without settings gets the defaults first.
void SerializeVoiceLyricSettings(BinaryStream& s, LyricsLineSettings*& settings);
