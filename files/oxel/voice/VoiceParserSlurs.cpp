// VoiceParserSlurs.cpp: slurs and explicit ties of the voice reader.
#include "files/oxel/voice/VoiceParser.h"

#include "core/diag/Trace.h"
#include "core/text/StringUtils.h"
#include "document/MasterStaff.h"
#include "notation/Slur.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int RoundScaled(double v)
{
    v = v >= 0 ? v + 0.5 : v - 0.5;
    if (!(v < 2147483647.0))
        return v > 0 ? std::numeric_limits<int>::max() : 0;
    if (!(v > -2147483648.0))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

double VoiceParser::OxelFactor() const
{
    return StaffObject::OxelFactorOf(GetVoiceStaff());
}

void VoiceParser::AddSlurFromRequest(const SlurRequest& r)
{
    Event* from = r.startEvent;
    Event* to = r.endEvent;
    // A slur given by bars only has no event at that end: the event the
    // request met stands in, so that the slur never points at nothing.
    if (!from)
        from = to;
    if (!to)
        to = from;
    if (!from)
        return;
    if (Event::IsAfter(from, to))
        std::swap(from, to);
    auto* slur = new Slur(voice, r.reading, from, to);
    if (r.fromBar >= 0)
        slur->_barfrom = r.fromBar;
    if (r.toBar >= 0)
        slur->_barto = r.toBar;
    voice->AddSpan(slur);
}

// ---------------------------------------------------------------- slurs

void VoiceParser::OnSlurOpen()
{
    SlurRequest r;
    if (TryChar(':'))
        r.reading.style = Slur::DOTTED;
    if (TryChar('^'))
        r.reading.dir = 2;
    else if (TryChar(','))
        r.reading.dir = -2;
    r.waitingForStart = true;
    state->slurs.push_back(r);
    ++state->slurStartsPending;
}

void VoiceParser::OnSlurClose()
{
    std::vector<SlurRequest>& slurs = state->slurs;
    if (TryChar('{')) {
        SkipWhitespace();
        const int n = ReadInt();
        SkipWhitespace();
        Expect('}');
        if (finished != 0)
            return;
        if (n != 0) {
            // n counts back from the newest request; one that is not there is refused.
            const int index = static_cast<int>(slurs.size()) - 1 - n;
            if (n < 0 || index < 0) {
                Warning("Ignore Endslur");
                return;
            }
            if (!slurs[static_cast<size_t>(index)].waitingForEnd) {
                slurs[static_cast<size_t>(index)].waitingForEnd = true;
                ++state->slurEndsPending;
            }
            return;
        }
    }
    for (auto it = slurs.rbegin(); it != slurs.rend(); ++it)
        if (!it->waitingForEnd) {
            it->waitingForEnd = true;
            ++state->slurEndsPending;
            return;
        }
    Warning("Ignore Endslur");
}

void VoiceParser::ReadSlurParameters(SlurRequest& r)
{
    SkipWhitespace();
    while (finished == 0 && !AtEndOfInput() && !TryChar('}')) {
        const std::string name = Upper(ReadWord());
        ExpectEquals();
        if (finished != 0)
            return;
        if (name == "DIR") {
            r.reading.dir = static_cast<int8_t>(ReadInt());
        } else if (name == "POINTS") {
            ReadSlurPoints(r);
        } else if (name == "STYLE") {
            std::string text;
            ReadString(text);
            text = Upper(text);
            if (text == "SOLID")
                r.reading.style = Slur::SOLID;
            else if (text == "DOTTED")
                r.reading.style = Slur::DOTTED;
            else if (text == "DASHED")
                r.reading.style = Slur::DASHED;
            else
                Warning("Wrong style-parameter");
        } else if (name == "FROMBAR") {
            const int value = ReadInt();
            Trace("_barIndex=%d\n", bar);
            Trace("iBar=%d\n", value);
            if (r.fromBar == -1) {
                r.fromBar = value;
                if (!r.waitingForEnd) {
                    r.waitingForEnd = true;
                    ++state->slurEndsPending;
                }
            } else {
                Warning("FROMBAR in Slurbefehl ignoriert");
            }
        } else if (name == "TOBAR") {
            const int value = ReadInt();
            if (r.toBar == -1) {
                r.toBar = value;
                if (!r.waitingForEnd) {
                    r.waitingForEnd = true;
                    ++state->slurEndsPending;
                }
            } else {
                Warning("TOBAR in Slurbefehl ignoriert");
            }
        } else if (name == "ID") {
            ReadInt();
        } else if (name == "VARIANT") {
            r.reading.variantColor = (r.reading.variantColor & ~0xFFu) | (static_cast<uint32_t>(ReadInt()) & 0xFF);
        } else if (name == "ALPHA") {
            r.reading.theta = static_cast<uint8_t>(ReadInt());
        } else if (name == "COLOR") {
            const uint32_t color = ReadColor() & 0xFFFFFF;
            r.reading.variantColor = (r.reading.variantColor & 0xFF) | (color << 8);
        } else {
            UnknownParameter(name);
        }
        SkipWhitespace();
    }
}

void VoiceParser::ReadSlurPoints(SlurRequest& r)
{
    Expect('{');
    SkipWhitespace();
    const int n = ReadInt();
    SkipWhitespace();
    if (finished != 0)
        return;
    // The count decides how much is read: a curve needs 4, 7, 10 ... points.
    if (n < 4 || (n - 1) % 3 != 0 || n > 127) {
        Error("B\xF6gen nur mit 4+n*3 Punkten m\xF6glich! (4,7,10,13,..)");
        return;
    }
    // Offsets are given for a staff 400 high, as the slur writes them.
    const double scale = OxelFactor();
    r.reading.points.assign(static_cast<size_t>(n), CPoint());
    for (int i = 0; i < n && finished == 0; ++i) {
        const int x = ReadInt();
        SkipWhitespace();
        const int y = ReadInt();
        SkipWhitespace();
        // The interior points of a chain give their x as per mille of the way
        // between the ends: a proportion, not a length to be scaled.
        const bool perMille = n > 4 && i > 0 && i < n - 1;
        r.reading.points[static_cast<size_t>(i)] =
            CPoint(perMille ? x : RoundScaled(x * scale), RoundScaled(-y * scale));
    }
    Expect('}');
    r.reading.user = 1;
}

void VoiceParser::CmdSlur()
{
    Expect('{');
    if (finished != 0)
        return;
    SlurRequest r;
    ReadSlurParameters(r);
    if (finished != 0)
        return;
    r.waitingForStart = true;
    state->slurs.push_back(r);
    ++state->slurStartsPending;
}

void VoiceParser::CmdFreeSlur()
{
    SlurRequest r;
    if (TryChar('{'))
        ReadSlurParameters(r);
    if (finished != 0)
        return;
    r.waitingForStart = true;
    if (!r.waitingForEnd) {
        r.waitingForEnd = true;
        ++state->slurEndsPending;
    }
    state->slurs.push_back(r);
    ++state->slurStartsPending;
}

void VoiceParser::CmdCrossSlurs()
{
    std::vector<SlurRequest>& slurs = state->slurs;
    if (slurs.size() < 2) {
        Warning("Ignore CrossSlur");
        return;
    }
    std::swap(slurs[slurs.size() - 1], slurs[slurs.size() - 2]);
}

// ---------------------------------------------------------------- ties

TieReading VoiceParser::ReadTieParameters(int noteIndex)
{
    TieReading tie;
    tie.note = noteIndex;
    if (!TryChar('{'))
        return tie;
    const double scale = OxelFactor();
    SkipWhitespace();
    while (finished == 0 && !AtEndOfInput() && !TryChar('}')) {
        const std::string name = Upper(ReadWord());
        ExpectEquals();
        if (finished != 0)
            break;
        if (name == "Y" || name == "DY" || name == "DXE" || name == "DXA") {
            const int v = RoundScaled(ReadInt() * scale);
            const auto v16 = static_cast<int16_t>(std::clamp(v, -32768, 32767));
            if (name == "Y")
                tie.y = v16;
            else if (name == "DY")
                tie.dy = v16;
            else if (name == "DXE")
                tie.dxe = v16;
            else
                tie.dxa = v16;
        } else if (name == "DOTTED") {
            tie.dotted = ReadInt() != 0 ? 1 : 0;
        } else if (name == "DIR") {
            tie.direction = ReadInt() < 0 ? 2 : 1;
        } else {
            UnknownParameter(name);
        }
        SkipWhitespace();
    }
    return tie;
}

void VoiceParser::CmdTie()
{
    if (inChord) {
        if (!state->tieRequested)
            state->RequestChordTies();
        if (status.notes.empty())
            return;
        state->CurrentTieList().push_back(ReadTieParameters(static_cast<int>(status.notes.size()) - 1));
        return;
    }
    if (!state->leftTiePending)
        state->RequestTieToNext();
    char c = 0;
    if (!AtEndOfInput() && GetChar(c)) {
        Unget();
        if (c == '{')
            state->CurrentTieList().push_back(ReadTieParameters(-1));
    }
}

void VoiceParser::CmdLeftTie()
{
    if (inChord) {
        SkipWhitespace();
        state->CurrentTieList().push_back(ReadTieParameters(static_cast<int>(status.notes.size()) - 1));
        state->leftTiePending = true;
        return;
    }
    if (state->tieToNext)
        return;
    state->RequestTieToNext();
    state->leftTiePending = true;
    SkipWhitespace();
    char c = 0;
    if (!AtEndOfInput() && GetChar(c)) {
        Unget();
        if (c == '{')
            state->CurrentTieList().push_back(ReadTieParameters(static_cast<int>(status.notes.size()) - 1));
    }
}

void VoiceParser::CmdRightTie()
{
    if (inChord) {
        SkipWhitespace();
        state->CurrentTieList().push_back(ReadTieParameters(-1));
        state->rightTiePending = true;
        return;
    }
    state->RequestTieToNext();
    SkipWhitespace();
    char c = 0;
    if (!AtEndOfInput() && GetChar(c)) {
        Unget();
        if (c == '{')
            state->CurrentTieList().push_back(ReadTieParameters(-1));
    }
    // Only a note can start a tie; after a rest (or before any event) nothing is made.
    if (auto* chord = dynamic_cast<SONote*>(state->lastEvent)) {
        voice->CreateOpenTieStart(chord);
        if (!state->tieNotes[0].empty())
            if (TieGroup* g = voice->FindTieGroupFrom(chord))
                g->SetPendingReadings(state->tieNotes[0]);
    }
    state->CancelTieToNext();
}
