// VoiceParserSpans.cpp: beams, ties, tremolos, grace brace groups, wedges and octave lines of the voice reader.
#include "files/oxel/voice/VoiceParser.h"

#include "core/text/StringUtils.h"
#include "core/stream/OxelException.h"
#include "notation/Beam.h"
#include "notation/Crescendo.h"
#include "notation/Ottava.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <memory>

namespace {

const char* const kBeamLocations[4] = {"TODO", "ABOVE", "BELOW", "BETWEEN"};

}  // namespace

// The in-time-of value of a tuplet count given alone: odd counts take the
// largest power of two below them, 2 and 4 take 3; 0 for the others.
int VoiceParser::DefaultInTimeOf(int count)
{
    if (count == 2 || count == 4)
        return 3;
    if (count <= 0 || count % 2 == 0)
        return 0;
    int p = 1;
    while (p * 2 < count)
        p *= 2;
    return p;
}

// ---------------------------------------------------------------- beams

bool VoiceParser::PushBeam(Beam* beam, const NoteValue& saved)
{
    return state->beams.Push(std::unique_ptr<Beam>(beam), saved, (status.grace & 3) != 0);
}

void VoiceParser::OnBeamOpen()
{
    OpenBeamStack& beams = state->beams;
    if (beams.IsFull()) {
        Warning("Falscher Balkenstart");
        return;
    }
    if (beams.IsRunning()) {
        if (TryChar(']')) {
            int division = 1;
            while (TryChar(']'))
                ++division;
            if (state->lastEvent)
                state->lastEvent->_beamDiv = static_cast<uint8_t>(division > 255 ? 255 : division);
        } else {
            if ((status.grace & 3) == 0) {
                CloseBeam();
                Warning("Verschachtelte Balken nur bei Vorschlagnoten zugelassen!");
            }
            PushBeam(new Beam(voice), NoteValue(NVQuarter, 0, 1, 1));
            status.noteValue = NoteValue(NVEighth, 0, status.noteValue._tupletNum, status.noteValue._tupletDen);
            rhythm.SetSingle(NoteValue(NVEighth, 0, 1, 1));
        }
    } else if (beams.IsWaiting()) {
        Error("_V->beamStatus falsch (schon offen)");
        return;
    } else {
        PushBeam(new Beam(voice), status.noteValue);
        const NoteValue value = TryChar('[') ? defaults->beamValue2 : defaults->beamValue;
        status.noteValue = NoteValue(value._nominalValue, value._augmentation, status.noteValue._tupletNum,
                                     status.noteValue._tupletDen);
        rhythm.SetSingle(NoteValue(value._nominalValue, value._augmentation, 1, 1));
    }
    autoBeamBar = false;
}

void VoiceParser::OnBeamClose()
{
    CloseBeam();
}

void VoiceParser::CloseBeam()
{
    if (!state->beams.IsRunning()) {
        Warning("_V->beamStatus falsch (nicht offen) ignoriere ");
        return;
    }
    OpenBeam entry = state->beams.Pop();
    if (Beam* beam = entry.beam.release()) {
        beam->_from = entry.first;
        beam->_to = state->lastEvent;
        // The beam takes its events now, so that the voice's beaming finds it over
        // exactly these events and keeps what the text set on it.
        if (entry.first)
            beam->CollectEvents();
        if (!(beam->_userFlags & Beam::kUserSize))
            beam->_noteSize = entry.first ? entry.first->_noteSize : 0;
        beam->MarkEnds();
        voice->_beams.push_back(beam);
    }
    status.noteValue = entry.savedValue;
    rhythm.SetSingle(NoteValue(entry.savedValue._nominalValue, entry.savedValue._augmentation, 1, 1));
    if (state->tuplet.groupLength < 1) {
        status.noteValue._tupletNum = 1;
        status.noteValue._tupletDen = 1;
    }
    autoBeamBar = false;
    if (state->lastEvent)
        state->lastEvent->_beamUser |= 2;
}

void VoiceParser::CancelOpenBeams()
{
    // An unclosed beam would leave its first note with a start mark and nothing to end it:
    // the voice's beaming would then run a beam on up to the next long note.
    for (const std::unique_ptr<VoiceReadState>& s : voiceStates) {
        if (!s)
            continue;
        for (int n = s->beams.CancelAll(); n > 0; --n)
            Warning("Offener Balken am Ende der Stimme wird ignoriert!");
    }
}

