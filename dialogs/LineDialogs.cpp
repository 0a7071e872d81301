// LineDialogs.cpp: the line, glissando, pedal-line and dash-line dialogs.
#include "dialogs/LineDialogs.h"

#include "Lib/Controls.h"
#include "Lib/ODButton.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/LinePictures.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/LineBase.h"
#include "notation/DashLine.h"
#include "notation/PedalLine.h"

#include <algorithm>
#include <string>

namespace {

const char* LineDialogText(const char* english, const char* german)
{
    return _7_(english, german, "", "", "", "", "");
}

constexpr int kLineTipCount = 9;
constexpr int kLineKindCount = 9;
constexpr int kStylePreviewHeight = 14;
constexpr int kThicknessStep = 10;

DashStyle PatternOf(const LineBase& line)
{
    DashStyle p;
    p.dash = line._dash;
    p.gap = line._gap;
    p.endSpace = line._dashMargin;
    p.staffUnits = line._dashScaled ? 1 : 0;
    return p;
}

std::string TipName(bool left, int n)
{
    return std::string(left ? "lft" : "rgt") + std::to_string(n);
}

} // namespace

// -- DlgLine

DlgLine::DlgLine(LineBase* line) : _line(line)
{
    _resizable = true;
    const DashStyleTable& table = TheDashStyleTable();
    // Entry 0 and then rows 4 on: the rows between are not offered.
    _styles.push_back({table.Get(0), 0});
    for (int row = 4; row < table.Count(); ++row)
        _styles.push_back({table.Get(row), row});
    const DashStyle own = PatternOf(*_line);
    const int parm = static_cast<uint8_t>(_line->parm);
    if (parm != 0 && std::none_of(_styles.begin(), _styles.end(),
                                  [&](const StyleEntry& e) { return e.pattern == own; })) {
        // A pattern of the line's own is offered last and stays chosen.
        _styles.push_back({own, kOwnStyleIndex});
        _selectedStyle = static_cast<int>(_styles.size()) - 1;
    } else {
        for (size_t i = 0; i < _styles.size(); ++i)
            if (_styles[i].index == parm)
                _selectedStyle = static_cast<int>(i);
    }
    Init(LineDialogText("Line properties", "Linieneigenschaften"));
}

DlgLine::~DlgLine() = default;

ovBitmap DlgLine::StylePicture(int entry, int width) const
{
    const DashStyle& p = _styles[static_cast<size_t>(entry)].pattern;
    // A screen pixel stands for a quarter millimetre: the pattern at its size in 1/100 mm / 25.
    const int length = width - 16;
    const std::vector<std::pair<int, int>> dashes =
        p.dash + p.gap > 0 ? LineDashes(length, std::max(1, p.dash / 25), std::max(1, p.gap / 25),
                                        p.endSpace / 100.0, 4)
                           : std::vector<std::pair<int, int>>();
    return DrawDashPicture(width, kStylePreviewHeight, dashes, 1);
}

void DlgLine::PickStyle(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(_styles.size()))
        return;
    _selectedStyle = entry;
    if (HWND button = GetItem("style"))
        SetButtonImage(button, StylePicture(entry, 60));
}

