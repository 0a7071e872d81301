// JumpListDialog.cpp: the jump commands dialog.
#include "dialogs/JumpListDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/BarSequence.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "platform/UiServices.h"

#include <cctype>

namespace {

// The text form's fixed-pitch font: 13 points at 96 dots per inch.
constexpr int kJumpTextFontPixels = 17;

const char* JumpPassLabel(int row)
{
    switch (row) {
    case 0: return _7_("the 1st time: ", "beim 1. Mal: ", "", "", "", "", "");
    case 1: return _7_("the 2nd time: ", "beim 2. Mal: ", "", "", "", "", "");
    case 2: return _7_("the 3rd time: ", "beim 3. Mal: ", "", "", "", "", "");
    case 3: return _7_("the 4th time: ", "beim 4. Mal: ", "", "", "", "", "");
    case 4: return _7_("the 5th time: ", "beim 5. Mal: ", "", "", "", "", "");
    default: return _7_("the 6th time: ", "beim 6. Mal: ", "", "", "", "", "");
    }
}

} // namespace

DlgJumpList::DlgJumpList(Piece& piece, int barIndex)
    : _piece(piece), _barIndex(barIndex), _bar(piece.GetBarList().GetBar(static_cast<unsigned>(barIndex)))
{
    _resizable = true;
    SetHelpTopic("Reihenfolge der Takte");
    Init(_7_("Set play-order and jumps", "Abspielreihenfolge und Spr\xFCnge festlegen", "", "", "", "", ""));
    _textForm = TheUi().IsShiftDown();
    // The bar's jumps as they were, for the trace.
    if (_bar && _bar->HasJumpList())
        Trace("jumps of bar %d: %s\n", barIndex, CodesText(_piece, _bar->GetJumpList()->codes).c_str());
    // The rows show what the repeats make of the jumps, and broken jump
    // commands are reported before the user edits them.
    _piece.CheckPlayOrder();
}

int DlgJumpList::FindTypedBar(const Piece& piece, const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    const size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 6)
        ++i;
    if (i == start)
        return -1;
    const int number = std::stoi(text.substr(start, i - start));
    int letter = 0;
    if (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
        letter = std::tolower(static_cast<unsigned char>(text[i++])) - 'a';
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i != text.size())
        return -1;
    const int index = piece.GetBarList().FindBarByNumber(number, letter);
    return index >= 0 && index <= piece.GetBarList().Count() ? index : -1;
}

std::string DlgJumpList::CodesText(const Piece& piece, const std::vector<uint16_t>& codes)
{
    std::string text;
    for (uint16_t code : codes) {
        if (!text.empty())
            text += ", ";
        if (code == kJumpStop)
            text += "END";
        else if (code == kJumpContinue)
            text += "CONT";
        else if (code <= piece.GetBarList().Count())
            text += piece.GetBarList().GetBar(code)->GetNumberText();
    }
    return text;
}

