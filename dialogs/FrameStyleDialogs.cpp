// FrameStyleDialogs.cpp: the box of one text and the frame-style list.
#include "dialogs/FrameStyleDialogs.h"

#include "Lib/Controls.h"
#include "Lib/WinHandles.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/FrameControls.h"
#include "dialogs/Prompts.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"

#include <cstring>

namespace {

// The controls both frame dialogs show: the shapes beside "Shape:", the fill
// and line row indented under them, and the padding.
void AddFrameStyleControls(WindowManager& manager)
{
    {
        manager.BeginHBox(0, 0);
        BoxScope row(manager);
        manager.AddStatic("", _7_("Shape:", "Form:", "", "", "", "", ""), {50, 0, 0, 0});
        AddFrameShapeButtons(manager, kSlotFrameButtons);
    }
    manager.AddSpace(10, 0);
    manager.BeginHBox(0, 0);
    BoxScope row(manager);
    manager.AddSpace(50, 0);
    AddFrameDetails(manager, false);
}

bool IsFrameNameLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

int CheckFrameStyleName(const std::string& name)
{
    if (name.empty())
        return 1;
    if (!IsFrameNameLetter(static_cast<unsigned char>(name[0])))
        return 2;
    for (size_t i = 1; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!IsFrameNameLetter(c) && !(c >= '0' && c <= '9') && c < 0xC0 && !std::strchr("_-+%*#()[]{} .,;:", c))
            return 2;
    }
    return 0;
}

// -------------------------------------------------------------------------

DlgFrameStyle::DlgFrameStyle(TextFrame& frame) : _frame(frame)
{
    _resizable = true;
    Init(_7_("Framestyle", "Rahmenstil", "", "", "", "", ""));
}

bool DlgFrameStyle::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 0);
        BoxScope all(*this);
        AddFrameStyleControls(*this);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgFrameStyle::DataExchange()
{
    ExchangeFrame(*this, _frame, kSlotFrameButtons, _exchangeMode);
}

// -------------------------------------------------------------------------

int& DlgFrameSlots::LastFrameStyleIndex()
{
    static int index = 1;
    return index;
}

DlgFrameSlots::DlgFrameSlots(Doc& doc) : _doc(doc)
{
    if (doc._pTextStyles)
        _list = doc._pTextStyles->_subStyles._frameSlots;
    _resizable = true;
    SetHelpTopic("Dialog Rahmenstile");
    Init(_7_("Framestyles", "Rahmenstile", "", "", "", "", ""));
}

bool DlgFrameSlots::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope all(*this);
        {
            BeginVBox(0, 10);
            BoxScope left(*this);
            AddListBox("stylelist", "", {150, 0, 150, 1}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
            AddSpace(8, 0);
            {
                BeginHBox(0, 0);
                BoxScope row(*this);
                AddButton("copy", _7_("Create copy", "Kopie erzeugen", "", "", "", "", ""), {0, 1, 0, 0});
                AddButton("ren", _7_("Rename style", "Umbenennen", "", "", "", "", ""), {0, 1, 0, 0});
            }
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddButton("del", _7_("Delete style", "Stil l\xF6schen", "", "", "", "", ""), {0, 1, 0, 0});
            AddButton("new", _7_("New", "Neu", "", "", "", "", ""), {0, 1, 0, 0});
        }
        AddSpace(10, 0);
        BeginVBox(10, 0);
        BoxScope right(*this);
        AddStatic("cap", "", {0, 1, 20, 0}, SS_SUNKEN);
        AddSpace(10, 0);
        AddStatic("", _7_("Frame", "Rahmen", "", "", "", "", ""), {});
        AddSpace(3, 0);
        AddFrameStyleControls(*this);
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgFrameSlots::DataExchange()
{
    if (_exchangeMode == 1) {
        FillList();
        if (LastFrameStyleIndex() >= 0 && LastFrameStyleIndex() < static_cast<int>(_list.size()))
            SelectIndex(LastFrameStyleIndex());
        return;
    }
    if (_exchangeMode != 2 || !_doc._pTextStyles)
        return;
    StoreCurrent();
    DocUndoStep(_doc, _7_("Edit Framestyles", "Rahmenstile bearbeiten", "", "", "", "", ""), [this] {
        _doc._pTextStyles->_subStyles._frameSlots = _list;
        DocWalks::RefreshAll(_doc);
    });
}

void DlgFrameSlots::FillList()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("stylelist"));
    list->Clear();
    for (const TextFrameSlot& slot : _list)
        list->AddString(slot.name);
    // Nothing is stored while the lines are refilled: the former line is
    // selected again from its entry.
    const int previous = _current;
    _current = -1;
    if (previous >= 0)
        SelectIndex(std::min(previous, static_cast<int>(_list.size()) - 1), false);
}

