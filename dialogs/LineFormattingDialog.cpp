// LineFormattingDialog.cpp: the line formatting dialog.
#include "dialogs/LineFormattingDialog.h"

#include "Lib/ODButton.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/Prompts.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

int g_linebreaksPage = 0;
bool g_linebreaksSideBySide = false;

// The radios of the mode group and of the indentation group, in order.
const char* const kLinebreaksModeGroup = "fmt12";
const char* const kLinebreaksIndentGroup = "autoind";

std::string TrimmedPart(const std::string& part)
{
    const size_t first = part.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const size_t last = part.find_last_not_of(" \t");
    return part.substr(first, last - first + 1);
}

std::vector<std::string> CommaParts(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ','))
        parts.push_back(TrimmedPart(part));
    if (!text.empty() && text.back() == ',')
        parts.emplace_back();
    return parts;
}

// The bar index of a displayed bar number with an optional sub-number
// letter ("12", "12b"); -1 for a text that names no bar.
int LinebreakBarOfNumber(const Piece& piece, const std::string& token)
{
    size_t digits = 0;
    while (digits < token.size() && (std::isdigit(static_cast<unsigned char>(token[digits])) ||
                                     (digits == 0 && token[digits] == '-')))
        ++digits;
    if (digits == 0 || (digits == 1 && token[0] == '-'))
        return -1;
    int letter = 0;
    if (digits < token.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(token[digits])));
        if (digits + 1 != token.size() || c < 'a' || c > 'z')
            return -1;
        letter = c - 'a';
    }
    return piece.GetBarList().FindBarByNumber(Val(token.substr(0, digits)), letter);
}

// The room between neighbours in a row, which adds none by itself.
constexpr int kLinebreaksGap = 6;

void LinebreaksHeading(WindowManager& dialog, const char* text)
{
    InfoButton* heading = dialog.AddInfoButton("", text, {50, 10, 18, 0}, 0);
    heading->Controller()->SetColors(133 | (146 << 8) | (179 << 16), 177 | (191 << 8) | (229 << 16));
}

} // namespace

int DlgLinebreaks::RememberedPage()
{
    return g_linebreaksPage;
}

std::vector<int> DlgLinebreaks::ParseLineBars(const std::string& text)
{
    std::vector<int> lines;
    for (const std::string& part : CommaParts(text))
        lines.push_back(Val(part));
    return lines;
}

std::vector<int> DlgLinebreaks::CutLineBars(std::vector<int> lines, int bars)
{
    int total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (total >= bars) {
            lines.resize(i);
            break;
        }
        if (total + lines[i] > bars) {
            lines[i] = bars - total;
            lines.resize(i + 1);
            break;
        }
        total += lines[i];
    }
    return lines;
}

std::string DlgLinebreaks::IndentationText(const std::vector<int>& hundredths)
{
    std::string text;
    for (size_t i = 0; i < hundredths.size(); ++i) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << hundredths[i] / 100.0;
        text += (i ? "," : "") + out.str();
    }
    return text;
}

std::vector<int> DlgLinebreaks::ParseIndentationText(const std::string& text)
{
    std::vector<int> list;
    for (const std::string& part : CommaParts(text))
        list.push_back(static_cast<int>(StringToFloat(part) * 100.0));
    return list;
}

std::string DlgLinebreaks::BreakMarkText(const Piece& piece, int mark)
{
    std::string text;
    for (int i = 0; i < piece.NumBars(); ++i) {
        const MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(i));
        if (bar->_lineBreakWish == mark)
            text += (text.empty() ? "" : " ") + bar->GetNumberText();
    }
    return text;
}

