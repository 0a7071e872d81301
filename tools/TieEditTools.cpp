// TieEditTools.cpp: the tie popup and remover.
#include "tools/TieEditTools.h"

#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupMenus.h"
#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "notation/TieGroup.h"
#include "tools/BaseTool.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"
#include "voices/Voice.h"

#include <memory>

namespace {

constexpr int kTieMenuFlags = 0x142;

const char* DeleteTieCaption()
{
    return _7_("Delete tie", "Haltebogen l\xF6schen", "", "", "", "", "");
}

const char* DeleteSingleTieCaption()
{
    return _7_("Delete single tie", "Einzelnen Haltebogen l\xF6schen", "Afzonderlijke verb.bogen wissen",
               "Slet enkelt bindebue", "Radera enkla bindeb\xE5gar", "", "Vymazat jednotliv\xE9 ligatury");
}

void TieChanged(ToolResult& result)
{
    result.updateLevel = 2;
    result.redraw = true;
    result.handled = true;
}

// Takes one tie out of its group; the voice drops a group left without ties.
void RemoveOneTie(TieGroup& group, int tie)
{
    Voice* voice = group.GetVoice();
    group.RemoveTie(tie);
    if (voice)
        voice->RefreshTieGroup(&group);
}

} // namespace

// -- TTiePopup

TTiePopup::TTiePopup(Doc* doc, TieGroup* group, int tie) : Tool(doc), _group(group), _tie(tie)
{
    _directHit = 1;
}

void TTiePopup::BuildMenu(PopupMenuBuilder& menu)
{
    _deleteAll = _deleteOne = -1;
    if (_group->_ties.size() <= 1) {
        _deleteAll = menu.Add(_7_("delete", "l\xF6schen", "", "", "", "", ""));
        return;
    }
    _deleteOne = menu.Add(_7_("delete one", "einen l\xF6schen", "", "", "", "", ""));
    _deleteAll = menu.Add(_7_("delete all", "alle l\xF6schen", "", "", "", "", ""));
}

bool TTiePopup::Act(int choice, ToolResult& result)
{
    Voice* voice = _group->GetVoice();
    if (choice < 1 || !voice)
        return false;
    if (choice == _deleteAll) {
        CommandHolder step;
        step.BeginVoiceWrap(voice, DeleteTieCaption());
        voice->DeleteTieGroup(_group);
        TieChanged(result);
        return true;
    }
    if (choice == _deleteOne) {
        CommandHolder step;
        step.BeginVoiceWrap(voice, DeleteSingleTieCaption());
        RemoveOneTie(*_group, _tie);
        TieChanged(result);
        return true;
    }
    return false;
}

void TTiePopup::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    PopupMenuBuilder menu;
    BuildMenu(menu);
    Act(ShowPopupMenu(_pHost ? _pHost->ToolWindow() : nullptr, menu, kTieMenuFlags), result);
    result.redraw = true;
    result.handled = true;
    result.SetPop();
}

// -- TTieRemover

TTieRemover::TTieRemover(Doc* doc, TieGroup* group) : Tool(doc), _group(group)
{
    _directHit = 1;
}

void TTieRemover::Execute()
{
    if (Voice* voice = _group->GetVoice())
        voice->DeleteTieGroup(_group);
}

void TTieRemover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    Voice* voice = _group->GetVoice();
    if (!voice)
        return;
    {
        CommandHolder step;
        step.BeginVoiceWrap(voice, DeleteTieCaption());
        Execute();
    }
    result.SetPush(this);
    TieChanged(result);
}

// -- registration

void RegisterTieEditTools(ToolFactory& factory)
{
    factory.Register(SymbolToolRequest::kTiePopup, [](const SymbolToolRequest& r, ToolContext& c) -> Tool* {
        auto* group = dynamic_cast<TieGroup*>(r.holder);
        return group ? new TTiePopup(c.doc, group, r.index) : nullptr;
    });
    factory.Register(SymbolToolRequest::kTieRemover, [](const SymbolToolRequest& r, ToolContext& c) -> Tool* {
        auto* group = dynamic_cast<TieGroup*>(r.holder);
        return group ? new TTieRemover(c.doc, group) : nullptr;
    });
    // A tie of a chord's several ties goes at once: the tool left swallows
    // the click and carries the step.
    factory.Register(SymbolToolRequest::kNullTool, [](const SymbolToolRequest& r, ToolContext& c) -> Tool* {
        auto* tool = new TNullTool(true, false);
        auto* group = dynamic_cast<TieGroup*>(r.holder);
        Voice* voice = group ? group->GetVoice() : nullptr;
        if (voice && r.undoCaption) {
            auto step = std::make_unique<CommandHolder>();
            step->BeginVoiceWrap(voice, r.undoCaption);
            RemoveOneTie(*group, r.index);
            tool->TakeCommand(step);
            tool->SetDoc(c.doc);
        }
        return tool;
    });
}
