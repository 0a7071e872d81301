// WedgeSlurDialogs.cpp: the wedge and slur dialogs.
#include "dialogs/WedgeSlurDialogs.h"

#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/MasterStaff.h"
#include "notation/Crescendo.h"
#include "notation/Slur.h"

#include <cmath>

namespace {

constexpr double kDefaultSpaceUnit = 1.75;

int RoundWedgeWidth(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

// -- DlgCrescendo

DlgCrescendo::DlgCrescendo(Crescendo* wedge) : _wedge(wedge)
{
    _resizable = true;
    Init(_7_("Wedge", "Gabel", "", "", "", "", ""));
}

double DlgCrescendo::SpaceFactor() const
{
    const MasterStaff* staff = _wedge->GetMasterStaff();
    return staff && staff->_unit > 0 ? staff->_unit : kDefaultSpaceUnit;
}

bool DlgCrescendo::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope column(*this);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddLabeledEditWithUnit("w", _7_("Opening width: ", "\xD6" "ffnungsweite: ", "", "", "", "", ""),
                                   _7_(" 1/100th space", " 1/100 Zwischenraum", "", "", "", "", ""), 30, 1);
        }
        AddSpace(0, 10);
        AddCheckbox("open", _7_("Open cusp", "Offene Spitze", "", "", "", "", ""), {});
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgCrescendo::DataExchange()
{
    Crescendo& wedge = *_wedge;
    const double factor = SpaceFactor();
    int width = RoundWedgeWidth(wedge._opening / factor);
    int open = (wedge._flags & Crescendo::kOpenTip) ? 1 : 0;
    if (_exchangeMode == 1)
        _loadedWidth = width;
    ExchangeInt("w", width);
    ExchangeCheck("open", open);
    if (_exchangeMode != 2)
        return;
    const bool wasOpen = (wedge._flags & Crescendo::kOpenTip) != 0;
    if (width == _loadedWidth && (open != 0) == wasOpen)
        return;
    CommandHolder holder;
    if (Voice* voice = wedge.GetVoice())
        holder.BeginVoiceWrap(voice, _7_("Change wedge", "Gabel \xE4ndern", "", "", "", "", ""));
    wedge._opening = static_cast<std::int16_t>(RoundWedgeWidth(width * factor));
    if (open)
        wedge._flags |= Crescendo::kOpenTip;
    else
        wedge._flags &= static_cast<std::uint8_t>(~Crescendo::kOpenTip);
    if (holder.IsPending())
        holder.Finish();
}

// -- DlgSlur

DlgSlur::DlgSlur(Slur* slur) : _slur(slur)
{
    _resizable = true;
    Init(_7_("Slur", "Bogen", "", "", "", "", ""));
}

bool DlgSlur::OnInitDialog()
{
    BeginLayout();
    AddRadioGroup("dot", _7_("normal|dotted|dashed", "normal|gepunktet|gestrichelt", "", "", "", "", ""), {});
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgSlur::DataExchange()
{
    std::int8_t style = static_cast<std::int8_t>(_slur->_style);
    if (_exchangeMode == 1)
        _loadedStyle = style;
    ExchangeRadioByte("dot", style, 3);
    if (_exchangeMode != 2 || style == _loadedStyle)
        return;
    CommandHolder holder;
    if (Voice* voice = _slur->GetVoice())
        holder.BeginVoiceWrap(voice, _7_("Edit slur", "Bogen bearbeiten", "", "", "", "", ""));
    _slur->_style = static_cast<std::uint8_t>(style);
    if (holder.IsPending())
        holder.Finish();
}
