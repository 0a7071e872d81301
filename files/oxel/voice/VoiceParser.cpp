// VoiceParser.cpp: the voice reader's life cycle, character classes, token loop, command table, messages and small commands.
#include "files/oxel/voice/VoiceParser.h"

#include "core/stream/FileDamage.h"
#include "core/app/Output.h"
#include "core/diag/Assert.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "core/stream/OxelException.h"
#include "files/oxel/OxelProgress.h"
#include "notation/Crescendo.h"
#include "notation/Ottava.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Bytes of the accidental and bar-line runs; 0xA7 is the natural sign.
const char kAccidentalChars[] = "#\xA7" "b',";

const char* const kAccidentalSpellings[10] = {"", "\xA7", "#", "##", "b", "bb", "#,", "#'", "b'", "b,"};

const char* const kNoteHeadNames[11] = {"NORMAL", "SLASH",  "DIAMOND", "CROSS",  "SHARP", "TRIANGLE",
                                        "SQUARE", "GREGOR", "XDRUM",   "OXDRUM", "PLUS"};

}  // namespace

VoiceParser::VoiceParser(ParserInput* in, std::vector<ParserInput>* stack, std::vector<Voice*>* voiceList,
                         Piece* thePiece, const OxelDefinitionMap& documentDefinitions,
                         const std::vector<std::string>& chordTemplates, const std::vector<std::string>& rhythmTemplates,
                         OxelProgress* progressWindow, std::vector<std::string>* messageList,
                         VoiceDefaults* readerDefaults)
    : Parser(in, stack, progressWindow, messageList),
      piece(thePiece),
      voices(voiceList),
      definitions(documentDefinitions),
      chordMacros(chordTemplates),
      rhythmMacros(rhythmTemplates),
      defaults(readerDefaults ? readerDefaults : &_ownDefaults)
{
    TAVRIN_ASSERT(voices != nullptr && !voices->empty());
    RegisterCommands();
    for (size_t i = 0; i < voices->size(); ++i)
        voiceStates.push_back(std::make_unique<VoiceReadState>());
    InitCharClasses();
    Reset();
}

VoiceParser::~VoiceParser() = default;

void VoiceParser::InitCharClasses()
{
    charClass.assign(256, 0);
    for (const char* p = "/\\<>()[]{}~^uti*"; *p; ++p)
        charClass[static_cast<unsigned char>(*p)] = 1;
    for (int c = 'A'; c <= 'Z'; ++c)
        charClass[static_cast<size_t>(c)] = 2;
    for (int c = '0'; c <= '9'; ++c)
        charClass[static_cast<size_t>(c)] = 3;
    for (const char* p = " \t\n\r"; *p; ++p)
        charClass[static_cast<unsigned char>(*p)] = 4;
    charClass[static_cast<unsigned char>('%')] = 5;
    for (const char* p = "acdefgh+-=r"; *p; ++p)
        charClass[static_cast<unsigned char>(*p)] = 6;
    charClass[static_cast<unsigned char>('p')] = 7;
    for (const char* p = "#b\xA7"; *p; ++p)
        charClass[static_cast<unsigned char>(*p)] = 8;
    charClass[static_cast<unsigned char>(':')] = 9;
    charClass[static_cast<unsigned char>('|')] = 9;
    charClass[static_cast<unsigned char>('$')] = 10;
}

void VoiceParser::Reset()
{
    SelectVoice(0);
    eventCount = 0;
    pendingBreak = 0;
    status.ResetExtras();
    octaveMarks = 0;
    jumpMode = 0;
    for (auto& s : voiceStates)
        s->Clear();
    clef = 0;
    musicStarted = false;
    autoBeamDefault = defaults->autoBeam != 0;
    autoBeamBar = autoBeamDefault;
    signatureChangePending = false;
    clefChangePending = false;
    clefChangeValue = 0;
    bar = -1;
    repeatRunStart = -1;
    voltaState.Clear();
    actionText.clear();
    queuedTextPending = false;
}

