// VoiceParserGroups.cpp: tuplets, grace groups, chord templates, rhythm macros, voice definitions and the end of a voice.
#include "files/oxel/voice/VoiceParser.h"

#include "core/stream/FileDamage.h"
#include "core/text/StringUtils.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "notation/Ottava.h"
#include "notation/SpannedObject.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

const char* const kTupletLocations[5] = {"TODO", "ABOVE", "BELOW", "BETWEENABOVE", "BETWEENBELOW"};

}  // namespace

// ---------------------------------------------------------------- tuplets

void VoiceParser::StartTuplet(int count, int inTimeOf, bool repeat)
{
    TupletState& t = state->tuplet;
    t.StartWithoutBeat(inTimeOf, count, voice);
    t.repeat = repeat;
}

void VoiceParser::ReadTupletDefinition(bool repeat)
{
    TupletState& t = state->tuplet;
    // 1. The previous definition ends here.
    if (t.tuplet) {
        if (t.groupFilled > 0) {
            t.tuplet->_to = state->lastEvent;
            t.tuplet->CheckComplete();
            voice->AppendTuplet(t.Release().release());
            status.noteValue._tupletNum = status.noteValue._tupletDen = 1;
            if (TryChar('0'))
                return;
            Warning("Tupletgruppe nicht abgeschlossen");
        } else {
            t.Discard();
        }
    }
    // 2. "T0" ends the series.
    if (TryChar('0'))
        return;
    if (!TryChar('{')) {
        // 3. The short form.
        const int n = ReadInt();
        int count = 3, inTimeOf = 2;
        if (n != 0) {
            count = n;
            if (TryChar(':')) {
                inTimeOf = ReadInt();
            } else {
                inTimeOf = DefaultInTimeOf(n);
                if (inTimeOf == 0) {
                    // Without an in-time-of value no group length exists: no tuplet.
                    Warning("Tuplet T%d nicht definiert", n);
                    return;
                }
            }
        }
        if (count < 1 || inTimeOf < 1 || count > 255 || inTimeOf > 255) {
            Warning("Tuplet T%d nicht definiert", n);
            return;
        }
        StartTuplet(count, inTimeOf, repeat);
    } else {
        // 4. The brace form.
        SkipWhitespace();
        StartTuplet(3, 2, repeat);
        SkipWhitespace();
        int position = 0;
        while (finished == 0 && !AtEndOfInput() && !TryChar('}')) {
            char c = 0;
            GetChar(c);
            Unget();
            if (c >= '1' && c <= '9') {
                std::string word;
                ReadString(word);
                if (position == 0) {
                    const size_t colon = word.find(':');
                    const int n = Val(word.substr(0, colon));
                    int m = colon == std::string::npos ? 0 : Val(word.substr(colon + 1));
                    // A written in-time-of value stands, 1 too (four in the time of one);
                    // only a missing or unusable one takes the default.
                    if (m < 1)
                        m = n == 2 || n == 4 ? 3 : n == 1 ? 1 : DefaultInTimeOfAny(n);
                    t.SetRatio(std::clamp(n, 1, 255), std::clamp(m, 1, 255));
                } else if (position == 1) {
                    const int nominal = NoteValueFromNumber(Val(word));
                    if (finished != 0)
                        return;
                    t.SetBeat(nominal);
                } else {
                    Warning("Ignore Tupletparameter");
                }
            } else {
                ReadTupletItem();
            }
            ++position;
            SkipWhitespace();
        }
        if (finished != 0)
            return;
    }
    // 5. The following events take the ratio.
    if (t.tuplet) {
        status.noteValue._tupletNum = t.tuplet->_ratio._norm;
        status.noteValue._tupletDen = t.tuplet->_ratio._irr;
    }
}

int VoiceParser::DefaultInTimeOfAny(int n)
{
    if (n <= 1)
        return 1;
    int p = 1;
    while (p * 2 < n)
        p *= 2;
    return p;
}

void VoiceParser::ReadTupletItem()
{
    Tuplet& tuplet = *state->tuplet.tuplet;
    const std::string name = Upper(ReadWord());
    ExpectEquals();
    if (finished != 0)
        return;
    if (name == "DXA") {
        tuplet._start.x = ReadDistance();
        tuplet._moveFlags |= Tuplet::kMoved;
    } else if (name == "DXE") {
        tuplet._end.x = ReadDistance();
        tuplet._moveFlags |= Tuplet::kMoved;
    } else if (name == "DX") {
        tuplet._start.x = tuplet._end.x = ReadDistance();
        tuplet._moveFlags |= Tuplet::kMoved;
    } else if (name == "DYA") {
        tuplet._start.y = ReadDistanceUp();
        tuplet._moveFlags |= Tuplet::kMoved;
    } else if (name == "DYE") {
        tuplet._end.y = ReadDistanceUp();
        tuplet._moveFlags |= Tuplet::kMoved;
    } else if (name == "DY") {
        tuplet._start.y = tuplet._end.y = ReadDistanceUp();
        tuplet._moveFlags |= Tuplet::kMoved;
    } else if (name == "LOC") {
        std::string text;
        ReadString(text);
        int location = -1;
        for (int i = 0; i < 5; ++i)
            if (NCEqual(kTupletLocations[i], text))
                location = i;
        if (location < 0) {
            Warning("wrong loc-value");
        } else {
            tuplet._location = static_cast<uint8_t>(location);
            tuplet._locSetting = Tuplet::USER;
        }
    } else if (name == "HIDE") {
        tuplet._hide = ReadInt() != 0;
    } else if (name == "BRACKET") {
        std::string text;
        ReadString(text);
        tuplet._bracket = static_cast<uint8_t>(text == "ON" ? 2 : text == "OFF" ? 0 : Val(text));
    } else if (name == "FIGURE") {
        tuplet._figure = static_cast<uint8_t>(ReadInt());
    } else if (name == "FIGPOS") {
        if (ReadInt() != 0)
            tuplet._tupletFlags |= Tuplet::kFigureInside;
        else
            tuplet._tupletFlags &= static_cast<uint8_t>(~Tuplet::kFigureInside);
    } else if (name == "BEAT") {
        const int nominal = NoteValueFromNumber(ReadInt());
        if (finished == 0)
            state->tuplet.SetBeat(nominal);
    } else {
        UnknownParameter(name);
    }
}