bool DlgJumpList::OnInitDialog()
{
    BeginLayout();
    if (_textForm) {
        BeginHBox(0, 10);
        {
            BoxScope row(*this);
            AddLabeledEdit("jmp", _7_("Jump to bar:", "Springe zu Takt:", "", "", "", "", ""), 300, 1, ES_AUTOHSCROLL);
        }
        SetFixedPitchFont(GetItem("jmp"), kJumpTextFontPixels);
        AddSpace(10, 0);
    } else {
        const bool last = _barIndex == _piece.GetBarList().Count();
        AddStatic("", last ? std::string(_7_("When the last barline is reached...",
                                             "Wenn der letzte Taktstrich erreicht wird...", "", "", "", "", ""))
                           : FormatBounded(200, _7_("When bar %s is reached...", "Wenn Takt %s erreicht wird...", "",
                                                    "", "", "", ""),
                                           _bar->GetNumberText().c_str()),
                  {});
        AddSpace(10, 0);
        {
            BeginGridBox(3, 1, 0);
            BoxScope grid(*this);
            for (int row = 0; row < kPasses; ++row) {
                AddStatic(Name("lbl", row), JumpPassLabel(row), {});
                ovComboBox1* list = AddDropList(Name("pass", row), "", {130, 0, 0, 0});
                list->AddString(_7_("play on", "weiterspielen", "", "", "", "", ""));
                list->AddString(_7_("jump to bar", "springe zu Takt", "", "", "", "", ""));
                list->AddString(_7_("stop playing", "Wiedergabe beenden", "", "", "", "", ""));
                AddEdit(Name("bar", row), "", {50, 0, 0, 0});
            }
        }
        AddSpace(10, 0);
    }
    {
        BeginHBox(0, 10);
        BoxScope row(*this);
        AddSpace(0, 1);
        AddButton("show", _7_("Show complete order of played bars", "Komplette Abspielreihenfolge zeigen", "", "", "",
                              "", ""),
                  {});
        AddSpace(0, 1);
    }
    if (!_textForm && !_piece._playSettings.playRepeats) {
        AddSpace(10, 0);
        BeginGroupVBox(_7_("PLEASE NOTE:", "BITTE BEACHTEN:", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        static const char* const kGermanNote[] = {"Die Abspieloptionen sind zur Zeit so eingestellt,",
                                                   "dass Wiederholungszeichen ignoriert werden. Damit",
                                                   "haben die Sprungbefehle keine Wirkung.",
                                                   "(siehe Men\xFCpunkt 'Midi - Abspieloptionen')"};
        static const char* const kEnglishNote[] = {"The play-options are currently set to",
                                                    "ignore the repeat-marks. This means, that",
                                                    "the jump-commands have no effect at all.",
                                                    "(see menu-item 'Midi - Play options')"};
        const char* const* note = GetLanguage() == 1 ? kGermanNote : kEnglishNote;
        for (int i = 0; i < 4; ++i)
            AddStatic("", note[i], {});
    }
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    UpdateRows();
    return result;
}

void DlgJumpList::DataExchange()
{
    if (_exchangeMode != 1)
        return;
    const std::vector<uint16_t> codes =
        _bar && _bar->HasJumpList() ? _bar->GetJumpList()->codes : std::vector<uint16_t>();
    if (_textForm) {
        WriteText(GetId("jmp"), _bar && _bar->HasJumps() ? CodesText(_piece, codes) : std::string());
        return;
    }
    for (int row = 0; row < kPasses; ++row) {
        auto* list = dynamic_cast<ovComboBox1*>(GetControl(Name("pass", row)));
        const uint16_t code = static_cast<size_t>(row) < codes.size() ? codes[static_cast<size_t>(row)] : kJumpContinue;
        if (code == kJumpStop) {
            list->SetCurSel(kStop);
        } else if (code == kJumpContinue || code == kJumpFiller || code > _piece.GetBarList().Count()) {
            list->SetCurSel(kPlayOn);
        } else {
            list->SetCurSel(kJumpTo);
            WriteText(GetId(Name("bar", row)), _piece.GetBarList().GetBar(code)->GetNumberText());
        }
    }
}

void DlgJumpList::UpdateRows()
{
    if (_textForm)
        return;
    bool stopped = false;
    for (int row = 0; row < kPasses; ++row) {
        const int choice = dynamic_cast<ovComboBox1*>(GetControl(Name("pass", row)))->GetCurSel();
        EnableWindow(GetItem(Name("lbl", row)), !stopped);
        EnableWindow(GetItem(Name("pass", row)), !stopped);
        EnableWindow(GetItem(Name("bar", row)), !stopped && choice == kJumpTo);
        stopped = stopped || choice == kStop;
    }
}

bool DlgJumpList::CollectRows(std::vector<uint16_t>& codes, std::string& unknown)
{
    codes.clear();
    for (int row = 0; row < kPasses; ++row) {
        const int choice = dynamic_cast<ovComboBox1*>(GetControl(Name("pass", row)))->GetCurSel();
        if (choice == kStop) {
            codes.push_back(kJumpStop);
            break;
        }
        if (choice != kJumpTo) {
            codes.push_back(kJumpContinue);
            continue;
        }
        const std::string typed = ReadText(GetId(Name("bar", row)), 64);
        const int index = FindTypedBar(_piece, typed);
        if (index < 0) {
            unknown = typed;
            return false;
        }
        codes.push_back(static_cast<uint16_t>(index));
    }
    while (!codes.empty() && codes.back() == kJumpContinue)
        codes.pop_back();
    if (!codes.empty())
        codes.push_back(kJumpContinue);
    return true;
}

void DlgJumpList::Store(const std::vector<uint16_t>& codes)
{
    CommandHolder holder;
    holder.BeginMasterBarCommand(_bar, _7_("Change jump-commands", "Sprungbefehle \xE4ndern", "", "", "", "", ""));
    _bar->SetJumpListFixed(codes);
    _piece._midiTracksValid = false;
}

bool DlgJumpList::OnCommand(int id, int notifyCode)
{
    if (id == GetId("show")) {
        ShowMessageF("%s", _piece.PlayOrderText().c_str());
        UpdateRows();
        return true;
    }
    if (id == IDOK && _bar) {
        std::vector<uint16_t> codes;
        if (_textForm) {
            const std::string text = ReadText(GetId("jmp"), 4096);
            ParseBarSequence(text, codes, &_piece, false);
            // Every stop must come from an "END": an unknown bar number reads
            // as a stop too, and is said instead.
            std::string upper;
            for (char c : text)
                upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            size_t ends = 0;
            for (size_t at = upper.find("END"); at != std::string::npos; at = upper.find("END", at + 3))
                ++ends;
            size_t stops = 0;
            for (uint16_t code : codes)
                stops += code == kJumpStop ? 1 : 0;
            if (stops > ends) {
                ShowMessage(_7_("The list names a bar that is not in this piece.",
                                "Die Liste nennt einen Takt, den es in diesem St\xFC" "ck nicht gibt.", "", "", "", "", ""));
                return true;
            }
        } else {
            std::string unknown;
            // A bar that does not exist is said, not stored as "stop playing".
            if (!CollectRows(codes, unknown)) {
                ShowMessageF(_7_("There is no bar \"%s\" in this piece.", "In diesem St\xFC" "ck gibt es keinen Takt \"%s\".",
                                 "", "", "", "", ""),
                             unknown.c_str());
                return true;
            }
        }
        Store(codes);
    }
    const bool handled = ovDialog::OnCommand(id, notifyCode);
    if (GetWindow().Handle() && id != IDOK && id != IDCANCEL)
        UpdateRows();
    return handled;
}