void DlgFrameSlots::StoreCurrent()
{
    if (_current < 0 || _current >= static_cast<int>(_list.size()))
        return;
    ExchangeFrame(*this, _list[static_cast<size_t>(_current)].frame, kSlotFrameButtons, 2);
}

void DlgFrameSlots::SelectIndex(int index, bool store)
{
    if (index == _current)
        return;
    if (store)
        StoreCurrent();
    _current = -1;
    if (index < 0 || index >= static_cast<int>(_list.size()))
        return;
    _current = index;
    ExchangeFrame(*this, _list[static_cast<size_t>(index)].frame, kSlotFrameButtons, 1);
    dynamic_cast<ovListBox*>(GetControl("stylelist"))->SetCurSel(index);
    LastFrameStyleIndex() = index;
    SetWindowText(GetItem("cap"), _list[static_cast<size_t>(index)].name);
}

bool DlgFrameSlots::AskName(const std::string& title, std::string& name)
{
    for (;;) {
        if (!PromptString(GetWindow(), title, _7_("Input name:", "Name eingeben:", "", "", "", "", ""), name))
            return false;
        const int check = CheckFrameStyleName(name);
        if (check == 0)
            return true;
        if (check == 1)
            ShowMessage(_7_("No name given, please input one...", "Kein Name angegeben, bitte einen eingeben...", "",
                            "", "", "", ""));
        else
            ShowMessage(_7_("Name contains invalid characters (only letters and digits allowed). Please select again.",
                            "Der Name enth\xE4lt ung\xFCltige Zeichen (nur Buchstaben und Ziffern erlaubt). Bitte "
                            "erneut w\xE4hlen.",
                            "", "", "", "", ""));
    }
}

bool DlgFrameSlots::OnCommand(int id, int notifyCode)
{
    if (id == GetId("stylelist")) {
        if (notifyCode == LBN_SELCHANGE)
            SelectIndex(dynamic_cast<ovListBox*>(GetControl("stylelist"))->GetCurSel());
        return true;
    }
    if (id == GetId("new")) {
        StoreCurrent();
        const int former = _current;
        _current = -1;
        std::string name = "Rahmenstil_" + std::to_string(_list.size());
        if (!AskName(_7_("New framestyle", "Neuer Rahmenstil", "", "", "", "", ""), name)) {
            SelectIndex(former, false);
            return true;
        }
        TextFrameSlot slot;
        slot.name = name;
        slot.frame.frameSlot = static_cast<std::int8_t>(_list.size());
        _list.push_back(slot);
        FillList();
        SelectIndex(static_cast<int>(_list.size()) - 1, false);
        return true;
    }
    if (id == GetId("copy")) {
        if (_current < 0)
            return true;
        StoreCurrent();
        TextFrameSlot slot = _list[static_cast<size_t>(_current)];
        slot.name = _7_("Copy of ", "Kopie von ", "", "", "", "", "") + slot.name;
        slot.frame.frameSlot = static_cast<std::int8_t>(_list.size());
        _list.push_back(slot);
        FillList();
        SelectIndex(static_cast<int>(_list.size()) - 1);
        return true;
    }
    if (id == GetId("ren")) {
        if (_current < 0)
            return true;
        const int index = _current;
        // What was set for the style is kept through its new name.
        StoreCurrent();
        std::string name = _list[static_cast<size_t>(index)].name;
        if (!AskName(_7_("New name", "Neuer Name", "", "", "", "", ""), name))
            return true;
        _list[static_cast<size_t>(index)].name = name;
        _current = -1;
        FillList();
        SelectIndex(index, false);
        return true;
    }
    if (id == GetId("del")) {
        if (_current < 0)
            return true;
        int index = _current;
        _list.erase(_list.begin() + index);
        _current = -1;
        FillList();
        if (index >= static_cast<int>(_list.size()))
            index = static_cast<int>(_list.size()) - 1;
        SelectIndex(index, false);
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// -------------------------------------------------------------------------

bool EditFrameStyles(Doc& doc, ovWindow owner)
{
    if (!doc._pTextStyles)
        return false;
    DlgFrameSlots dialog(doc);
    return dialog.DoModal(owner) == 1;
}

bool EditTextFrame(TextFrame& frame, ovWindow owner)
{
    DlgFrameStyle dialog(frame);
    return dialog.DoModal(owner) == 1;
}