void VoiceParser::CmdBeam()
{
    auto* beam = new Beam(voice);
    // Placed again from the automatic heights at its first update.
    beam->_pending |= Beam::kReplace;
    if (!PushBeam(beam, NoteValue(NVQuarter, 0, 1, 1))) {
        // Two beams are open already: this one has no place to go.
        Warning("Falscher Balkenstart");
        beam = nullptr;
    }
    Expect('{');
    uint8_t explicitFlags = 0;
    int ya = 0, ye = 0;
    if (!ReadNamedValues([&](const std::string& name) {
        if (name == "DYA" || name == "YA") {
            ya = ReadDistanceUp();
            explicitFlags |= 8;
            if (name == "YA" && beam)
                beam->_pending |= Beam::kAbsoluteHeights;
        } else if (name == "DYE" || name == "YE") {
            ye = ReadDistanceUp();
            explicitFlags |= 8;
            if (name == "YE" && beam)
                beam->_pending |= Beam::kAbsoluteHeights;
        } else if (name == "DY" || name == "Y") {
            ya = ye = ReadDistanceUp();
            explicitFlags |= 8;
            if (name == "Y" && beam)
                beam->_pending |= Beam::kAbsoluteHeights;
        } else if (name == "LOC") {
            std::string text;
            ReadString(text);
            int location = -1;
            for (int i = 0; i < 4; ++i)
                if (NCEqual(kBeamLocations[i], text))
                    location = i;
            if (location < 0) {
                Warning("wrong loc-value");
            } else if (beam) {
                beam->_location = static_cast<uint8_t>(location);
                beam->_locSetting = Beam::USER;
            }
        } else if (name == "FAN") {
            std::string text;
            ReadString(text);
            explicitFlags |= Upper(text) == "OPEN" ? 1 : 2;
        } else if (name == "SIZE") {
            std::string text;
            ReadString(text);
            explicitFlags |= 4;
            if (beam)
                beam->_noteSize = Upper(text) == "SMALL" ? 2 : Upper(text) == "GRACE" ? 1 : 0;   // as the beam writes it
        } else {
            return false;
        }
        return true;
    }))
        return;
    if (beam) {
        beam->_ya = ya;
        beam->_ye = ye;
        // What the text gave: fan open (1) or closed (2), the size (4), the heights (8).
        beam->_userFlags = explicitFlags;
        state->beams.Top()->savedValue = status.noteValue;
    }
    const NoteValue value = defaults->beamValue;
    status.noteValue =
        NoteValue(value._nominalValue, value._augmentation, status.noteValue._tupletNum, status.noteValue._tupletDen);
    rhythm.SetSingle(NoteValue(value._nominalValue, value._augmentation, 1, 1));
}

// ---------------------------------------------------------------- ties

void VoiceParser::OnTie()
{
    if (state->leftTiePending)
        return;
    state->RequestTieToNext();
}

// ---------------------------------------------------------------- tremolos

void VoiceParser::ReadTremolo()
{
    const bool brace = TryChar('{');
    ReadTremoloValue();
    if (!brace || finished != 0)
        return;
    ReadNamedValues([&](const std::string& name) {
        if (name == "DY") {
            status.tremoloDy = static_cast<int16_t>(ReadDistanceUp());
        } else if (name == "T") {
            const int b = ReadInt();
            int c;
            if (TryChar(':')) {
                c = ReadInt();
            } else {
                c = DefaultInTimeOf(b);
                if (c == 0)
                    Warning("Tuplet T%d nicht definiert", b);
            }
            status.tremoloValue._tupletNum = static_cast<uint8_t>(c);
            status.tremoloValue._tupletDen = static_cast<uint8_t>(b);
        } else {
            return false;
        }
        return true;
    });
}

void VoiceParser::CmdRTremolo()
{
    ReadTremolo();
    if (finished == 0)
        status.repeatedTremolo = 1;
}

void VoiceParser::CmdATremolo()
{
    ReadTremolo();
    if (finished != 0)
        return;
    status.alternatingTremolo = 1;
    if (!state->lastEvent || state->lastEvent->IsRest() || !state->lastEvent->HasPitch()) {
        Warning("Tremolobefehl nach Pause wird ignoriert");
        status.alternatingTremolo = 0;
        status.tremoloValue = NoteValue(NVUndefined, 0, 1, 1);
    }
}

// ---------------------------------------------------------------- brace groups

void VoiceParser::PushGroup(int kind)
{
    groupStack.push_back(kind);
    if (kind < 0 || kind > 2)
        return;
    valueStack.push_back(status.noteValue);
    status.savedGroupFlag = status.noteSize;
    tupletStack.push_back(std::move(state->tuplet));
    state->tuplet = TupletState();
    status.grace = static_cast<uint8_t>((status.grace & ~3) | (kind + 1));
    status.noteSize = 1;
    status.noteValue._tupletNum = 1;
    status.noteValue._tupletDen = 1;
}

