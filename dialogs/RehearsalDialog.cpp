// RehearsalDialog.cpp: the rehearsal-mark numbering dialog.
#include "dialogs/RehearsalDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"

#include <cctype>
#include <algorithm>
#include <cstdlib>

namespace {

// The value of a Roman numeral of the letters I V X L C D M; 0 for any other text.
int RehearsalRomanValue(const std::string& text)
{
    auto value = [](char c) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'I': return 1;
        case 'V': return 5;
        case 'X': return 10;
        case 'L': return 50;
        case 'C': return 100;
        case 'D': return 500;
        case 'M': return 1000;
        default: return 0;
        }
    };
    int total = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int v = value(text[i]);
        if (v == 0)
            return 0;
        const int next = i + 1 < text.size() ? value(text[i + 1]) : 0;
        total += next > v ? -v : v;
    }
    return total;
}

} // namespace

DlgRehearsalMark::DlgRehearsalMark(Piece* piece) : _pPiece(piece), _style(piece->_rehearsalStyle)
{
    _resizable = true;
    Init(_7_("Rehearsalmarks", "Studierzeichen", "", "", "", "", ""));
}

int DlgRehearsalMark::ReadStart(const std::string& text, int style)
{
    size_t from = 0;
    while (from < text.size() && std::isspace(static_cast<unsigned char>(text[from])))
        ++from;
    const std::string t = text.substr(from);
    int start = 1;
    if (t.empty())
        start = 1;
    else if (std::isdigit(static_cast<unsigned char>(t[0])))
        start = std::atoi(t.c_str());
    else if (style == 2 && RehearsalRomanValue(t) > 0)
        start = RehearsalRomanValue(t);
    else
        start = std::toupper(static_cast<unsigned char>(t[0])) - 64;
    return std::clamp(start, 1, 32767);
}

bool DlgRehearsalMark::OnInitDialog()
{
    BeginLayout();
    {
        BeginGroupHBox(_7_("Counting:", "Z\xE4hlung:", "", "", "", "", ""), {});
        DoubleBoxScope group(*this);
        AddLabeledEdit("rmark1", _7_("Start from ", "Beginnen mit ", "", "", "", "", ""), 60, 1);
        AddSpace(0, 1);
    }
    AddSpace(5, 0);
    {
        BeginGroupHBox(_7_("Style:", "Stil:", "", "", "", "", ""), {});
        DoubleBoxScope group(*this);
        AddRadioGroup("rmark", _7_("A B C ..|1 2 3 ..|I II III ..|Barnumbers", "A B C ..|1 2 3 ..|I II III ..|Taktnummern",
                                   "", "", "", "", ""),
                      {});
    }
    EndLayout(0);
    const bool result = ovDialog::OnInitDialog();
    UpdateStartField();
    return result;
}

void DlgRehearsalMark::UpdateStartField()
{
    const int first = GetId("rmark");
    int checked = -1;
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(_window.Handle(), first + i) == BST_CHECKED)
            checked = i;
    // With no style checked (a letter and a count, not offered here) the field stays usable.
    EnableWindow(GetItem("rmark1"), checked < 3);
}

void DlgRehearsalMark::DataExchange()
{
    std::int8_t style = static_cast<std::int8_t>(_style.style);
    if (_exchangeMode == 1) {
        std::string start = _style.GetLabel(_style.start, 1);
        ExchangeString("rmark1", start);
        if (style >= 0 && style < 4)
            ExchangeRadioByte("rmark", style, 4);
        return;
    }
    if (_exchangeMode != 2)
        return;
    std::string text;
    ExchangeString("rmark1", text);
    ExchangeRadioByte("rmark", style, 4);
    _style.style = static_cast<char>(style);
    const int start = ReadStart(text, style);
    Piece& piece = *_pPiece;
    // The step covers the whole piece: the renumbered marks live in its bars.
    CommandHolder step;
    step.BeginPieceWrap(&piece, _7_("Change rehearsalmark-settings", "Studierzeichen-Einstellungen \xE4ndern", "", "",
                                    "", "", ""));
    _style.start = static_cast<int16_t>(start);
    if (_style.start != piece._rehearsalStyle.start) {
        piece._rehearsalStyle = _style;
        piece.RenumberRehearsalMarks();
        piece.UpdateRehearsalTexts();
    } else if (_style.style != piece._rehearsalStyle.style) {
        piece._rehearsalStyle = _style;
        piece.UpdateRehearsalTexts();
    }
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

bool DlgRehearsalMark::OnCommand(int id, int notifyCode)
{
    if (IdInRange(id, "rmark", 4))
        UpdateStartField();
    return ovDialog::OnCommand(id, notifyCode);
}