void DlgLinebreaks::SetLineBreakMarks(Piece& piece, const std::string& breaks, const std::string& noBreaks)
{
    for (int i = 0; i < piece.NumBars(); ++i)
        piece.GetBarList().GetBar(static_cast<unsigned>(i))->_lineBreakWish = 0;
    for (const auto& [text, mark] : {std::pair<const std::string&, int>{breaks, 1}, {noBreaks, -1}}) {
        std::string token;
        for (size_t pos = 0; pos <= text.size(); ++pos) {
            const char c = pos < text.size() ? text[pos] : ' ';
            if (c != ' ' && c != '\t' && c != ',' && c != ';') {
                token += c;
                continue;
            }
            if (token.empty())
                continue;
            const int bar = LinebreakBarOfNumber(piece, token);
            token.clear();
            if (bar > 0 && bar < piece.NumBars())
                piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_lineBreakWish = static_cast<signed char>(mark);
        }
    }
}

DlgLinebreaks::DlgLinebreaks(Piece& piece, int page) : DlgLinebreaks(piece, page, false) {}

DlgLinebreaks::DlgLinebreaks(Piece& piece, int page, bool sideBySide)
    : _piece(piece), _page(page), _sideBySide(sideBySide), _leftIndent(piece._leftIndent),
      _rightIndent(piece._rightIndent)
{
    _resizable = true;
    Init(_7_("Line Formatting Options", "Zeilenformatierung", "", "", "", "", ""));
}

bool DlgLinebreaks::EditIndentationText(std::string& text)
{
    return PromptString(_window, _7_("List of indentations (mm)", "Liste der Einz\xFCge (mm)", "", "", "", "", ""), "",
                        text, 1);
}

void DlgLinebreaks::BuildBreaksHalf()
{
    BeginVBox(10, 10);
    BoxScope half(*this);
    LinebreaksHeading(*this, _7_("Distributing bars over lines", "Verteilung der Takte auf Zeilen", "", "", "", "", ""));
    AddSpace(2, 0);
    {
        BeginGroupVBox("", {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddSpace(2, 0);
        AddGroupRadio(kLinebreaksModeGroup, _7_("automatic", "automatisch", "", "", "", "", ""), {});
        AddSpace(4, 0);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddSpace(20, 0);
            AddStatic("", _7_("Barstretch amount: ", "Taktdehnung: ", "", "", "", "", ""), {});
            AddEdit("stretch", "", {40, 0, 21, 0});
            AddSpace(kLinebreaksGap, 0);
            AddStatic("", _7_("%   (100% normal, 0% minimal)", "%   (100% normal, 0% minimal)", "", "", "", "", ""), {});
        }
        AddSpace(2, 0);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddSpace(20, 0);
            AddStatic("Zlines", _7_("Current number of lines: ", "Aktuelle Zeilenzahl: ", "", "", "", "", ""),
                      {0, 1, 0, 0});
        }
        AddSpace(8, 0);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddGroupRadio(kLinebreaksModeGroup,
                      _7_("Fixed number of bars per line:", "Feste Taktzahl pro Zeile:", "", "", "", "", ""), {});
        AddSpace(14, 0);
        AddComboEdit("constbars", "", {45, 0, 150, 0});
    }
    AddSpace(10, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(20, 0);
        AddCheckbox("kbo", _7_("leave space in incomplete bars", "Platz in unvollst\xE4ndigen Takten lassen", "", "", "",
                               "", ""),
                    {});
    }
    AddSpace(25, 0);
    LinebreaksHeading(*this, _7_("Controlling linebreaks", "Steuerung der Zeilenumbr\xFC" "che", "", "", "", "", ""));
    AddSpace(2, 0);
    BeginGroupVBox("", {0, 1, 0, 0});
    DoubleBoxScope group(*this);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddStatic("", _7_("Lines with predefined bars:", "Zeilen mit festgelegten Takten:", "", "", "", "", ""), {});
        AddSpace(kLinebreaksGap, 1);
        AddButton("fixlin", _7_("Set all fixed", "Alle fixieren", "", "", "", "", ""), {});
        AddSpace(kLinebreaksGap, 0);
        AddButton("unfix", _7_("Discard all", "Alle verwerfen", "", "", "", "", ""), {});
    }
    AddEdit("linebars", "", {0, 1, 21, 0}, ES_AUTOHSCROLL);
    AddStatic("", _7_("The numbers show the bars per line.", "Die Zahlen geben die Takte pro Zeile an.", "", "", "", "",
                      ""),
              {});
    AddSpace(16, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddLabeledEdit("breaks", _7_("Forced linebreaks", "Erzwungene Umbr\xFC" "che", "", "", "", "", ""), 120, 1,
                       ES_AUTOHSCROLL);
        AddSpace(kLinebreaksGap, 0);
        AddButton("delbrk", _7_("Clear all", "Alle l\xF6schen", "", "", "", "", ""), {});
    }
    AddSpace(16, 0);
    BeginHBox(10, 10);
    BoxScope row(*this);
    AddLabeledEdit("nobreaks", _7_("Suppressed linebreaks", "Unterdr\xFC" "ckte Umbr\xFC" "che", "", "", "", "", ""), 120,
                   1, ES_AUTOHSCROLL);
    AddSpace(kLinebreaksGap, 0);
    AddButton("delnobrk", _7_("Clear all", "Alle l\xF6schen", "", "", "", "", ""), {});
}

