// TextPopups.h: the right-click menus of the texts in the score: staff, system
// and note texts (delete, change to a heading, style, chord symbol) and the
// automatic note-name texts.
#pragma once

#include "Lib/ovWindow.h"
#include "text/TextStyleRef.h"
#include "tools/PropertyPopups.h"

#include <memory>
#include <string>
#include <vector>

class Piece;
class TextObject;
class TextStyleManager;

// Puts `markup` into the piece's heading text of `kind` (0 title .. 4
// copyright): an empty or missing heading takes it, a filled one is asked
// about and gets it on a new line. False when the user declines.
bool PutTextIntoHeader(Piece& piece, int kind, const std::string& markup);
// The text's whole markup.
std::string TextMarkupOf(const TextObject& text);
// The "Change textstyle" submenu: every style in display order, `current`
// marked; the item numbers and their styles go to `entries`.
void AddTextStyleEntries(PopupMenuBuilder& menu, const TextStyleManager& styles, const TextStyleRef& current,
                         std::vector<std::pair<int, TextStyleRef>>& entries);

// The "Action" entry the text menus share (only with the extended functions).
class TextChangerBase
{
public:
    // Adds the entry when the extended functions are on.
    void AddActionItem(PopupMenuBuilder& menu);
    // The entry texts by code: 1 "Delete text", 8 "Setup textstyle...",
    // 50 "Properties...", 74 "Align vertical"; anything else "??".
    static const char* EntryText(int code);
    // The command list on the text's action; after OK a chosen command
    // becomes the action, an empty one removes it. True when it changed.
    static bool EditAction(ovWindow owner, TextObject& text);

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
    bool ToBarText(ToolResult& result);
    bool EditProperties(ToolResult& result);
    bool AlignVertical(ToolResult& result);
    void AddFrameEntries(PopupMenuBuilder& menu);
    bool FrameAction(int choice, ToolResult& result);
    // The popup's pending step begun again over the whole piece, for an entry that reaches beyond
    // the text's owner.
    void HoldPieceStep(const char* caption);
    ovWindow HostWindow() const;

    Piece* _piece;
    TextObject* _text;
    int _delete = -1, _firstType = -1, _setupStyle = -1, _metronome = -1, _toBarText = -1, _toChord = -1;
    int _properties = -1, _align = -1;
    int _frameEdit = -1, _frameStyles = -1, _frameNone = -1, _firstFrameSlot = -1, _frameSlotCount = 0;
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
