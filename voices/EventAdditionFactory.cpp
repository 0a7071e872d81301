// EventAdditionFactory.cpp: the classes of stored attachments and the lyric bodies of the event record.
#include "voices/EventAdditionFactory.h"

#include "core/stream/BinaryStream.h"
#include "core/diag/ProblemList.h"
#include "core/stream/FileDamage.h"
#include "document/MasterStaff.h"
#include "notation/AttachedShapes.h"
#include "notation/ChordSymbol.h"
#include "notation/EventAddition.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/TrillWave.h"
#include "text/EventText.h"
#include "text/TextParams.h"
#include "voices/Voice.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "voices/OxelWriter.h"
#include "voices/Event.h"
#include "voices/LyricsOwnership.h"

#include <stdexcept>
#include <string>

std::unique_ptr<EventAddition> CreateEventAddition(int type, Event& owner)
{
    switch (type) {
    case 0: return std::make_unique<EventSymbol>(std::unique_ptr<SymbolBase>());   // the record makes the symbol
    case EventAddition::kShapeHolder:
        // The record makes the shape; without the shapes installed it cannot be read.
        if (std::unique_ptr<EventAddition> holder = TheAttachedShapes().MakeEventShape(&owner))
            return holder;
        break;
    case 2: return std::make_unique<TrillWave>(1);   // the record replaces the symbol
    case 3: {
        TextStyleManager* styles = nullptr;
        if (const Voice* voice = owner._pVoice)
            if (const MasterStaff* staff = voice->GetMasterStaff())
                styles = staff->_pStyles;
        return std::make_unique<EventText>(styles, TextParams());
    }
    case 4: return std::make_unique<EventChord>();
    case 5: return std::make_unique<EventGrid>(-1);
    default: break;
    }
    // A record of any other type cannot be placed, so it is refused.
    throw FileDamage("unknown addition type " + std::to_string(type), -1, std::string());
}

bool IsUnresolvedChord(const EventAddition& addition)
{
    if (addition.GetAdditionType() != 4)
        return false;
    const auto& chord = static_cast<const EventChord&>(addition);
    return chord.Symbol()._chord._type < 0 && chord.Symbol()._chord.IsUnknown();
}

void KeepUnresolvedChord(const Event& owner, EventAddition& addition)
{
    // The chord stays with its stored text, so the next save keeps it; the
    // chord table's reader has already named it in the problem list, and this
    // says where it stands.
    (void)addition;
    ReportProblem("Chord symbol kept without its chord type at bar %d, time %d.", owner._ibar + 1, owner._time);
}

bool IsBesideHeadPlacement(const EventAddition& addition)
{
    const auto* music = dynamic_cast<const MusicSymbol*>(addition.GetSymbol());
    if (!music || music->GetId() < 0 || music->GetId() >= kMusicSymbolCount)
        return false;
    return GetMusicSymbolInfo(music->GetId()).yMode == 7;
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
