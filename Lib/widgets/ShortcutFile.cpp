// ShortcutFile.cpp: reading the shortcut files and the built-in bindings.
#include "Lib/widgets/ShortcutFile.h"

#include "Lib/widgets/KeyDispatcher.h"

#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

constexpr int kF10 = 121;
constexpr int kF11 = 122;

std::string Format(const char* format, const std::string& arg)
{
    char text[1024];
    std::snprintf(text, sizeof text, format, arg.c_str());
    return text;
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(ToNativePath(path), ec);
}

} // namespace

int LoadShortcutFile(KeyDispatcher& dispatcher, const std::string& path, bool crossOver)
{
    std::error_code ec;
    std::ifstream in(ToNativePath(path), std::ios::binary);
    if (!in || std::filesystem::is_directory(ToNativePath(path), ec)) {
        ShowMessageF(_7_("Error opening %s (shortcuts)",
                         "Fehler beim \xD6" "ffnen der Definitionsdatei %s f\xFCr Shortcuts",
                         "Fout bij openen van definitiebestand%s Shortcuts",
                         "Fejl under \xE5" "bning af definitionsdata %s for genveje",
                         "Fel vid \xF6ppnandet av definitionsdata %s f\xF6r genv\xE4g",
                         "Erreur \xE0 l'ouverture de %s (raccourcis)",
                         "Chyba p\xF8i otev\xEDr\xE1n\xED %s (zkratky)"),
                     path.c_str());
        return 0;
    }
    int context = KeyDispatcher::kNone;
    int bound = 0;
    std::string line;
    while (std::getline(in, line)) {
        Trim(line);
        if (line.empty() || line[0] == '%')
            continue;
        if (line[0] == ':') {
            const std::string section = Upper(line);
            if (section == ":NONE")
                context = KeyDispatcher::kNone;
            else if (section == ":SELECTION")
                context = KeyDispatcher::kSelection;
            else if (section == ":BLOCK")
                context = KeyDispatcher::kBlock;
            else if (section == ":PLAY")
                context = KeyDispatcher::kPlay;
            else if (section == ":END")
                break;
            // ":VERSION" carries the file's version from its tenth character
            // on; no reader depends on it yet. Other sections are skipped.
            continue;
        }
        std::string keyText, name;
        const size_t arrow = line.find("->");
        if (arrow != std::string::npos) {
            keyText = line.substr(0, arrow);
            name = line.substr(arrow + 2);
        } else {
            const size_t gap = line.find_first_of(" \t");
            if (gap == std::string::npos)
                continue;
            keyText = line.substr(0, gap);
            name = line.substr(gap + 1);
        }
        Trim(keyText);
        Trim(name);
        KeyCode key;
        if (!key.Parse(keyText)) {
            ReportProblem("%s", Format(_7_("Shortcutdefinition:\nUnknown keycode '%s'",
                                           "Shortcutdefinition:\n Key-Code '%s' unbekannt!",
                                           "Shortcut-definitie:\n Key-Code '%s' onbekend!",
                                           "Genvejsdefinition:\n Ukendt key-code '%s'!",
                                           "Genv\xE4gsdefinition:\n Ok\xE4nd Key-Code '%s'!", "",
                                           "Definice zkratky:\n Nezn\xE1m\xFD k\xF3" "d kl\xE1vesy '%s'!"),
                                       keyText).c_str());
            continue;
        }
        if (crossOver && key.code == kF11)
            key.code = kF10;
        const CommandRef ref = dispatcher.Resolve(name.c_str());
        if (ref.IsNone()) {
            ReportProblem("%s", Format(_7_("Shortcutdefinition:\nUnknown commandname '%s'",
                                           "Shortcutdefinition:\n Kommando '%s' unbekannt!",
                                           "Shortcut-definitie:\n Commando '%s' onbekend!",
                                           "Genvejsdefinition:\n Ukendt kommando '%s'!",
                                           "Genv\xE4gsdefinition:\n Ok\xE4nt kommando '%s'!",
                                           "D\xE9" "finition des raccourcis :\n Commande '%s' inconnue !",
                                           "Definice zkratky:\n Nezn\xE1m\xFD p\xF8\xEDkaz '%s'!"),
                                       name).c_str());
            continue;
        }
        dispatcher.SetBinding(key, ref, context);
        ++bound;
    }
    return bound;
}

