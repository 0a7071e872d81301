// TitleTextPopups.h: the right-click menus of a piece's heading texts (title,
// subtitle, composer, lyricist, copyright) and of the text paragraphs of the
// document's page list.
#pragma once

#include <functional>

#include "text/TextStyleRef.h"
#include "tools/PropertyPopups.h"
#include "tools/TextPopups.h"

#include <utility>
#include <vector>

class Piece;
class PieceText;
struct TextToolRequest;
struct ToolContext;
class VText;

// The menu of a heading text. With the quick-delete rule met it deletes the
// text at once, without a menu.
class TPieceTextChanger : public TPopup
{
public:
    TPieceTextChanger(Doc* doc, Piece* piece, PieceText* text);

    void SetDirectDelete(bool on) { _directDelete = on; }
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    // A step over the piece's heading texts alone, which lays out the pages and no bar.
    void StartHeaderStep(const char* caption);
    void StartDocStep(const char* caption);
    // Whether the paragraph is placed free on its page (not in the flow of the page's elements),
    // with nothing waiting for the layout.
    bool IsFree() const;
    void DeleteTitleText();
    bool ChangeType(int kind, ToolResult& result);
    bool ToFreeText(ToolResult& result);
    bool SetPosition(int align, ToolResult& result);
    int Slot() const;

    Piece* _piece;
    PieceText* _text;
    bool _directDelete = false;
    int _delete = -1, _firstPosition = -1, _firstType = -1, _freeText = -1, _edit = -1, _setupStyle = -1;
    int _fullWidth = -1, _autoWidth = -1;
};

// The menu of a text paragraph of the page list.
class CommandHolder;

class TVTextPopup : public TPopup, public TextChangerBase
{
public:
    TVTextPopup(Doc* doc, VText* text);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    // Moves every text and object fixed on a page from page `fromPage` on by
    // `pages`; refused (false, nothing moved) when one would go before the first page.
    static bool MovePageObjects(Doc& doc, int fromPage, int pages);
    // Runs `edit`, which changes nothing but the document's page elements and their order, as a step
    // over those alone, and lays out the pages, no bar; false where the edit changed nothing. Where
    // the elements cannot be kept so, the step keeps the document and the whole of it is laid out.
    static bool PageElementsStep(Doc& doc, const char* caption, const std::function<bool()>& edit,
                                 ToolResult& result);

private:
    void StartDocStep(const char* caption);
    // Whether the paragraph is placed free on its page (not in the flow of the page's elements),
    // with nothing waiting for the layout.
    bool IsFree() const;
    // Begins the step of an edit of the paragraph alone: over that element where it is placed free
    // on its page (true), else over its record.
    bool BeginParagraphStep(CommandHolder& step, const char* caption);
    bool DeleteParagraph(ToolResult& result);
    bool MovePages(ToolResult& result);

    VText* _text;
    PageStepEntries _pageSteps;
    int _delete = -1, _movePages = -1, _firstOrder = -1, _setupStyle = -1;
    int _flowAnchor = -1, _pageAnchor = -1, _fixedWidth = -1, _autoWidth = -1, _fromBottom = -1;
    std::vector<std::pair<int, TextStyleRef>> _styles;
};

// The menu a right click on a heading text or a paragraph asks for; null
// for any other text.
Tool* CreateTitleTextPopup(const TextToolRequest& request, ToolContext& context);