void VoiceParser::SelectVoice(int index)
{
    voiceIndex = index;
    voice = (*voices)[static_cast<size_t>(index)];
    state = voiceStates[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------- messages

std::string VoiceParser::GetContext()
{
    std::string out;
    if (defaults->pieceNumber > 0)
        out += "\n~~St\xFC" "ck : " + std::to_string(defaults->pieceNumber + 1);
    if (piece && piece->NumStaves() > 1 && voice)
        out += "\n~~System: " + std::to_string(voice->GetStaffIndex() + 1);
    if (voice && voice->GetVoiceIndex() > 0)
        out += "\n~~Stimme: " + std::to_string(voice->GetVoiceIndex() + 1);
    out += "\n~~Takt  : " + std::to_string(bar + 1);
    return out;
}

void VoiceParser::ReportError(const std::string& text)
{
    const std::string body = text.size() > 1023 ? text.substr(0, 1023) : text;
    const std::string full = "Fehler: " + body + GetContext() + GetFilePosition();
    if (progress) {
        progress->AddMessage(full);
        progress->Halt();
    } else {
        ErrorBox(full.c_str());
    }
    finished = 2;
}

// ---------------------------------------------------------------- token loop

int VoiceParser::Parse()
{
    if (progress)
        progress->SetStatus(3, "0");
    // The boundary of the voice: what a handler throws is reported here; the
    // events read so far stay with the voice.
    try {
        RunLoop(false);
    } catch (const std::out_of_range&) {
        PassOnOwnBug();
        ShowMessageStr(FormatMessage("Absturz", "OUT OF RANGE"));
        return kCrashed;
    } catch (const OxelException& e) {
        ShowMessageStr(FormatMessage("Absturz", e.what()));
        return kCrashed;
    } catch (const std::runtime_error& e) {
        Error("Voice-Parser Error '%s'", e.what());
        return kCrashed;
    } catch (const std::exception&) {
        Error("Unknown Voice-Parser Error");
        return kCrashed;
    }
    if (finished == 2) {
        DeleteCurrentVoiceEvents();
        return kStopped;
    }
    EndOfVoiceChecks();
    return kReadToEnd;
}

void VoiceParser::RunLoop(bool queued)
{
    char c;
    while (finished == 0) {
        if (queued ? !ReadChar(c) : !GetChar(c))
            break;
        switch (charClass[static_cast<unsigned char>(c)]) {
        case 1: OnActiveChar(c); break;
        case 2: Unget(); OnCommandLetter(); break;
        case 3: Unget(); OnDuration(); break;
        case 4: break;
        case 5: OnComment(); break;
        case 6: OnNoteLetter(c); break;
        case 7: OnRest(); break;
        case 8: Unget(); OnAccidental(); break;
        case 9: Unget(); OnBarline(); break;
        case 10: OnClef(); break;
        default:
            if (queued)
                Error("Fehlerhaftes Zeichen in der Eingabe: %c", c);
            else
                Warning("Fehlerhaftes Zeichen in der Eingabe: '%c' (ascii %d)!", c,
                        static_cast<int>(static_cast<signed char>(c)));
            break;
        }
    }
}

void VoiceParser::RunQueuedText()
{
    if (queuedTexts.empty()) {
        queuedTextPending = false;
        return;
    }
    const std::string text = queuedTexts.front();
    queuedTexts.pop_front();
    queuedTextPending = !queuedTexts.empty();
    if (text.empty())
        return;
    PushText(text);
    RunLoop(true);
    if (finished == 2) {
        DeleteCurrentVoiceEvents();
        throw std::runtime_error("Fehler beim Parsen der Stimme");
    }
}

void VoiceParser::DeleteCurrentVoiceEvents()
{
    // The beams, ties, tuplets and spans of the voice point at its events:
    // they go with them, and so does what this reader still holds for the voice.
    if (!voice)
        return;
    voice->Clear();
    state->Clear();
}

void VoiceParser::EndOfVoiceChecks()
{
    ResolvePendingJumps();
    CancelOpenBeams();
    if (!status.additions.empty()) {
        Warning("Zusatzelemente ohne Noten am Ende der Stimme werden gel\xF6scht!");
        status.DeleteAdditions();
    }
    if (status.lyrics) {
        Warning("Lyrics ohne Noten am Ende der Stimme werden gel\xF6scht!");
        status.DeleteLyrics();
    }
}

void VoiceParser::OnActiveChar(char c)
{
    auto it = activeChars.find(c);
    if (it == activeChars.end()) {
        Warning("Unbekanntes aktives Zeichen '%c' (ascii %d)", c, static_cast<int>(static_cast<signed char>(c)));
        return;
    }
    (this->*(it->second))();
}

void VoiceParser::ExecuteCommand(const std::string& word)
{
    if (auto d = definitions.find(word); d != definitions.end()) {
        const OxelDefinition definition = d->second;   // the expansion may define again
        ExpandDefinition(definition);
        return;
    }
    if (auto c = commands.find(word); c != commands.end()) {
        currentCommand = word;
        (this->*(c->second))();
        return;
    }
    Error("Unbekanntes Kommando '%s'", word.c_str());
}

// ---------------------------------------------------------------- character classes

void VoiceParser::OnCommandLetter()
{
    const std::string word = ReadWord();
    if (!word.empty())
        ExecuteCommand(word);
}

void VoiceParser::OnDuration()
{
    const int n = ReadInt();
    int dots = 0;
    while (dots < 3 && TryChar('.'))
        ++dots;
    const int nominal = NoteValueFromNumber(n);
    if (finished != 0)
        return;
    status.noteValue = NoteValue(nominal, dots, status.noteValue._tupletNum, status.noteValue._tupletDen);
    if (state->tuplet.beatPending)
        state->tuplet.SetBeat(nominal);
    rhythm.Add(NoteValue(nominal, dots, 1, 1));
}

void VoiceParser::OnComment()
{
    ReadLine();
}

void VoiceParser::OnAccidental()
{
    const std::string text = ReadCharsOf(kAccidentalChars);
    status.head.accidental = static_cast<uint8_t>(AccidentalFromText(text));
    status.head.accidentalFlags = 0;
}

void VoiceParser::OnOctaveUp()
{
    ++octaveMarks;
}

void VoiceParser::OnOctaveDown()
{
    --octaveMarks;
}

// ---------------------------------------------------------------- value readers

int VoiceParser::AccidentalFromText(const std::string& text)
{
    if (text.empty())
        return 0;
    for (int i = 1; i < 10; ++i)
        if (text == kAccidentalSpellings[i])
            return i;
    Error("Falsches Vorzeichen '%s'", text.c_str());
    return 0;
}

int VoiceParser::NoteHeadFromName(const std::string& name)
{
    for (int i = 0; i < 11; ++i)
        if (name == kNoteHeadNames[i])
            return i;
    Warning(_7_("Invalid notehead-name %s ", "Ung\xFCltiger Notenkopfnamen %s ", "", "", "", "", ""), name.c_str());
    return -1;
}

int VoiceParser::ReadDrumNote()
{
    const int n = ReadInt();
    if (n >= 27 && n <= 87)
        return n;
    Warning("%s", _7_("Invalid drum note", "Ung\xFCltige Drum-Note", "Ongeldige Drum-noot", "Ugyldig trommenode",
                      "Ogiltlig trumnot", "Neplatn\xE1 nota pro bic\xED", ""));
    return 35;
}

void VoiceParser::ReadTremoloValue()
{
    SkipWhitespace();
    const int nominal = NoteValueFromNumber(ReadInt());
    if (finished != 0)
        return;
    if (nominal < NVEighth) {
        Error("Tremoloangabe falsch -> muss k\xFCrzer als ein Viertel sein!");
        return;
    }
    status.tremoloValue = NoteValue(nominal, 0, 1, 1);
    SkipWhitespace();
}

std::pair<int, int> VoiceParser::ReadAccidentalParameter()
{
    std::string text;
    if (!TryChar('{')) {
        ReadString(text);
        return {AccidentalFromText(text), 0};
    }
    SkipWhitespace();
    ReadString(text);
    const int accidental = AccidentalFromText(text);
    int flags = 0;
    ReadNamedValues([&](const std::string& name) {
        if (name == "SMALL") {
            if (ReadInt() != 0)
                flags |= 0x80;
        } else if (name == "PARENTHESIS") {
            if (ReadInt() != 0)
                flags |= 0x40;
        } else {
            return false;
        }
        return true;
    });
    return {accidental, flags};
}

// ---------------------------------------------------------------- small commands

// A meter whose bar has no length, or with a zero among the denominators its kind
// uses, would give bars no event fits in.
static bool MeterHasLength(const Meter& m)
{
    const int denominators = m._kind == 7 ? 2 : m._kind == 8 ? 3 : m._kind >= 1 && m._kind <= 6 ? 1 : 0;
    for (int i = 0; i < denominators; ++i)
        if (m._den[i] == 0)
            return false;
    return m.GetBarLength() > 0;
}

void VoiceParser::CmdTime()
{
    SkipWhitespace();
    const bool brace = TryChar('{');
    if (brace)
        SkipWhitespace();
    if (TryChar('c')) {
        if (TryChar('|')) {
            if (TryChar('|'))
                meter.SetSimple(4, 2);
            else
                meter.Set(3, 4, 4, 4, 4, 4, 4);
        } else {
            meter.Set(2, 4, 4, 4, 4, 4, 4);
        }
    } else if (TryChar('*')) {
        meter.Set(0, 4, 4, 4, 4, 4, 4);
    } else {
        const int a = ReadInt();
        if (TryChar('+')) {
            const int b = ReadInt();
            if (TryChar('+')) {
                const int c = ReadInt();
                Expect('/');
                const int d = ReadInt();
                meter.Set(6, a, d, b, 0, c, 0);
            } else if (TryChar('/')) {
                const int d = ReadInt();
                meter.Set(5, a, d, b, 0, 0, 0);
            }
        } else {
            Expect('/');
            const int d = ReadInt();
            if (TryChar('+')) {
                const int e = ReadInt();
                Expect('/');
                const int f = ReadInt();
                if (TryChar('+')) {
                    const int g = ReadInt();
                    Expect('/');
                    const int h = ReadInt();
                    meter.Set(8, a, d, e, f, g, h);
                } else {
                    meter.Set(7, a, d, e, f, 4, 4);
                }
            } else if (d == 32768) {
                meter.Set(0, 4, 4, 4, 4, 4, 4);
            } else {
                meter.SetSimple(a, d);
            }
        }
    }
    if (!MeterHasLength(meter)) {
        Warning("Fehler in den Taktart-Daten. Nehme 4/4-Takt.");
        meter.SetSimple(4, 4);
    }
    if (brace && finished == 0) {
        SkipWhitespace();
        Expect('}');
    }
}

void VoiceParser::CmdHead()
{
    SkipWhitespace();
    const int head = NoteHeadFromName(Upper(ReadFileName()));
    if (head >= 0)
        state->headType = static_cast<int16_t>(head);
}

void VoiceParser::CmdColor()
{
    SkipWhitespace();
    status.color = ReadColor();
}

void VoiceParser::CmdEndOttava()
{
    if (state->ottavaMode != 2 || !state->ottava) {
        Warning("Ignoriere EndOttava");
        return;
    }
    state->ottava->_to = state->lastEvent;
    voice->AddSpan(state->ottava);
    state->ottava = nullptr;
    state->ottavaMode = 0;
}

void VoiceParser::CmdDynEnd()
{
    Warning("DynEnd deprecated!");
    CmdEndWedge();
}

void VoiceParser::CmdEndWedge()
{
    std::vector<WedgeEntry>& wedges = state->wedges;
    if (TryChar('{')) {
        SkipWhitespace();
        const int n = ReadInt();
        SkipWhitespace();
        Expect('}');
        if (finished != 0)
            return;
        if (n != 0) {
            // The number counts back from the newest open wedge; one that is not
            // there is refused rather than reached for.
            const int index = static_cast<int>(wedges.size()) - n - 1;
            if (n < 0 || index < 0) {
                Warning("EndCresc{%d}: only %d wedges open", n, static_cast<int>(wedges.size()));
                return;
            }
            wedges[static_cast<size_t>(index)].endPending = true;
            ++state->wedgeEndsPending;
            return;
        }
    }
    for (auto it = wedges.rbegin(); it != wedges.rend(); ++it)
        if (!it->endPending) {
            it->endPending = true;
            ++state->wedgeEndsPending;
            return;
        }
    Warning("Ignore DynEnd");
}

void VoiceParser::CmdBrevis()
{
    int dots = 0;
    while (dots < 3 && TryChar('.'))
        ++dots;
    status.noteValue = NoteValue(NVBreve, dots, status.noteValue._tupletNum, status.noteValue._tupletDen);
}

void VoiceParser::CmdLonga()
{
    int dots = 0;
    while (dots < 3 && TryChar('.'))
        ++dots;
    status.noteValue = NoteValue(NVLonga, dots, status.noteValue._tupletNum, status.noteValue._tupletDen);
}

void VoiceParser::CmdSet()
{
    SkipWhitespace();
    const std::string name = ReadWord();
    SkipWhitespace();
    ReadInt();
    Warning("Deprecated: %s", name.c_str());
}

void VoiceParser::CmdStop()
{
    Error("Kommando Stop");
}

void VoiceParser::CmdZokImport()
{
    letterDrums = true;
}

void VoiceParser::CmdBeamdiv()
{
    int n = 1;
    if (TryChar('{')) {
        SkipWhitespace();
        n = ReadInt();
        SkipWhitespace();
        Expect('}');
        if (finished != 0)
            return;
        if (n < 1 || n > 5) {
            Error("Wrong argument for Beamdiv{}");
            return;
        }
    }
    if (state->lastEvent)
        state->lastEvent->_beamDiv = static_cast<uint8_t>(n);
}

void VoiceParser::CmdIgnored()
{
}

// ---------------------------------------------------------------- command table

void VoiceParser::RegisterCommands()
{
    activeChars = {
        {'<', &VoiceParser::OnChordOpen},   {'(', &VoiceParser::OnSlurOpen},   {')', &VoiceParser::OnSlurClose},
        {'/', &VoiceParser::OnOctaveUp},    {'\\', &VoiceParser::OnOctaveDown}, {'~', &VoiceParser::OnTie},
        {'[', &VoiceParser::OnBeamOpen},    {']', &VoiceParser::OnBeamClose},  {'}', &VoiceParser::OnGroupClose},
        {'u', &VoiceParser::OnHiddenRest},  {'t', &VoiceParser::OnOneGroupTuplet},
    };
    commands = {
        {"Note", &VoiceParser::CmdNote},
        {"N", &VoiceParser::CmdNote},
        {"Rest", &VoiceParser::CmdRest},
        {"Beam", &VoiceParser::CmdBeam},
        {"RTremolo", &VoiceParser::CmdRTremolo},
        {"ATremolo", &VoiceParser::CmdATremolo},
        {"Crescendo", &VoiceParser::CmdCrescendo},
        {"Cresc", &VoiceParser::CmdCrescendo},
        {"Diminuendo", &VoiceParser::CmdDiminuendo},
        {"Dim", &VoiceParser::CmdDiminuendo},
        {"DynStart", &VoiceParser::CmdDynStart},
        {"Ottava", &VoiceParser::CmdOttava},
        {"EmptyBar", &VoiceParser::CmdEmptyBar},
        {"Barnumber", &VoiceParser::CmdBarnumber},
        {"Relative", &VoiceParser::CmdRelative},
        {"Time", &VoiceParser::CmdTime},
        {"Head", &VoiceParser::CmdHead},
        {"Color", &VoiceParser::CmdColor},
        {"EndOttava", &VoiceParser::CmdEndOttava},
        {"DynEnd", &VoiceParser::CmdDynEnd},
        {"EndCresc", &VoiceParser::CmdEndWedge},
        {"EndDim", &VoiceParser::CmdEndWedge},
        {"WedgeEnd", &VoiceParser::CmdEndWedge},
        {"Brevis", &VoiceParser::CmdBrevis},
        {"Longa", &VoiceParser::CmdLonga},
        {"Set", &VoiceParser::CmdSet},
        {"ZOKIMPORTSL", &VoiceParser::CmdZokImport},
        {"Beamdiv", &VoiceParser::CmdBeamdiv},
        {"Stop", &VoiceParser::CmdStop},
        {"Repeat", &VoiceParser::CmdRepeat},
        {"For", &VoiceParser::CmdFor},
        {"ForEach", &VoiceParser::CmdForEach},
        {"Input", &VoiceParser::CmdInput},
        {"EndInput", &VoiceParser::CmdEndInput},
        {"Debug", &VoiceParser::CmdDebug},
        {"Traceon", &VoiceParser::CmdTraceon},
        {"Traceoff", &VoiceParser::CmdTraceoff},
        {"Error", &VoiceParser::CmdError},
        {"Message", &VoiceParser::CmdMessage},
        {"FingerBow", &VoiceParser::CmdIgnored},
        {"StartCurve", &VoiceParser::CmdIgnored},
        {"StopCurve", &VoiceParser::CmdIgnored},
        {"T", &VoiceParser::CmdTuplet},
        {"Tuplet", &VoiceParser::CmdTuplet},
        {"EndTuplet", &VoiceParser::CmdEndTuplet},
        {"Grace", &VoiceParser::CmdGrace},
        {"G", &VoiceParser::CmdGrace},
        {"Postgrace", &VoiceParser::CmdPostgrace},
        {"Fargrace", &VoiceParser::CmdFargrace},
        {"A", &VoiceParser::CmdA},
        {"R", &VoiceParser::CmdR},
        {"X", &VoiceParser::CmdX},
        {"End", &VoiceParser::CmdEnd},
        {"Def", &VoiceParser::CmdDef},
        {"Key", &VoiceParser::CmdKey},
        {"Clef", &VoiceParser::CmdClef},
    };
    RegisterLaterCommands();
    RegisterShapeCommands();
}

