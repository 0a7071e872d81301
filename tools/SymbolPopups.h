// SymbolPopups.h: the context menus of a music symbol, a fret number and a
// tuplet bracket. The symbol and fret-number popups own the remover of their
// delete entry and record their change in the step their creator gave them;
// the tuplet popup makes a step of the voice for each change.
#pragma once

#include "tools/PropertyPopups.h"

#include <functional>

class FretNumeral;
class MusicSymbol;
class ToolFactory;
class Tuplet;
class VListElement;

class TSymbolPopup : public TPopup
{
public:
    // `changed` is told when the symbol changed; `pageElement` is the element
    // of the vertical list that holds a symbol placed there, fixed on a page or
    // in the flow between the pieces (else null).
    TSymbolPopup(Doc* doc, MusicSymbol* symbol, std::unique_ptr<IExecutor> deleteExecutor,
                 std::function<void()> changed, VListElement* pageElement = nullptr);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    // Asks for the symbol to put in place of this one; false, with the pending step discarded,
    // when none is chosen.
    bool AskOtherSymbol(int& glyph, int& size);
    void SetOtherSymbol(int glyph, int size);
    // Makes the symbol small or normal (entry `choice`), or the one chosen (`glyph`, `size`).
    void Change(int choice, int glyph, int size);
    void ChooseOtherSymbol();
    // Whether the symbol stands free on its page and the document waits for no layout: what the
    // menu does to it then reaches no bar, and only the pages are laid out again.
    bool ReachesPagesAlone() const;
    // Carries out entry `choice` (delete, size, another symbol) of a symbol standing in the flow of
    // the vertical list or attached at its place: its height moves what follows it down the pages
    // and no bar, so it is a step over the page elements that lays out the pages alone.
    void ActInTheFlow(int choice, ToolResult& result);

    MusicSymbol* _symbol;
    std::function<void()> _changed;
    // The element holding the symbol, wherever the vertical list places it, and the same element
    // where it is fixed on a page (else null).
    VListElement* _element;
    VListElement* _pageElement;
    PageStepEntries _pageSteps;
    int _delete = -1, _cue = -1, _normal = -1, _choose = -1;
};

class TFretNumberPopup : public TPopup
{
public:
    TFretNumberPopup(Doc* doc, FretNumeral* fret, std::unique_ptr<IExecutor> deleteExecutor,
                     std::function<void()> changed);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    static constexpr int kHighestFret = 23;

private:
    FretNumeral* _fret;
    std::function<void()> _changed;
    int _delete = -1, _firstNumber = -1, _capo = -1, _properties = -1;
};

class TTupletPopup : public TPopup
{
public:
    TTupletPopup(Doc* doc, Tuplet* tuplet);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    Tuplet* _tuplet;
    int _discard = -1, _above = -1, _below = -1, _bracket = -1, _properties = -1;
};

// The popups of a music symbol or fret number held by an event, a staff bar
// or a page element (its remover's answer), with the holder's undo step;
// null for other answers.
Tool* CreateSymbolPopup(const struct SymbolToolRequest& answer, Doc* doc);

void RegisterSymbolPopupTools(ToolFactory& factory);
