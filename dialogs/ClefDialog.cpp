// ClefDialog.cpp: the clef chooser.
#include "dialogs/ClefDialog.h"

#include "Lib/ODButton.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"

#include <algorithm>

namespace {

const int kOrdinaryClefCodes[12] = {1, 2, 3, 9, 8, 17, 4, 5, 6, 7, 10, 11};
constexpr int kCompactClefCount = 4;
const SizeSpec kClefTextButton{72, 0, 56, 0};

} // namespace

int DlgClef::_layout = 0;

std::vector<int> DlgClef::ClefCodes(int staffType)
{
    switch (staffType) {
    case 0: return std::vector<int>(std::begin(kOrdinaryClefCodes), std::end(kOrdinaryClefCodes));
    case 3: return {15};
    default: return {14, 13};
    }
}

int DlgClef::PositionOfClef(int clef, int staffType)
{
    if (clef == 13)
        return 1;
    if (clef == 14 || clef == 15)
        return 0;
    if (staffType != 0)
        return 0;
    const auto* at = std::find(std::begin(kOrdinaryClefCodes), std::end(kOrdinaryClefCodes), clef);
    // A clef without a picture here (double treble, accordion): the treble clef stands selected.
    return at == std::end(kOrdinaryClefCodes) ? 0 : static_cast<int>(at - std::begin(kOrdinaryClefCodes));
}

std::string DlgClef::ClefName(int clef)
{
    switch (clef) {
    case 1: return _7_("Treble clef", "Violin", "", "", "", "", "");
    case 2: return _7_("Bass clef", "Bass", "", "", "", "", "");
    case 3: return _7_("Alto clef", "Alt", "", "", "", "", "");
    case 4: return _7_("Tenor clef", "Tenor", "", "", "", "", "");
    case 5: return _7_("Soprano clef", "Sopran", "", "", "", "", "");
    case 6: return _7_("Mezzo- soprano", "Mezzo- sopran", "", "", "", "", "");
    case 7: return _7_("Baritone clef", "Bariton", "", "", "", "", "");
    case 8: return _7_("Treble 8va", "Violin 8va", "", "", "", "", "");
    case 9: return _7_("Treble 8vb", "Violin 8vb", "", "", "", "", "");
    case 10: return _7_("Bass +8", "Bass +8", "", "", "", "", "");
    case 11: return _7_("Bass -8", "Bass -8", "", "", "", "", "");
    case 13: return _7_("Drum clef (box)", "Schlagzeug (Kasten)", "", "", "", "", "");
    case 14: return _7_("Drum clef", "Schlagzeug", "", "", "", "", "");
    case 15: return _7_("Tabulature", "Tabulatur", "", "", "", "", "");
    case 17: return _7_("Treble 15mb", "Violin 15mb", "", "", "", "", "");
    default: return "?";
    }
}

DlgClef::DlgClef(int clef, int staffType) : _clef(clef), _staffType(staffType)
{
    _buttonKind = 0;
    SetTitle(_7_("Clef", "Schl\xFCssel", "", "", "", "", ""));
    BuildTemplate();
}

bool DlgClef::OnInitDialog()
{
    const std::vector<int> codes = ClefCodes(_staffType);
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope all(*this);
        SetPagesFrom(0);
        BeginHBox(10, 10);
        BoxScope row(*this);
        for (size_t i = 0; i < codes.size(); ++i) {
            // The pictures of the clefs are not part of the program: the
            // buttons name their clefs.
            if (_staffType == 0 && static_cast<int>(i) >= kCompactClefCount)
                SetPagesFrom(1);
            std::string text = ClefName(codes[i]);
            const size_t blank = text.find(' ');
            if (blank != std::string::npos)
                text[blank] = '\n';
            AddGroupTextButton("clef" + std::to_string(i), text, kClefTextButton, "clef");
            AddSpace(3, 0);
        }
        if (_staffType == 0) {
            SetPageOnly(0);
            AddButton("lay1", ">", {18, 0, 0, 1});
            AddSpace(0, 1000);
            SetPageOnly(1);
            AddButton("lay0", "<", {18, 0, 0, 1});
        }
        SetPagesFrom(0);
    }
    EndLayout(_staffType == 0 ? _layout : 0);
    return ovDialog::OnInitDialog();
}

void DlgClef::DataExchange()
{
    if (_exchangeMode == 1) {
        SetGroupSelection("clef", PositionOfClef(_clef, _staffType));
        return;
    }
    if (_exchangeMode != 2)
        return;
    const int position = GetGroupSelection("clef");
    const std::vector<int> codes = ClefCodes(_staffType);
    if (_staffType == 3)
        _clef = 15;
    else if (position >= 0 && position < static_cast<int>(codes.size()))
        _clef = codes[static_cast<size_t>(position)];
}

bool DlgClef::OnCommand(int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED) {
        if (id == GetId("lay1") || id == GetId("lay0")) {
            _layout = id == GetId("lay1") ? 1 : 0;
            SwitchLayer(_layout);
            return true;
        }
        const int count = static_cast<int>(ClefCodes(_staffType).size());
        for (int i = 0; i < count; ++i)
            if (id == GetId("clef" + std::to_string(i))) {
                // Every click on a clef chooses it.
                SetGroupSelection("clef", i);
                _exchangeMode = 2;
                DataExchange();
                OnOK();
                return true;
            }
    }
    return ovDialog::OnCommand(id, notifyCode);
}
