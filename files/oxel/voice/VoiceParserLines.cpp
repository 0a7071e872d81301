// VoiceParserLines.cpp: dashed lines and pedal marks between events, read by the voice reader.
#include "files/oxel/voice/VoiceParser.h"

#include "core/text/StringUtils.h"
#include "notation/DashLine.h"
#include "notation/PedalLine.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>

namespace {

const char* const kPedalSigns[6] = {"OPEN", "HOOK", "SYMBOLPED", "SYMBOLP", "SYMBOLSTAR", "WEDGE"};

// The sign of a name; -1 when it is none of them.
int PedalSign(const std::string& name)
{
    for (int i = 0; i < 6; ++i)
        if (NCEqual(kPedalSigns[i], name))
            return i;
    return -1;
}

}  // namespace

void VoiceParser::SetLastChangeOffset(PedalLine& line, int dx)
{
    line.SetChangeOffset(line.ChangeCount() - 1, dx);
}

// ---------------------------------------------------------------- dashed lines

void VoiceParser::CmdStartDashLine()
{
    LineSlot& slot = state->lines[kDashLineSlot];
    if (slot.startPending) {
        Warning("Dashline doppelt begonnen: ignoriere zweiten Befehl");
        return;
    }
    // An earlier line of this kind that never met its end is dropped.
    delete slot.object;
    auto* line = new DashLine(voice);
    line->_posMode |= 4;
    slot.object = line;
    slot.startPending = true;
    slot.endPending = false;
    if (!TryChar('{'))
        return;
    ReadNamedValues([&](const std::string& name) {
        if (name == "DY" || name == "DYA" || name == "DYE") {
            line->_a.y = line->_e.y = ReadDistanceUp();
        } else if (name == "Y") {
            line->_a.y = line->_e.y = ReadDistanceUp();
            line->_posMode |= 1;
        } else if (name == "STYLE") {
            line->SetStyle(ReadInt());
        } else if (name == "DXA") {
            line->_a.x = ReadDistance();
        } else if (name == "DXE") {
            line->_e.x = ReadDistance();
        } else if (name == "XA") {
            line->_a.x = ReadDistance();
            line->_posMode |= 1;
        } else if (name == "XE") {
            line->_e.x = ReadDistance();
            line->_posMode |= 1;
        } else if (name == "FROMBAR") {
            line->_barfrom = static_cast<int16_t>(std::clamp(ReadInt(), -1, 32767));
        } else if (name == "TOBAR") {
            line->_barto = static_cast<int16_t>(std::clamp(ReadInt(), -1, 32767));
        } else if (name == "COLOR") {
            line->_color = ReadColor();
        } else {
            return false;
        }
        return true;
    });
}

void VoiceParser::CmdStopDashLine()
{
    // Only an open line can end; a stop without one changes nothing.
    LineSlot& slot = state->lines[kDashLineSlot];
    if (slot.object)
        slot.endPending = true;
}

// ---------------------------------------------------------------- pedal marks

void VoiceParser::ReadPedalParameters(PedalLine& line, bool withLength, int& length,
                                      std::vector<PendingPedalLine::Inner>& inner)
{
    // "{{i=n dx=d} ...}": the inner pedal changes of a line. A part whose block
    // stopped at a missing '=' is not kept.
    auto readInner = [&]() {
        Expect('{');
        SkipWhitespace();
        while (finished == 0 && !AtEndOfInput() && TryChar('{')) {
            PendingPedalLine::Inner part;
            const bool whole = ReadNamedValues([&](const std::string& item) {
                if (item == "I")
                    part.countdown = ReadInt() - 1;
                else if (item == "DX")
                    part.dx = ReadDistance();
                else
                    return false;
                return true;
            });
            if (!whole)
                return;
            inner.push_back(part);
            SkipWhitespace();
        }
        Expect('}');
    };
    ReadNamedValues([&](const std::string& name) {
        if (name == "STARTSYMBOL" || name == "ENDSYMBOL") {
            const int sign = PedalSign(ReadWord());
            // A name outside the list keeps the line's default sign.
            if (sign >= 0)
                (name == "STARTSYMBOL" ? line._startSymbol : line._endSymbol) = static_cast<uint8_t>(sign);
        } else if (name == "DY") {
            line._start.y = line._end.y = ReadDistanceUp();
            line._pedalFlags = static_cast<uint8_t>(line._pedalFlags & ~PedalLine::kMoved);
        } else if (name == "Y") {
            line._start.y = line._end.y = ReadDistanceUp();
            line._pedalFlags |= PedalLine::kMoved;
        } else if (name == "DXA") {
            line._start.x = ReadDistance();
        } else if (name == "DXE") {
            line._end.x = ReadDistance();
        } else if (name == "COLOR") {
            line._color = ReadColor();
        } else if (name == "LEN" && withLength) {
            length = ReadInt();
        } else if (name == "INNER" && withLength) {
            readInner();
        } else {
            return false;
        }
        return true;
    });
}

void VoiceParser::CmdPedalDown()
{
    PedalSlot& pedal = state->pedal;
    delete pedal.line;
    auto* line = new PedalLine(voice);
    line->_pedalFlags |= PedalLine::kReaderOffsets;
    pedal.line = line;
    pedal.downPending = true;
    if (TryChar('{')) {
        int unused = 0;
        std::vector<PendingPedalLine::Inner> none;
        ReadPedalParameters(*line, false, unused, none);
    }
}

void VoiceParser::CmdPedalChange()
{
    PedalSlot& pedal = state->pedal;
    if (!pedal.line) {
        Warning("Ignore PedalChange");
        return;
    }
    pedal.changePending = true;
    pedal.changeDx = 0;
    if (!TryChar('{'))
        return;
    ReadNamedValues([&](const std::string& name) {
        if (name == "DX")
            pedal.changeDx = ReadDistance();
        else
            return false;
        return true;
    });
}

void VoiceParser::CmdPedalUp()
{
    state->pedal.upPending = true;
}

void VoiceParser::CmdPedalLine()
{
    Event* last = state->lastEvent;
    if (!last) {
        Error("PedalLine: no event before it");
        return;
    }
    auto* line = new PedalLine(voice);
    line->_pedalFlags |= PedalLine::kReaderOffsets;
    line->_from = line->_to = last;
    voice->AddSpan(line);
    int length = 1;
    std::vector<PendingPedalLine::Inner> inner;
    if (TryChar('{'))
        ReadPedalParameters(*line, true, length, inner);
    if (finished != 0)
        return;
    for (PendingPedalLine::Inner& part : inner)
        if (part.countdown == 0) {
            line->AddInnerEvent(last);
            SetLastChangeOffset(*line, part.dx);
        }
    // A line without a length (or one below 2) ends where it starts.
    if (length > 1)
        state->pedalLines.push_back(PendingPedalLine{line, length - 1, inner});
}
