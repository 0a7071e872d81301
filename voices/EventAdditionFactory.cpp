// EventAdditionFactory.cpp: the classes of stored attachments and the lyric bodies of the event record.
#include "voices/EventAdditionFactory.h"

#include "core/stream/BinaryStream.h"
#include "notation/EventAddition.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "voices/OxelWriter.h"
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
    if (lyrics)
        const_cast<EventLyrics*>(lyrics)->Write(s);
    else
        EventLyrics::WriteNone(s);
}

EventLyrics* ReadLyricsRecord(BinaryStream& s, Event&)
{
    unsigned char count = 0;
    s.Serialize(count);
    if (count == 0)
        return nullptr;
    auto lyrics = std::make_unique<EventLyrics>();
    lyrics->Read(s, count);
    return lyrics.release();
}

void WriteLyricsText(OxelWriter& w, const EventLyrics& lyrics)
{
    w << "L{";
    for (int j = 0; j < lyrics.GetCount(); ++j) {
        if (j > 0)
            w << "\\\\";
        if (j == 0) {
            if (lyrics._yOffset != 0)
                w << " \\dy " << lyrics._yOffset << " ";
            if (lyrics._xOffset != 0)
                w << " \\dx " << lyrics._xOffset << " ";
        }
        const Syllable* syllable = lyrics.GetSyllable(j);
        if (syllable && syllable->_userX != 0)
            w << " \\ddx " << syllable->_userX;
        if (lyrics._leftAligned)
            w << " \\alignleft ";
        w << lyrics.LineToText(j);
    }
    w << "} ";
    w << " ";
}
