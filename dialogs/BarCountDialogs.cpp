// BarCountDialogs.cpp: the empty-bar dialogs.
#include "dialogs/BarCountDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"

#include <cstdio>

namespace {

const char* AddBarsTitle()
{
    return _7_("Add empty bars", "Leere Takte hinzuf\xFCgen", "", "", "", "", "");
}

// The row "Number of bars: " with the edit "num" and its spin buttons.
void AddBarCountRow(ovDialog& d)
{
    d.BeginHBox(10, 10);
    BoxScope row(d);
    d.AddStatic("", _7_("Number of bars: ", "Anzahl der Takte: ", "", "", "", "", ""), {});
    d.AddEdit("num", "", {30, 0, 0, 0});
    d.AddSpinButtons("b+", "b-", {15, 0, 11, 0});
    d.AddSpace(0, 1);
}

bool StepBarCount(ovDialog& d, int id)
{
    if (id == d.GetId("b-"))
        StepEditNumber(d, "num", -1, 1);
    else if (id == d.GetId("b+"))
        StepEditNumber(d, "num", 1, 1);
    else
        return false;
    return true;
}

} // namespace

void StepEditNumber(ovDialog& dialog, const std::string& name, int step, int minimum)
{
    int value = Val(GetWindowText(dialog.GetItem(name))) + step;
    if (value < minimum)
        value = minimum;
    SetWindowText(dialog.GetItem(name), std::to_string(value));
}

// -- DlgInsertBars

int DlgInsertBars::_where = 1;

DlgInsertBars::DlgInsertBars(int* count, int* position, int firstBarNumber, int lastBarNumber)
    : _count(count), _position(position), _firstBarNumber(firstBarNumber), _lastBarNumber(lastBarNumber)
{
    Init(AddBarsTitle());
}

bool DlgInsertBars::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope column(*this);
        AddStatic("", _7_("Where?", "Wo?", "", "", "", "", ""), {});
        AddSpace(0, 4);
        {
            BeginHBox(10, 10);
            BoxScope indent(*this);
            AddSpace(20, 0);
            BeginVBox(10, 10);
            BoxScope radios(*this);
            AddRadioButton("wo", _7_("before first bar", "vor dem ersten Takt", "", "", "", "", ""), {}, WS_GROUP);
            AddSpace(0, 2);
            AddRadioButton("", _7_("after last bar", "nach dem letzten Takt", "", "", "", "", ""), {});
            AddSpace(0, 2);
            BeginHBox(10, 10);
            BoxScope numbered(*this);
            AddRadioButton("", _7_("before bar number ", "vor Taktnummer ", "", "", "", "", ""), {});
            AddEdit("ib", "", {40, 0, 0, 0});
            AddSpace(0, 1);
        }
        AddSpace(0, 10);
        AddStatic("", _7_("How many bars?", "Wie viele Takte?", "", "", "", "", ""), {});
        AddSpace(0, 4);
        {
            BeginHBox(10, 10);
            BoxScope indent(*this);
            AddSpace(20, 0);
            AddLabeledEdit("num", _7_("Number of bars ", "Anzahl der Takte ", "", "", "", "", ""), 40, 0);
            AddSpace(0, 1);
        }
        AddSpace(0, 10);
        std::string size = _7_("The piece has currently ", "Das St\xFC" "ck hat zur Zeit ", "", "", "", "", "");
        if (_firstBarNumber == _lastBarNumber)
            size += _7_(" one bar", " einen Takt", "", "", "", "", "");
        else
            size += std::to_string(_lastBarNumber - _firstBarNumber + 1) + _7_(" bars", " Takte", "", "", "", "", "");
        AddStatic("", size, {});
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgInsertBars::DataExchange()
{
    int position = *_position;
    ExchangeRadio("wo", _where, 3);
    ExchangeInt("ib", position);
    ExchangeInt("num", *_count);
    if (_exchangeMode == 1)
        EnableBarNumber();
    if (_exchangeMode != 2)
        return;
    *_position = _where == 0 ? _firstBarNumber : _where == 1 ? -1 : position;
}

void DlgInsertBars::EnableBarNumber()
{
    const int first = GetId("wo");
    EnableWindow(GetItem("ib"), IsDlgButtonChecked(_window.Handle(), first + 2) == BST_CHECKED);
}

bool DlgInsertBars::OnCommand(int id, int notifyCode)
{
    if (GetItem("ib"))
        EnableBarNumber();
    return ovDialog::OnCommand(id, notifyCode);
}

// -- DlgAppendBars

DlgAppendBars::DlgAppendBars()
{
    LoadSpinBitmaps();
    Init(AddBarsTitle());
}

bool DlgAppendBars::OnInitDialog()
{
    BeginLayout();
    AddBarCountRow(*this);
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgAppendBars::DataExchange()
{
    ExchangeInt("num", _count);
}

bool DlgAppendBars::OnCommand(int id, int notifyCode)
{
    StepBarCount(*this, id);
    return ovDialog::OnCommand(id, notifyCode);
}

// -- DlgInsertBars1

DlgInsertBars1::DlgInsertBars1(int staffIndex) : _staffIndex(staffIndex)
{
    LoadSpinBitmaps();
    Init(AddBarsTitle());
}

bool DlgInsertBars1::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope column(*this);
        AddBarCountRow(*this);
        if (_staffIndex >= 0) {
            AddSpace(0, 8);
            BeginHBox(10, 10);
            BoxScope indent(*this);
            AddSpace(20, 0);
            char items[160];
            std::snprintf(items, sizeof items,
                          _7_("in staff no. %d|in all staves", "in Notenzeile Nr. %d|in allen Notenzeilen", "", "", "",
                              "", ""),
                          _staffIndex + 1);
            BeginVBox(10, 10);
            BoxScope radios(*this);
            AddRadioGroup("staff", items, {});
        }
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgInsertBars1::DataExchange()
{
    if (_staffIndex >= 0)
        ExchangeRadio("staff", _staffChoice, 2);
    ExchangeInt("num", _count);
}

bool DlgInsertBars1::OnCommand(int id, int notifyCode)
{
    StepBarCount(*this, id);
    return ovDialog::OnCommand(id, notifyCode);
}
