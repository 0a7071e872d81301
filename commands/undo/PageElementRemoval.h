// PageElementRemoval.h: the step of an element placed free on its page taken out of the document.
#pragma once

#include "commands/undo/DocCommand.h"

#include <memory>
#include <string>

class VListElement;

// An element of the document's vertical list placed free on its page (fixed or attached: it takes
// no room in the flow of the page's elements) taken out of the list. The step holds the element
// while it is out; its Execute and Redo take it out at its place in the list, its Undo puts it back
// there, and each lays out the pages alone: no piece stands otherwise without it.
class PageElementRemoval : public DocCommand
{
public:
    PageElementRemoval(VListElement* element, const char* caption);
    ~PageElementRemoval() override;

    // Whether the element can be taken out so: it is listed, free, and not a piece.
    bool Possible() const { return _index >= 0; }
    bool Execute() override { return TakeOut(); }
    bool Undo() override;
    bool Redo() override { return TakeOut(); }
    const char* GetName() const override { return _caption.c_str(); }
    int GetSize() const override { return 64; }

private:
    bool TakeOut();
    // The pages laid out again, or the whole document where a layout waits anyway.
    void LayOutPages() const;

    int _index = -1;
    int _kind = -1;
    std::unique_ptr<VListElement> _held;   // the element while it is out of the list
    std::string _caption;
};
