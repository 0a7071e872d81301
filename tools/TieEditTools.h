// TieEditTools.h: what a right click on a tie offers: its menu (delete the
// tie, one tie of a chord, or all of them) and its remover; and the step of a
// single tie that the tie group removed at once.
#pragma once

#include "tools/Tool.h"

class PopupMenuBuilder;
class TieGroup;
class ToolFactory;

class TTiePopup : public Tool
{
public:
    TTiePopup(Doc* doc, TieGroup* group, int tie);

    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result = ToolResult::MakePush(this); }
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void BuildMenu(PopupMenuBuilder& menu);
    bool Act(int choice, ToolResult& result);

private:
    TieGroup* _group;
    int _tie;
    int _deleteAll = -1, _deleteOne = -1;
};

// Removes a whole tie group on the right press.
class TTieRemover : public Tool, public IExecutor
{
public:
    TTieRemover(Doc* doc, TieGroup* group);

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }
    void Execute() override;

private:
    TieGroup* _group;
};

void RegisterTieEditTools(ToolFactory& factory);