void VoiceParser::OnGroupClose()
{
    if (groupStack.empty()) {
        Warning("GroupStack underflow");
        return;
    }
    const int kind = groupStack.back();
    if (kind < 0 || kind > 2)
        throw OxelException("GroupStack: wrong type");
    status.grace = 0;
    status.noteSize = status.savedGroupFlag;
    if (valueStack.empty() || tupletStack.empty())
        throw OxelException("ValStack underflow");
    status.noteValue = valueStack.back();
    valueStack.pop_back();
    state->tuplet = std::move(tupletStack.back());
    tupletStack.pop_back();
    if (!state->beams.Empty() && state->beams.Top()->inGraceGroup)
        CloseBeam();
    groupStack.pop_back();
}

// ---------------------------------------------------------------- wedges

void VoiceParser::StartWedge(int kind)
{
    auto* wedge = new Crescendo(voice, kind);
    wedge->_posMode |= Crescendo::kFromOxel;
    state->wedges.push_back(WedgeEntry{wedge, true, false});
    ++state->wedgeStartsPending;
    ReadWedgeParameters(wedge);
}

void VoiceParser::CmdCrescendo()
{
    StartWedge(0);
}

void VoiceParser::CmdDiminuendo()
{
    StartWedge(1);
}

void VoiceParser::CmdDynStart()
{
    Warning("DynStart deprecated!");
    int kind = 0;
    if (TryChar('>'))
        kind = 1;
    else
        TryChar('<');
    StartWedge(kind);
}

void VoiceParser::ReadWedgeParameters(SpannedObject* object)
{
    auto* wedge = static_cast<Crescendo*>(object);
    if (!TryChar('{'))
        return;
    ReadNamedValues([&](const std::string& name) {
        const bool absolute = name == "XA" || name == "XE" || name == "X" || name == "YA" || name == "YE" || name == "Y";
        if (name == "DXA" || name == "XA") {
            wedge->_start.x = ReadDistance();
        } else if (name == "DXE" || name == "XE") {
            wedge->_end.x = ReadDistance();
        } else if (name == "DX" || name == "X") {
            wedge->_start.x = wedge->_end.x = ReadDistance();
        } else if (name == "DYA" || name == "YA") {
            wedge->_start.y = ReadDistanceUp();
        } else if (name == "DYE" || name == "YE") {
            wedge->_end.y = ReadDistanceUp();
        } else if (name == "DY" || name == "Y") {
            wedge->_start.y = wedge->_end.y = ReadDistanceUp();
        } else if (name == "W") {
            wedge->_opening = static_cast<int16_t>(ReadDistance());
        } else if (name == "OPEN") {
            if (ReadInt() != 0)
                wedge->_flags |= Crescendo::kOpenTip;
            else
                wedge->_flags &= static_cast<uint8_t>(~Crescendo::kOpenTip);
        } else if (name == "COLOR") {
            wedge->_color = ReadColor();
        } else {
            return false;
        }
        if (absolute)
            wedge->_posMode |= Crescendo::kAbsolute;
        return true;
    });
}

// ---------------------------------------------------------------- octave lines

void VoiceParser::CmdOttava()
{
    if (state->ottava) {
        Warning("Ignoriere Ottava");
        return;
    }
    auto ottava = std::make_unique<Ottava>(voice);
    state->ottavaMode = 1;
    if (TryChar('{')) {
        SkipWhitespace();
        const int n = ReadInt();
        SkipWhitespace();
        ottava->_ottavaKind = static_cast<int8_t>(n == 15 ? 2 : n == -15 ? -2 : n == -8 ? -1 : 1);
        int dxa = 0, dxe = 0, dy = 0, dye = 0;
        bool moved = false;
        ReadNamedValues([&](const std::string& name) {
            if (name == "DXA") {
                dxa = ReadDistance();
                moved = true;
            } else if (name == "DXE") {
                dxe = ReadDistance();
                moved = true;
            } else if (name == "DY") {
                dy = ReadDistanceUp();
                moved = true;
            } else if (name == "DYE") {
                dye = ReadDistanceUp();
                moved = true;
            } else if (name == "COLOR") {
                ottava->_color = ReadColor();
            } else {
                return false;
            }
            return true;
        });
        if (moved)
            ottava->SetUserOffsets(dxa, dy, dxe, dye);
    }
    state->ottava = ottava.release();
}
