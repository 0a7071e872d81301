// TextPopups.h: the right-click menus of the texts in the score: staff, system
// and note texts (delete, change to a heading, style, chord symbol) and the
// automatic note-name texts.
#pragma once

#include "text/TextStyleRef.h"
#include "tools/PropertyPopups.h"

#include <memory>
#include <vector>

class Piece;
class TextObject;

// The "Action" entry the text menus share (only with the extended functions).
class TextChangerBase
{
public:
    // Adds the entry when the extended functions are on.
    void AddActionItem(PopupMenuBuilder& menu);
    // The entry texts by code: 1 "Delete text", 8 "Setup textstyle...",
    // 50 "Properties...", 74 "Align vertical"; anything else "??".
    static const char* EntryText(int code);

protected:
    int _actionItem = -1;
};

// The menu of a staff text, a system text or a note text.
class TTextChanger : public TPopup, public TextChangerBase
{
public:
    TTextChanger(Doc* doc, Piece* piece, TextObject* text, std::unique_ptr<IExecutor> remover);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    bool ChangeType(int kind, ToolResult& result);
    bool ToChord(ToolResult& result);

    Piece* _piece;
    TextObject* _text;
    int _delete = -1, _firstType = -1, _setupStyle = -1, _metronome = -1, _toBarText = -1, _toChord = -1;
    int _properties = -1, _align = -1;
    std::vector<std::pair<int, TextStyleRef>> _styles;   // item number, style
};

// The menu of a note-name text.
class TNoteNamePopup : public TPopup, public TextChangerBase
{
public:
    TNoteNamePopup(Doc* doc, Piece* piece, TextObject* text, std::unique_ptr<IExecutor> remover);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    Piece* _piece;
    TextObject* _text;
    int _delete = -1, _align = -1, _setupStyle = -1, _properties = -1;
};