void ReloadShortcuts(KeyDispatcher& dispatcher, const std::string& systemPath,
                     const std::string& userPath, bool crossOver)
{
    dispatcher.Clear();
    if (FileExists(systemPath))
        LoadShortcutFile(dispatcher, systemPath, crossOver);
    if (FileExists(userPath)) {
        Trace("Load myshortcuts.dat");
        LoadShortcutFile(dispatcher, userPath, crossOver);
    } else {
        Trace("File not found:\n%s", userPath.c_str());
    }
    if (dispatcher.IsEmpty())
        DefineDefaultShortcuts(dispatcher);
}

void ReloadProgramShortcuts(KeyDispatcher& dispatcher)
{
    const App& app = *ovGetApp();
    ReloadShortcuts(dispatcher, app.GetSystemConfigPath("shortcuts.dat"), app.GetUserFilePath("myshortcuts.dat"));
}

void DefineDefaultShortcuts(KeyDispatcher& d)
{
    constexpr int N = KeyDispatcher::kNone, S = KeyDispatcher::kSelection, B = KeyDispatcher::kBlock;
    constexpr bool y = true, n = false;
    enum : int {
        kBack = 8, kTab = 9, kEsc = 27, kSpace = 32, kPgUp = 33, kPgDown = 34, kEnd = 35, kHome = 36,
        kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kIns = 45, kDel = 46,
        kNum0 = 96, kNum1, kNum2, kNum3, kNum4, kNum5, kNum6, kNum7, kNum8, kNum9,
        kNumMul = 106, kNumAdd = 107, kNumSub = 109, kNumDiv = 111,
        kF1 = 112, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10_, kF11_, kF12,
        kOemMinus = 189, kOem2 = 191, kOem102 = 226,
    };

    d.AddPlainKey(kDel, n, n, "SLDeleteNotes", S);
    d.AddPlainKey(kDel, n, n, "SLDeleteNotes", B);
    d.AddPlainKey('K', n, n, "PushCopyTool", S);
    d.AddPlainKey('K', n, n, "PushCopyTool", B);
    d.AddPlainKey('A', n, n, "SLCopyArticulations", S);
    d.AddPlainKey('R', n, n, "SLCopyValues", S);
    d.AddPlainKey('K', y, y, "SLAppendTiedCopy", S);
    d.AddPlainKey(kNum5, n, n, "SLSetSlur", S);
    d.AddPlainKey('L', n, n, "SLSetSlur", S);
    d.AddPlainKey('B', n, n, "SLBeamSet", S);
    d.AddPlainKey('H', n, n, "SLToggleTie", S);
    d.AddPlainKey(kOemMinus, n, n, "SLSetDashLine", S);
    d.AddPlainKey('P', n, n, "SLSetPedalLine", S);
    d.AddPlainKey('O', n, n, "SLSetOttava8", S);
    d.AddPlainKey(kNum0, n, n, "SLClearUsershift", S);
    d.AddPlainKey(kOem102, n, n, "SLSetCrescendo", S);
    d.AddPlainKey(kOem102, n, y, "SLSetDecrescendo", S);
    d.AddPlainKey(kUp, y, n, "SLShiftUp", S);
    d.AddPlainKey(kDown, y, n, "SLShiftDown", S);
    d.AddPlainKey(kRight, y, n, "SLFlipAccidentals", S);
    d.AddPlainKey(kLeft, y, n, "SLRFlipAccidentals", S);
    d.AddPlainKey(kNum4, n, n, "SLHideStafflines", B);
    d.AddPlainKey(kNum5, n, n, "SLShowStafflines", B);
    d.AddPlainKey(kNum7, n, n, "IncBarsInLine", B);
    d.AddPlainKey(kNum8, n, n, "DecBarsInLine", B);
    d.AddPlainKey(kNum1, n, n, "SLWider", B);
    d.AddPlainKey(kNum2, n, n, "SLNarrower", B);
    d.AddPlainKey(kNum3, n, n, "SLOriginalWidth", B);

    d.AddPlainKey(kRight, n, n, "CmdRight", N);
    d.AddPlainKey(kLeft, n, n, "CmdLeft", N);
    d.AddPlainKey(kRight, y, n, "CmdCtrlRight", N);
    d.AddPlainKey(kLeft, y, n, "CmdCtrlLeft", N);
    d.AddPlainKey(kPgUp, y, n, "CmdCtrlPrev", N);
    d.AddPlainKey(kPgDown, y, n, "CmdCtrlNext", N);
    d.AddPlainKey(kHome, n, n, "CmdHome", N);
    d.AddPlainKey(kEnd, n, n, "CmdEnd", N);
    d.AddPlainKey(kHome, y, n, "GoToFirstPage", N);
    d.AddPlainKey(kEnd, y, n, "GoToLastPage", N);
    d.AddPlainKey('T', y, y, "StartTestTimer", N);
    d.AddPlainKey(kNum5, y, y, "IncRoleStretch", N);
    d.AddPlainKey(kNum6, y, y, "DecRoleStretch", N);
    d.AddPlainKey(kF12, y, n, "DumpVerticalFormatting", N);
    d.AddPlainKey(kNumAdd, y, n, "AddPiece", N);
    d.AddPlainKey(kIns, n, n, "InsertBars", N);
    d.AddPlainKey(kF11_, n, n, "SnapRects", N);
    d.AddPlainKey(kF11_, y, y, "ToggleSnaps", N);
    d.AddPlainKey('T', y, n, "ToggleStepmode", N);
    d.AddPlainKey('G', y, n, "ToggleGridDisplay", N);
    d.AddPlainKey('N', y, y, "ReformatActivePiece", N);
    d.AddPlainKey(kF6, n, n, "ToggleLogWinDisplay", N);
    d.AddPlainKey(kF8, n, n, "ToggleToolWinDockingStatus", N);
    d.AddPlainKey('O', y, n, "File_Load", N);
    d.AddPlainKey('P', y, n, "File_Print", N);
    d.AddPlainKey('N', y, n, "File_New", N);
    d.AddPlainKey('S', y, n, "File_Save", N);
    d.AddPlainKey('S', n, y, "ToggleStepmode", N);
    d.AddPlainKey(kF1, n, n, "ToggleView", N);
    d.AddPlainKey(kTab, n, n, "StartPlayOrStop", N);
    d.AddPlainKey('A', y, n, "StartRecord", N);
    d.AddPlainKey('A', y, y, "Dlg_Record", N);
    d.AddPlainKey('B', y, n, "AddBar", N);
    d.AddPlainKey('B', y, y, "CutLastEmptyBar", N);
    d.AddPlainKey(kNumAdd, n, n, "AddStaff", N);
    d.AddPlainKey(kNumMul, n, n, "IncLines", N);
    d.AddPlainKey(kNumDiv, n, n, "DecLines", N);
    d.AddKeyRange('A', 'Z', n, n, "SetEditParamByKey", N);
    d.AddPlainKey(kSpace, n, n, "ToggleToolpage", N);
    d.AddPlainKey(kEsc, n, n, "SetToolpage0", N);
    d.AddKeyChars("1234567", y, n, "SetToolpageByKey", N);
    d.AddPlainKey(kNum1, n, n, "ToggleToolWinDisplay", N);
    d.AddPlainKey(kF9, n, y, "Program_About", N);
    d.AddPlainKey(kF9, y, n, "ToggleDoublepageStyle", N);
    d.AddPlainKey(kF9, n, n, "SwitchBookStyle", N);
    d.AddPlainKey('O', y, y, "StartOMR", N);
    d.AddPlainKey('Z', y, n, "Undo", N);
    d.AddPlainKey(kBack, n, n, "Undo", N);
    d.AddPlainKey('Y', y, n, "Redo", N);
    d.AddPlainKey(kF2, n, n, "ZoomIn", N);
    d.AddPlainKey(kF3, n, n, "ZoomOut", N);
    d.AddPlainKey(kF4, n, n, "SetZoomPageWidth", N);
    d.AddPlainKey(kF5, n, n, "SetZoomPageHeight", N);
    d.AddPlainKey(kUp, n, n, "ScrollLineUp", N);
    d.AddPlainKey(kDown, n, n, "ScrollLineDown", N);
    d.AddKeyCommand('1', n, n, y, "SwitchToVoice1", N);
    d.AddKeyCommand('2', n, n, y, "SwitchToVoice2", N);
    d.AddKeyCommand('3', n, n, y, "SwitchToVoice3", N);
    d.AddKeyCommand('4', n, n, y, "SwitchToVoice4", N);
    d.AddPlainKey(kF7, n, n, "ImplodeOrExplode", N);
    d.AddPlainKey('E', y, n, "TestOXEL", N);
    d.AddPlainKey('E', y, y, "TestOXEL3", N);
    d.AddPlainKey(kNumAdd, y, y, "IncStaffsize", N);
    d.AddPlainKey(kNumSub, y, y, "DecStaffsize", N);
    d.AddPlainKey('X', y, y, "ProduceException", N);
    d.AddPlainKey(kOem2, n, n, "Dlg_TestDialog1", N);
    d.AddPlainKey('M', y, n, "ToggleMixerDisplay", N);
    d.AddPlainKey('K', y, n, "ToggleKeyboardDisplay", N);
}