bool DlgLine::OnInitDialog()
{
    LoadSpinBitmaps();
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        for (bool left : {true, false}) {
            if (!left) {
                BeginGroupVBox(LineDialogText("Type", "Typ"), {});
                DoubleBoxScope kinds(*this);
                AddRadioGroup("type", LineDialogText("simple line|beamline|waveline|glissando|trill-line|barline|"
                                                     "stafflines|angle|pushbar",
                                                     "einfache Linie|Balkenlinie|Wellenlinie|Glissando|Trillerlinie|"
                                                     "Taktstrich|Notenlinien|Winkel|Schiebebalken"),
                              {});
            }
            BeginGroupVBox(left ? LineDialogText("Start", "Anfang") : LineDialogText("End", "Ende"), {});
            DoubleBoxScope group(*this);
            BeginGridBox(3, 0, 0);
            BoxScope grid(*this);
            for (int n = 0; n < kLineTipCount; ++n)
                AddGroupBitmapButton(TipName(left, n), DrawLineTipPicture(n, left, 26), {30, 0, 30, 0},
                                     left ? "grplft" : "grprt");
        }
    }
    AddSpace(10, 0);
    {
        BeginHBox(1, 0);
        BoxScope row(*this);
        AddStatic("", LineDialogText("Color: ", "Farbe: "), {});
        AddColorButton("col", "", {20, 0, 20, 0});
        AddSpace(0, 1);
        AddStatic("", LineDialogText("   Thickness: ", "   Dicke: "), {});
        AddEdit("thk", "", {30, 0, 0, 0});
        AddStatic("", "mm", {});
        AddSpace(3, 0);
        AddSpinButtons("t+", "t-", {16, 0, 10, 0});
        AddSpace(0, 1);
        AddGroupBitmapButton("style", StylePicture(_selectedStyle, 60), {66, 0, 25, 0}, "- - - - -");
        AddSpace(0, 1);
    }
    EndLayout(0);
    _stylePopup = std::make_unique<PalettePopup>(_window.Handle());
    _stylePopup->SetRows(static_cast<int>(_styles.size()));
    for (int i = 0; i < static_cast<int>(_styles.size()); ++i)
        _stylePopup->AddPicture(StylePicture(i, 120), i);
    if (auto* button = dynamic_cast<ovODButton*>(GetControl("style"))) {
        button->Controller()->SetPopup(_stylePopup->AsButtonPopup());
        button->Controller()->SetArrowStyle(2);
    }
    const bool result = ovDialog::OnInitDialog();
    ApplyKindVisibility();
    return result;
}

void DlgLine::ApplyKindVisibility()
{
    // The kind radios have consecutive ids from "type".
    const bool simple = IsDlgButtonChecked(_window.Handle(), GetId("type") + LineBase::SIMPLELINE) == BST_CHECKED;
    for (bool left : {true, false})
        for (int n = 0; n < kLineTipCount; ++n)
            if (HWND h = GetItem(TipName(left, n)))
                ShowWindow(h, simple);
    if (HWND h = GetItem("style"))
        ShowWindow(h, simple);
}

void DlgLine::DataExchange()
{
    if (_exchangeMode == 1) {
        // A tip kind the grids have no picture for (the notched arrow) shows none selected and is kept.
        if (_line->start < kLineTipCount)
            SetGroupSelection("grplft", _line->start);
        if (_line->end < kLineTipCount)
            SetGroupSelection("grprt", _line->end);
        PickStyle(_selectedStyle);
        _stylePopup->SetSelection(_selectedStyle);
    }
    int kind = std::min<int>(_line->shape, kLineKindCount - 1);
    ExchangeRadio("type", kind, kLineKindCount);
    if (_exchangeMode == 2) {
        const int left = GetGroupSelection("grplft"), right = GetGroupSelection("grprt");
        if (left >= 0)
            _line->start = static_cast<uint8_t>(left);
        if (right >= 0)
            _line->end = static_cast<uint8_t>(right);
        _line->SetType(kind);
        if (kind == LineBase::SIMPLELINE) {
            const StyleEntry& style = _styles[static_cast<size_t>(_selectedStyle)];
            _line->SetDashEntry(style.pattern.dash, style.pattern.gap, style.pattern.endSpace,
                                style.pattern.staffUnits != 0);
            _line->parm = static_cast<int8_t>(style.index);
        }
    }
    COLORREF color = _line->_color;
    ExchangeColor("col", color);
    _line->_color = color;
    ExchangeHundredthsShort("thk", _line->linethickness);
}

bool DlgLine::OnCommand(int id, int notifyCode)
{
    if (id == GetId("t+") || id == GetId("t-")) {
        const HWND field = GetItem("thk");
        int value = ParseHundredths(GetWindowText(field));
        value = id == GetId("t+") ? value + kThicknessStep : std::max(0, value - kThicknessStep);
        SetWindowText(field, FormatHundredths(value));
    }
    ApplyKindVisibility();
    return ovDialog::OnCommand(id, notifyCode);
}

bool DlgLine::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == kButtonPopupClosed && static_cast<int>(wParam) == GetId("style")) {
        const int picked = _stylePopup->SelectedValue();
        if (picked >= 0)
            PickStyle(picked);
        return true;
    }
    return ovDialog::OnUserMessage(msg, wParam, lParam, result);
}

// -- DlgGlissandoLine

DlgGlissandoLine::DlgGlissandoLine(GlissandoLine* line) : _line(line)
{
    _resizable = true;
    Init(LineDialogText("Glissando", "Glissando"));
}