void VoiceParser::CmdTuplet()
{
    ReadTupletDefinition(true);
}

void VoiceParser::OnOneGroupTuplet()
{
    ReadTupletDefinition(false);
}

void VoiceParser::CmdEndTuplet()
{
    TupletState& t = state->tuplet;
    if (!t.tuplet) {
        Warning("Ignore EndTuplet");
        return;
    }
    if (t.groupFilled > 0)
        Warning("EndTuplet is interrupting Tuplet-group");
    t.Discard();
    status.noteValue._tupletNum = status.noteValue._tupletDen = 1;
}

// ---------------------------------------------------------------- grace groups

void VoiceParser::OpenGraceGroup(int kind)
{
    if (TryChar('/'))
        status.grace |= 8;
    else if (kind == 0)
        status.grace = static_cast<uint8_t>(status.grace & ~8);
    if (!TryChar('{')) {
        char c = 0;
        GetChar(c);
        Error("Erwartetes Zeichen (%c) nicht gekommen", '{');
        return;
    }
    PushGroup(kind);
}

void VoiceParser::CmdGrace()
{
    OpenGraceGroup(0);
}

void VoiceParser::CmdPostgrace()
{
    OpenGraceGroup(1);
}

void VoiceParser::CmdFargrace()
{
    OpenGraceGroup(2);
}

// ---------------------------------------------------------------- macros

void VoiceParser::CmdA()
{
    const char c = ReadNextChar();
    if (c < '1' || c > '9') {
        Error("Nach Akkordmakro muss eine Ziffer von 1 bis 9 kommen!");
        return;
    }
    const int d = c - '0';
    if (d >= static_cast<int>(chordMacros.size()) || chordMacros[static_cast<size_t>(d)].empty()) {
        Error("Akkordmakro %d nicht definiert", d);
        return;
    }
    ReadChord(d);
    char next = 0;
    // The template's text has ended; the letters after it are in the input it was read from.
    while (finished == 0 && GetChar(next)) {
        Unget();
        if (charClass[static_cast<unsigned char>(next)] != 6)
            break;
        ReadChord(d);
    }
}

void VoiceParser::CmdR()
{
    queuedTexts.clear();
    bool anyDigit = false;
    while (!AtEndOfInput()) {
        const char c = ReadNextChar();
        if (c >= '1' && c <= '9') {
            anyDigit = true;
            const size_t d = static_cast<size_t>(c - '0');
            const std::string text = d < rhythmMacros.size() ? rhythmMacros[d] : std::string();
            size_t start = 0;
            for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', start)) {
                queuedTexts.push_back(text.substr(start, at - start));
                start = at + 1;
            }
            continue;
        }
        Unget();
        break;
    }
    if (!anyDigit) {
        Error("nach R-Makro muss mindestens eine Ziffer von 1 bis 9 kommen!");
        return;
    }
    queuedTextPending = !queuedTexts.empty();
}

void VoiceParser::CmdDef()
{
    ReadDefinition(definitions);
}

void VoiceParser::CmdX()
{
    Warning("Stimmumschaltung 'X' aktuell nicht benutzbar.");
}

// ---------------------------------------------------------------- the end of the voice

void VoiceParser::CmdEnd()
{
    if (!groupStack.empty())
        Warning("End occured inside group of level #.");
    try {
        BeginMusic(0);
        for (Voice* v : *voices)
            FinishBar(v, bar);
        for (const auto& [event, value] : deferredLinks)
            ApplyMoveTime(event, value);
        deferredLinks.clear();
        RegisterOttavas();
    } catch (const std::exception&) {
        PassOnOwnBug();
        Error("Fehler beim Beenden der Stimme");
        return;
    }
    finished = 1;
}

void VoiceParser::ApplyMoveTime(Event* e, int value)
{
    if (MasterBar* mb = e->_pVoice ? e->_pVoice->GetMasterBar(e->_ibar) : nullptr)
        mb->AddNodeShiftForTime(value, e->_time);
}

void VoiceParser::RegisterOttavas()
{
    for (Voice* v : *voices) {
        MasterStaff* staff = v->GetMasterStaff();
        if (!staff)
            continue;
        for (SpannedObject* s : v->_spans)
            if (auto* o = dynamic_cast<Ottava*>(s);
                o && std::find(staff->_octChange.begin(), staff->_octChange.end(), o) == staff->_octChange.end())
                staff->_octChange.push_back(o);
    }
}
