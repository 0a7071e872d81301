// EventAdditionFactory.cpp: the classes of stored attachments and the lyric bodies of the event record.
#include "voices/EventAdditionFactory.h"

#include "core/diag/Assert.h"
#include "core/stream/BinaryStream.h"
#include "notation/EventAddition.h"
#include "voices/Event.h"
#include "voices/LyricsOwnership.h"

#include <stdexcept>
#include <string>

std::unique_ptr<EventAddition> CreateEventAddition(int type, Event&)
{
    // The attachment classes (symbols, shapes, texts, chords, grids) are not
    // part of the build yet: a record that holds one cannot be read.
    throw std::runtime_error("unknown addition type " + std::to_string(type));
}

bool IsUnresolvedChord(const EventAddition&)
{
    return false;
}

void KeepUnresolvedChord(const Event&, EventAddition&) {}

bool IsBesideHeadPlacement(const EventAddition&)
{
    return false;
}

void WriteLyricsRecord(BinaryStream& s, const EventLyrics* lyrics)
{
    TAVRIN_ASSERT(lyrics == nullptr);
    unsigned char count = 0;
    s.Serialize(count);
}

EventLyrics* ReadLyricsRecord(BinaryStream& s, Event&)
{
    unsigned char count = 0;
    s.Serialize(count);
    if (count != 0)
        throw std::runtime_error("lyric record with " + std::to_string(count) + " entries at byte " +
                                 std::to_string(s.GetPos()) + " cannot be read");
    return nullptr;
}

void WriteLyricsText(OxelWriter&, const EventLyrics&) {}