bool DlgGlissandoLine::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        {
            BeginGroupVBox(LineDialogText("Text", "Text"), {});
            DoubleBoxScope group(*this);
            AddRadioGroup("text", LineDialogText("without|auto (by length)|gl.|gliss.|glissando",
                                                 "ohne|automatisch (nach L\xE4nge)|gl.|gliss.|glissando"),
                          {});
        }
        AddSpace(5, 0);
        {
            BeginGroupVBox(LineDialogText("Linetype", "Linienart"), {});
            DoubleBoxScope group(*this);
            AddRadioGroup("line", LineDialogText("Waveline|Straight line", "Wellenlinie|Gerade Linie"), {});
        }
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgGlissandoLine::DataExchange()
{
    int text = std::min<int>(_line->_glissText, 4);
    ExchangeRadio("text", text, 5);
    int straight = _line->shape == LineBase::GLISSANDO ? 0 : 1;
    ExchangeRadio("line", straight, 2);
    if (_exchangeMode == 2) {
        _line->_glissText = static_cast<uint8_t>(text);
        _line->SetType(straight == 0 ? LineBase::GLISSANDO : LineBase::BEAMLINE);
    }
}

// -- DlgPedalLine

DlgPedalLine::DlgPedalLine(PedalLine* line) : _line(line)
{
    _resizable = true;
    Init(LineDialogText("Pedalline", "Pedallinie"));
}

int DlgPedalLine::StartIndexOf(int sign)
{
    switch (sign) {
    case PedalLine::SYMBOLP: return 0;
    case PedalLine::SYMBOLPED: return 1;
    case PedalLine::HOOK: return 2;
    case PedalLine::WEDGE: return 3;
    case PedalLine::OPEN: return 4;
    default: return 0;   // the star does not start a line: "P"
    }
}

int DlgPedalLine::StartSignOf(int index)
{
    static const int kSigns[] = {PedalLine::SYMBOLP, PedalLine::SYMBOLPED, PedalLine::HOOK, PedalLine::WEDGE,
                                 PedalLine::OPEN};
    return index >= 0 && index < 5 ? kSigns[index] : PedalLine::SYMBOLP;
}

int DlgPedalLine::EndIndexOf(int sign)
{
    switch (sign) {
    case PedalLine::SYMBOLSTAR: return 0;
    case PedalLine::HOOK: return 1;
    case PedalLine::WEDGE: return 2;
    case PedalLine::OPEN: return 3;
    default: return 0;
    }
}

int DlgPedalLine::EndSignOf(int index)
{
    static const int kSigns[] = {PedalLine::SYMBOLSTAR, PedalLine::HOOK, PedalLine::WEDGE, PedalLine::OPEN};
    return index >= 0 && index < 4 ? kSigns[index] : PedalLine::SYMBOLSTAR;
}

bool DlgPedalLine::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        {
            BeginGroupVBox(LineDialogText("Start", "Anfang"), {});
            DoubleBoxScope group(*this);
            AddRadioGroup("sta", LineDialogText("P|Ped|Hook|Wedge|empty", "P|Ped|Haken|Keil|leer"), {});
        }
        AddSpace(5, 0);
        {
            BeginGroupVBox(LineDialogText("End", "Ende"), {});
            DoubleBoxScope group(*this);
            AddRadioGroup("end", LineDialogText("Star|Hook|Wedge|empty", "Stern|Haken|Keil|leer"), {});
        }
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgPedalLine::DataExchange()
{
    int start = StartIndexOf(_line->_startSymbol);
    int end = EndIndexOf(_line->_endSymbol);
    ExchangeRadio("sta", start, 5);
    ExchangeRadio("end", end, 4);
    if (_exchangeMode == 2) {
        _line->_startSymbol = static_cast<uint8_t>(StartSignOf(start));
        _line->_endSymbol = static_cast<uint8_t>(EndSignOf(end));
        // New pedal lines start with the signs chosen last.
        PedalLine::s_defaultStart = _line->_startSymbol;
        PedalLine::s_defaultEnd = _line->_endSymbol;
    }
}

// -- DlgDashLine

DlgDashLine::DlgDashLine(DashLine* line) : _line(line)
{
    _resizable = true;
    Init(LineDialogText("Dashline TODO", "Strichlinie TODO"));
}

bool DlgDashLine::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(5, 0);
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}
