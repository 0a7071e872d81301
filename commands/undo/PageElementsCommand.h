// PageElementsCommand.h: the step of an edit of the document's page elements and their order alone.
#pragma once

#include "commands/undo/DocCommand.h"

#include <memory>
#include <string>
#include <vector>

class VListElement;

// Constructed before an edit that changes nothing of the document but the elements of its vertical
// list other than pieces (page texts, symbols, shapes, skips, page breaks) and their order: taken
// out, moved between the flow and a page, moved in the list or to other pages. The step keeps a
// copy of each such element and the order of the list, pieces included, before the edit and after
// it (TakeAfter); its Undo and Redo build the list again from them and lay out the pages alone
// (LayOutPagesAlone): no bar stands otherwise.
class PageElementsCommand : public DocCommand
{
public:
    PageElementsCommand(Doc* doc, const char* caption);
    ~PageElementsCommand() override;

    // Whether every element could be copied; otherwise the step cannot put them back.
    bool Possible() const { return _possible; }
    void TakeAfter();
    bool Changed() const;

    bool Execute() override { return true; }
    bool Undo() override { return Put(_before); }
    bool Redo() override { return Put(_after); }
    const char* GetName() const override { return _caption.c_str(); }
    int GetSize() const override { return static_cast<int>(64 * (_before.size() + _after.size())); }

private:
    // One place of the list: a piece by its index, or a copy of an element.
    struct Slot
    {
        int piece = -1;
        std::unique_ptr<VListElement> copy;
        std::string bytes;   // the copy's record, to tell whether the edit changed it
    };
    std::vector<Slot> Take();
    bool Put(const std::vector<Slot>& list);

    std::vector<Slot> _before, _after;
    bool _possible = true;
    std::string _caption;
};

// The systems of every piece put on the pages again and the pages laid out, no bar: what an edit of
// the page elements alone leaves to lay out (a page text fixed on a page takes room from the systems
// there, an element in the flow moves the pieces after it down the pages). Where a layout waits
// anyway, the whole document is laid out.
void LayOutPagesAlone(Doc& doc);