void DlgLinebreaks::BuildIndentationHalf()
{
    BeginVBox(10, 10);
    BoxScope half(*this);
    const char* setup = _7_("setup...", "einstellen...", "", "", "", "", "");
    {
        BeginGroupVBox(_7_("Staff-indentation left:", "Einzug links:", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddGroupRadio(kLinebreaksIndentGroup,
                      _7_("auto (adapt to systemname-width)", "automatisch (an Systemnamen anpassen)", "", "", "", "", ""),
                      {});
        AddGroupRadio(kLinebreaksIndentGroup, _7_("manual", "manuell", "", "", "", "", ""), {});
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddSpace(20, 0);
            BeginGridBox(3, 10, 0);
            BoxScope grid(*this);
            AddLabeledEditWithUnit("ind1", _7_("First line: ", "Erste Zeile: ", "", "", "", "", ""), "mm", 30, 0);
            AddLabeledEditWithUnit("ind2", _7_("Other lines:", "Weitere Zeilen:", "", "", "", "", ""), "mm", 30, 0);
        }
        AddGroupRadio(kLinebreaksIndentGroup,
                      _7_("individual settings per line", "individuell f\xFCr jede Zeile", "", "", "", "", ""), {});
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(20, 0);
        AddButton("lskp", setup, {});
    }
    AddSpace(10, 0);
    {
        BeginGroupVBox(_7_("Staff-indentation right", "Einzug rechts", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(20, 0);
        AddButton("rskp", setup, {});
    }
    AddSpace(20, 0);
    AddStatic("", _7_("Hint: It is also possible to set up the indentations",
                      "Hinweis: Die Einz\xFCge lassen sich auch direkt", "", "", "", "", ""),
              {});
    AddStatic("", _7_("directly by dragging with the mouse (press shift).",
                      "mit der Maus ziehen (Umschalttaste dr\xFC" "cken).", "", "", "", "", ""),
              {});
}

bool DlgLinebreaks::OnInitDialog()
{
    BeginLayout();
    if (_sideBySide) {
        BeginHBox(10, 10);
        BoxScope row(*this);
        BuildBreaksHalf();
        AddSpace(15, 0);
        BuildIndentationHalf();
    } else {
        BeginNestedBox();
        BoxScope nested(*this);
        ovTabControl* tabs = AddTabControl("tc", "", {});
        TabPageBuilder pages(*this, tabs);
        BeginZBox(10, 10);
        BoxScope pageBox(*this);
        pages.AddPage(_7_("Linebreaks", "Zeilenumbr\xFC" "che", "", "", "", "", ""));
        BuildBreaksHalf();
        pages.AddPage(_7_("Indentation ", "Einzug ", "", "", "", "", ""));
        BuildIndentationHalf();
    }
    EndLayout();
    if (auto* bars = dynamic_cast<ovComboBox1*>(GetControl("constbars")))
        for (int i = 1; i <= 12; ++i)
            bars->AddString(std::to_string(i));
    const bool ok = ovDialog::OnInitDialog();
    if (!_sideBySide)
        if (auto* tabs = dynamic_cast<ovTabControl*>(GetControl("tc"))) {
            const int page = std::clamp(_page >= 0 ? _page : g_linebreaksPage, 0, 1);
            OnTabChanging(tabs->GetId());
            tabs->SetCurSel(page);
            OnTabChanged(tabs->GetId());
        }
    UpdateEnabled();
    return ok;
}

void DlgLinebreaks::UpdateEnabled()
{
    int page = -1;
    if (!_sideBySide)
        if (auto* tabs = dynamic_cast<ovTabControl*>(GetControl("tc")))
            page = tabs->GetCurSel();
    if (_sideBySide || page == 0) {
        const int mode = GetGroupSelection(kLinebreaksModeGroup);
        EnableWindow(GetItem("constbars"), mode == 1);
        EnableWindow(GetItem("stretch"), mode == 0);
    }
    if (_sideBySide || page == 1) {
        const int indent = GetGroupSelection(kLinebreaksIndentGroup);
        EnableWindow(GetItem("ind1"), indent == 1);
        EnableWindow(GetItem("ind2"), indent == 1);
        EnableWindow(GetItem("lskp"), indent == 2);
        EnableWindow(GetItem("rskp"), true);
    }
}

void DlgLinebreaks::LoadIndentFields()
{
    int first = _leftIndent.empty() ? 0 : _leftIndent[0];
    int other = _leftIndent.size() >= 2 ? _leftIndent[1] : first;
    ExchangeHundredths("ind1", first, 1);
    ExchangeHundredths("ind2", other, 1);
}

void DlgLinebreaks::DataExchange()
{
    if (_exchangeMode == 2) {
        Apply();
        return;
    }
    if (_exchangeMode != 1)
        return;
    Piece& p = _piece;
    int keep = p._keepBarsOpen ? 1 : 0;
    ExchangeCheck("kbo", keep);
    SetWindowText(GetItem("constbars"), std::to_string(p._barsPerLine));
    SetGroupSelection(kLinebreaksModeGroup, p._lineBreakMode == 2 ? 1 : 0);
    int stretch = p._lineBreak.stretch + 100;
    ExchangeInt("stretch", stretch);
    char lines[80];
    std::snprintf(lines, sizeof lines,
                  _7_("Current number of lines %d  ", "Aktuelle Zeilenzahl %d  ", "", "", "", "", ""), p.NumSystems());
    SetWindowText(GetItem("Zlines"), lines);
    if (p.HasFixedLines()) {
        std::vector<int> fixed(p._savedSystems.begin(), p._savedSystems.end());
        SetWindowText(GetItem("linebars"), Join(fixed, ','));
    }
    SetWindowText(GetItem("breaks"), BreakMarkText(p, 1));
    SetWindowText(GetItem("nobreaks"), BreakMarkText(p, -1));
    SetGroupSelection(kLinebreaksIndentGroup, p._autoIndent ? 0 : _leftIndent.size() >= 3 ? 2 : 1);
    LoadIndentFields();
}

bool DlgLinebreaks::LineBarsTextValid(const std::string& text)
{
    if (TrimmedPart(text).empty())
        return true;
    for (int bars : ParseLineBars(text))
        if (bars < 1)
            return false;
    return true;
}

const char* DlgLinebreaks::InvalidLineBarsMessage()
{
    return _7_("Invalid entries in field 'lines with predefined bars'",
               "Ung\xFCltige Eintr\xE4ge im Feld 'Zeilen mit festgelegten Takten'", "", "", "", "", "");
}

void DlgLinebreaks::Apply()
{
    Piece& p = _piece;
    const auto change = [this, &p] {
        int keep = 0;
        ExchangeCheck("kbo", keep);
        p._keepBarsOpen = keep != 0;
        p._barsPerLine = std::max(1, static_cast<int>(Val(GetWindowText(GetItem("constbars")))));
        const int mode = GetGroupSelection(kLinebreaksModeGroup);
        if (mode == 0)
            p._lineBreakMode = 0;
        else if (mode == 1)
            p._lineBreakMode = 2;
        int stretch = p._lineBreak.stretch + 100;
        ExchangeInt("stretch", stretch);
        p._lineBreak.stretch = std::max(-100, stretch - 100);

        const std::string lineBars = GetWindowText(GetItem("linebars"));
        if (!TrimmedPart(lineBars).empty()) {
            const std::vector<int> lines = CutLineBars(ParseLineBars(lineBars), p.NumBars());
            p._savedSystems.assign(lines.begin(), lines.end());
        } else if (p.HasFixedLines()) {
            p.SetUserLinesToSystemCount();
            p.ClearFixedLines();
        }
        SetLineBreakMarks(p, GetWindowText(GetItem("breaks")), GetWindowText(GetItem("nobreaks")));

        const int indent = GetGroupSelection(kLinebreaksIndentGroup);
        p._autoIndent = indent == 0;
        if (indent == 1) {
            _leftIndent.resize(2);
            ExchangeHundredths("ind1", _leftIndent[0]);
            ExchangeHundredths("ind2", _leftIndent[1]);
        }
        if (indent == 1 || indent == 2)
            p._leftIndent = _leftIndent;
        p._rightIndent = _rightIndent;
        p.SetUpdateFlags(Piece::kAllFormatting);
        if (p._pDoc)
            p._pDoc->Reformat();
    };
    PieceUndoStep(p, _7_("Change piece-fixing", "St\xFC" "ckfixierung \xE4ndern", "", "", "", "", ""), change);
}

bool DlgLinebreaks::OnTabChanging(int tabControlId)
{
    // Hiding a page must not lose the choice of the mode group.
    const int mode = GetGroupSelection(kLinebreaksModeGroup);
    const bool result = ovDialog::OnTabChanging(tabControlId);
    SetGroupSelection(kLinebreaksModeGroup, mode);
    return result;
}

void DlgLinebreaks::OnPageShown(int tabControlId)
{
    ovDialog::OnPageShown(tabControlId);
    UpdateEnabled();
}

bool DlgLinebreaks::OnCommand(int id, int notifyCode)
{
    const auto is = [this, id](const char* name) { return id == GetId(name); };
    if (id == IDOK || id == IDCANCEL) {
        if (id == IDOK && !LineBarsTextValid(GetWindowText(GetItem("linebars")))) {
            ShowMessage(InvalidLineBarsMessage());
            SetFocus(GetItem("linebars"));
            return true;
        }
        if (!_sideBySide)
            if (auto* tabs = dynamic_cast<ovTabControl*>(GetControl("tc")))
                g_linebreaksPage = std::max(0, tabs->GetCurSel());
        return ovDialog::OnCommand(id, notifyCode);
    }
    if (notifyCode != BN_CLICKED)
        return ovDialog::OnCommand(id, notifyCode);
    if (is("fixlin")) {
        SetWindowText(GetItem("linebars"), Join(_piece.GetAllLineBarCounts(), ','));
    } else if (is("unfix")) {
        SetWindowText(GetItem("linebars"), "");
    } else if (is("delbrk")) {
        SetWindowText(GetItem("breaks"), "");
    } else if (is("delnobrk")) {
        SetWindowText(GetItem("nobreaks"), "");
    } else if (is("lskp") || is("rskp")) {
        std::vector<int>& list = is("lskp") ? _leftIndent : _rightIndent;
        std::string text = IndentationText(list);
        if (EditIndentationText(text)) {
            list = ParseIndentationText(text);
            if (&list == &_leftIndent)
                LoadIndentFields();
        }
    } else {
        const bool result = ovDialog::OnCommand(id, notifyCode);
        if (IsGroupRadio(id, kLinebreaksModeGroup) || IsGroupRadio(id, kLinebreaksIndentGroup))
            UpdateEnabled();
        return result;
    }
    return true;
}

int RunLineFormatting(Piece& piece, bool ctrlHeld)
{
    if (ctrlHeld)
        g_linebreaksSideBySide = true;
    if (g_linebreaksSideBySide) {
        DlgLinebreaks_ dialog(piece, -1);
        return dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    }
    DlgLinebreaks dialog(piece, -1);
    return dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
}
