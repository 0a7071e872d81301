// ChoiceDialogs.cpp: the go-to dialog and the one-question radio dialog.
#include "dialogs/ChoiceDialogs.h"

#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"

#include <algorithm>
#include <cstdlib>

bool ExtendedFunctionsOn()
{
    const char* value = std::getenv("TAVRIN_EXTENDED_FUNCTIONS");
    return value && std::atoi(value) != 0;
}

// -- DlgGoTo

DlgGoTo::DlgGoTo(GoToTarget* target) : _target(target)
{
    _resizable = true;
    Init(_7_("Go to...", "Gehe zu...", "", "", "", "", ""));
}

bool DlgGoTo::OnInitDialog()
{
    _kinds.clear();
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope columns(*this);
        {
            BeginVBox(10, 10);
            BoxScope left(*this);
            const auto add = [this](const char* text, int kind) {
                if (!_kinds.empty())
                    AddSpace(0, 3);
                AddGroupRadio("grp", text, {});
                _kinds.push_back(kind);
            };
            add(_7_("&Bar", "&Takt", "", "", "", "", ""), 0);
            add(_7_("&Page", "&Seite", "", "", "", "", ""), 1);
            add(_7_("&Rehearsalmark", "&Studierzeichen", "", "", "", "", ""), 2);
            if (ExtendedFunctionsOn())
                add(_7_("&Error", "&Fehler", "", "", "", "", ""), 3);
            add(_7_("Pie&ce", "St\xFC&" "ck", "", "", "", "", ""), 4);
        }
        AddSpace(10, 0);
        {
            BeginVBox(10, 10);
            BoxScope right(*this);
            AddEdit("num", "", {36, 0, 0, 0});
            AddSpace(0, 1);
        }
    }
    EndLayout(0);
    SetFocusControl("num");
    return ovDialog::OnInitDialog();
}

void DlgGoTo::DataExchange()
{
    if (_exchangeMode == 1) {
        const auto at = std::find(_kinds.begin(), _kinds.end(), _target->kind);
        SetGroupSelection("grp", at == _kinds.end() ? -1 : static_cast<int>(at - _kinds.begin()));
    }
    ExchangeInt("num", _target->number);
    if (_exchangeMode == 2) {
        const int button = GetGroupSelection("grp");
        if (button >= 0 && button < static_cast<int>(_kinds.size()))
            _target->kind = _kinds[static_cast<size_t>(button)];
    }
}

// -- DlgGenericRadio

DlgGenericRadio::DlgGenericRadio(int* index, const std::string& title, const std::string& choices,
                                 const std::string& intro)
    : _index(index), _choices(choices), _intro(intro)
{
    _count = 1 + static_cast<int>(std::count(choices.begin(), choices.end(), '|'));
    _resizable = true;
    Init(title);
}

bool DlgGenericRadio::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope column(*this);
        if (!_intro.empty())
            AddStatic("", _intro, {});
        AddSpace(0, 10);
        AddRadioGroup("value", _choices, {});
    }
    EndLayout(0);
    return ovDialog::OnInitDialog();
}

void DlgGenericRadio::DataExchange()
{
    ExchangeRadio("value", *_index, _count);
}
