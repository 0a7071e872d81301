// VoiceParserBars.cpp: the voice reader's bars, bar lines, keys at bar lines, automatic endings, clefs and distances.
#include "files/oxel/voice/VoiceParser.h"

#include "core/app/ProcessServices.h"
#include "core/stream/FileDamage.h"
#include "core/text/StringUtils.h"
#include "document/Clef.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelProgress.h"
#include "voices/Event.h"
#include "voices/Volta.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

const char kBarlineChars[] = "|:;.u\xA7',<>";

// Types 13 to 21 have spellings that a bar-line run cannot hold; they are
// listed so that the lookup gives the same first match as the writers' table.
const char* const kBarlineSpellings[23] = {
    "|",  "||",  "|>|", "|<|",    "|<>|", "|:",    ":|", ":|:", ":||:", "|u", "|.", "|;",
    "|\xA7|", "[", "{", "[", "||E", "|\xA7|E", "[[", "]]", "{{", "}}", "[|",
};

int TruncateToInt(double v)
{
    if (!(v < 2147483647.0))
        return v > 0 ? std::numeric_limits<int>::max() : 0;
    if (!(v > -2147483648.0))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

MasterStaff* VoiceParser::GetFirstMasterStaff() const
{
    return voices->front()->GetMasterStaff();
}

MasterStaff* VoiceParser::GetVoiceStaff() const
{
    return voice ? voice->GetMasterStaff() : nullptr;
}

// ---------------------------------------------------------------- bars

void VoiceParser::EnsureBar(int index, int barlineType)
{
    if (piece) {
        MasterBarList& list = piece->GetBarList();
        if (list.Count() > index) {
            // The first voice of a piece sets up its bars; later voices find them made.
            if (!piece->_voices.empty() && piece->_voices.front() == voices->front() && index == list.Count() - 1 &&
                voiceIndex == 0) {
                MasterBar* mb = list.GetBar(static_cast<unsigned>(index));
                if (index > 0 || mb->_meter != meter)
                    piece->ChangeMeter(index, meter);
                if (!(mb->_key == key))
                    piece->ChangeKey(key, index);
                if (barlineType != 0)
                    piece->SetBarlineType(index, barlineType);
            }
        }
        while (list.Count() <= index) {
            if (list.Count() >= 10000)
                throw std::length_error("Maximum 10000 bars possible.");
            list.AppendBarEx(static_cast<unsigned char>(barlineType), key, meter);
        }
    }
    for (Voice* v : *voices)
        if (v->GetBarCount() <= index)
            v->AppendBars(index + 1 - v->GetBarCount());
}

void VoiceParser::BeginMusic(int barlineType)
{
    if (musicStarted)
        return;
    musicStarted = true;
    bar = 0;
    if (signatureChangePending)
        key = newKey;
    signatureChangePending = false;
    MasterStaff* staff = GetFirstMasterStaff();
    const int type = staff ? staff->_type : 0;
    if (clef == 0) {
        clef = type == 3 ? 15 : (type == 1 || type == 2) ? 14 : 1;
        if (staff)
            staff->SetStartClef(Clef(clef));
    }
    status.clef = clef;
    for (size_t i = 0; i < voices->size(); ++i) {
        VoiceReadState& s = *voiceStates[i];
        s.refStep = s.savedStep = ClefOffset(clef) + 4;
        s.eventsInBar = 0;
    }
    EnsureBar(0, barlineType);
    autoBeamBar = autoBeamDefault;
}

void VoiceParser::FinishBar(Voice* v, int index)
{
    if (index < 0 || index >= v->GetBarCount())
        return;
    v->GetBarRecord(index)._autoBeam = autoBeamBar;
    v->CalcEventtimesForBar(index);
    v->SetUpdateFlagsForBar(2, index);
    // Clef changes carried by events become the staff's clef changes.
    MasterStaff* staff = v->GetMasterStaff();
    if (!staff)
        return;
    for (Event* e = v->GetBarRecord(index)._first; e && e->_ibar == index; e = e->_next)
        if (e->GetAuxFlag())
            staff->AddClefChange(Clef(e->GetClef()), BarTime{index, e->_time}, e->_clefChangeDx);
}

void VoiceParser::OnBarline()
{
    const std::string run = ReadCharsOf(kBarlineChars);
    int type = -1;
    for (int i = 0; i < 23; ++i)
        if (run == kBarlineSpellings[i]) {
            type = i;
            break;
        }
    if (type < 0 && run == "|||")
        type = 3;
    if (type < 0) {
        Warning("Falsche Taktstrich-Angabe -> nehme normalen");
        type = 0;
    }
    if (!musicStarted && type != 0) {
        BeginMusic(type);
    } else {
        BeginMusic(0);
        EndBar(type);
    }
    if (progress)
        progress->SetStatus(3, std::to_string(bar));
}

void VoiceParser::EndBar(int barlineType)
{
    try {
        if (signatureChangePending && !(newKey == key)) {
            key = newKey;
            if (barlineType == 0)
                barlineType = 1;
        }
        TupletState& t = state->tuplet;
        if (t.groupLength > 0 && t.groupFilled > 0) {
            Warning("Tuplet nicht beendet!");
            t.Discard();
            status.noteValue._tupletNum = status.noteValue._tupletDen = 1;
        }
        BeginMusic(0);
        for (Voice* v : *voices)
            FinishBar(v, bar);
        EnsureBar(bar + 1, barlineType);
        if (voiceIndex > 0)
            SelectVoice(0);
        if (pendingBreak != 0) {
            const int target = voiceStates.front()->eventsInBar > 0 ? bar + 1 : bar;
            if (MasterBar* mb = voices->front()->GetMasterBar(target))
                mb->_lineBreakWish = pendingBreak;
            pendingBreak = 0;
        }
        for (auto& s : voiceStates)
            s->eventsInBar = 0;
        signatureChangePending = false;
        autoBeamBar = autoBeamDefault;
        if (voltaState.mode == 2) {
            if (piece)
                piece->AddVolta(std::make_unique<Volta>("2.", bar, bar, voltaState.open != 0, false));
            voltaState.Clear();
        } else if (voltaState.mode == 1 && barlineType >= 6 && barlineType <= 8) {
            if (piece)
                piece->AddVolta(std::make_unique<Volta>("1.", voltaState.fromBar, bar, false, false));
            voltaState.mode = 2;
            voltaState.fromBar = bar + 1;
            voltaState.open = 1;
        }
        ++bar;
    } catch (const std::exception&) {
        PassOnOwnBug();
        Error("Absturz bei Verarbeitung des Taktstrichs");
        return;
    }
    const OxelDefinition& everyBar = definitions["EveryBar"];
    if (!everyBar.text.empty())
        PushText(everyBar.text);
}

void VoiceParser::CmdEmptyBar()
{
    BeginMusic(0);
}

void VoiceParser::CmdBarnumber()
{
    Expect('{');
    int dx = 0, dy = 0, step = 0;
    bool stepGiven = false;
    if (!ReadNamedValues([&](const std::string& name) {
        if (name == "DX" || name == "X") {
            dx = ReadInt();
        } else if (name == "DY" || name == "Y") {
            dy = -ReadInt();
        } else if (name == "STEP") {
            step = ReadInt();
            stepGiven = true;
        } else {
            return false;
        }
        return true;
    }))
        return;
    if (finished != 0)
        return;
    BeginMusic(0);
    if (MasterBar* mb = voice->GetMasterBar(bar)) {
        mb->_numberOffset = CPoint(dx, dy);
        if (stepGiven)
            mb->SetStep(static_cast<short>(step));
    }
}

void VoiceParser::CmdRelative()
{
    BeginMusic(0);
    Expect('{');
    SkipWhitespace();
    std::string name;
    ReadString(name);
    state->refStep = StepFromNoteName(name);
    SkipWhitespace();
    Expect('}');
}

// ---------------------------------------------------------------- clefs

void VoiceParser::OnClef()
{
    const int code = ReadClefName();
    SetClef(code, 0);
}

int VoiceParser::ReadClefName()
{
    const int which = TryOneOf("GFTADSMBH");
    switch (which) {
    case 0:   // G
        if (TryChar('-')) {
            if (TryChar('8'))
                return 9;
            if (TryChar('1')) {
                Expect('5');
                return 17;
            }
            return 1;
        }
        if (TryChar('+'))
            return TryChar('8') ? 8 : 1;
        if (TryChar('G'))
            return 12;
        return 1;
    case 1:   // F
        if (TryChar('-'))
            return TryChar('8') ? 11 : 1;
        if (TryChar('+'))
            return TryChar('8') ? 10 : 1;
        return 2;
    case 2:   // T
        if (TryChar('A'))
            return TryChar('B') ? 15 : 1;
        return 4;
    case 3: return 3;
    case 4: return TryChar('2') ? 14 : 13;
    case 5: return 5;
    case 6:
        if (TryChar('S'))
            return 6;
        break;
    case 7: return 7;
    case 8: return 16;
    default: break;
    }
    Error("wrong clef. take violin");
    return 1;
}

void VoiceParser::SetClef(int code, int16_t changeValue)
{
    MasterStaff* staff = GetFirstMasterStaff();
    const int type = staff ? staff->_type : 0;
    if (type == 1 || type == 2) {
        if (code != 13 && code != 14) {
            Warning("Ignore clef");
            return;
        }
    } else if (clef == 0 && (code == 13 || code == 14) && staff) {
        staff->SetStaffType(2);
    }
    if (clef == 0) {
        status.clef = code;
        clef = code;
        if (staff)
            staff->SetStartClef(Clef(code));
        return;
    }
    clefChangeValue = changeValue;
    clef = code;
    clefChangePending = true;
    status.clef = code;
}

// ---------------------------------------------------------------- distances

int VoiceParser::ReadScaledReal()
{
    const double value = ReadReal();
    char c = 0;
    if (!AtEndOfInput() && GetChar(c)) {
        Unget();
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            std::string unit;
            ReadString(unit);
            unit = Upper(unit);
            const double scale = OxelFactor();
            if (unit == "MM")
                return TruncateToInt(value * 100);
            if (unit == "CM")
                return TruncateToInt(value * 1000);
            if (unit == "IN")
                return TruncateToInt(value * 2540);
            if (unit == "U")
                return TruncateToInt(value);
            if (unit == "S")
                return Round(TruncateToInt(value * 100) * scale);
            if (unit == "DS")
                return Round(TruncateToInt(value * 10) * scale);
            return Round(TruncateToInt(value) * scale);
        }
    }
    return TruncateToInt(value);
}

int VoiceParser::ReadDistance()
{
    return Round(ReadScaledReal() * OxelFactor());
}

int VoiceParser::ReadDistanceUp()
{
    return -ReadDistance();
}

// ---------------------------------------------------------------- key and clef commands

void VoiceParser::CmdKey()
{
    SkipWhitespace();
    const bool negative = TryChar('-');
    int n = ReadInt();
    if (negative)
        n = -n;
    if (n < -7 || n > 7) {
        Error("Wrong Key-Signature");
        return;
    }
    newKey = Key(n);
    signatureChangePending = true;
}

void VoiceParser::CmdClef()
{
    Expect('{');
    SkipWhitespace();
    const int code = ReadClefName();
    int dx = 0;
    if (!ReadNamedValues([&](const std::string& name) {
        if (name == "DX")
            dx = ReadDistance();
        else
            return false;
        return true;
    }))
        return;
    if (finished == 0)
        SetClef(code, static_cast<int16_t>(std::clamp(dx, -32768, 32767)));
}
