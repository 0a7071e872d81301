// DocPage.h: one page of the document as the vertical layout leaves it: the
// frames placed on it in drawing order, the running texts (headers and footers)
// first, and the map in which the objects drawn on it note where they were drawn.
// The layout library makes the pages, their running texts and draws them
// (layout/pages/DocPageLayout.h); the document keeps and asks them.
#pragma once

#include "layout/xdc/XDC.h"

#include <functional>
#include <memory>
#include <vector>

class Doc;
class IShapeBase;
class VListElement;
class VText;

class DocPage
{
public:
    // The kinds of running text; every other frame is kind 0.
    enum Kind : int {
        kFrame = 0,
        kHeaderLeft = 1, kHeaderCentre = 2, kHeaderRight = 3,
        kFooterLeft = 4, kFooterCentre = 5, kFooterRight = 6,
    };

    struct Entry
    {
        IShapeBase* frame = nullptr;
        int kind = kFrame;
        // The vertical-list element that placed the frame (null for running texts),
        // so that an element leaving the list can take its frames off the page.
        const VListElement* element = nullptr;
    };

    DocPage(Doc* doc, int index, int number);
    ~DocPage();
    DocPage(const DocPage&) = delete;
    DocPage& operator=(const DocPage&) = delete;

    // A running text the page owns, with its kind (1 .. 6).
    struct RunningText
    {
        std::unique_ptr<VText> text;
        int kind = kFrame;
    };

    // The page's running texts become `texts`, in their order at the front of the list,
    // in place of the ones it had.
    void SetRunningTexts(std::vector<RunningText> texts);
    // The element's placed object with the kind; nothing when the element has none.
    void AddFrame(VListElement& element, int kind = kFrame);
    void Append(IShapeBase* frame, const VListElement* element = nullptr);
    // Directly behind the running texts, before every frame placed so far.
    void InsertFront(IShapeBase* frame, const VListElement* element = nullptr);
    // Takes every frame of the element off the page; returns how many went.
    int Remove(const VListElement* element);

    // Asks the frames behind the running texts in list order; the first that
    // answers is returned. With `runningTextsToo`, the running texts are asked
    // after them (a right click can reach a header or footer).
    IShapeBase* FindFrame(const std::function<bool(IShapeBase&)>& answers, bool runningTextsToo = false) const;
    // The kind of the entry holding the frame, -1 when it is not on the page.
    int KindOf(const IShapeBase* frame) const;

    int GetIndex() const { return _index; }
    int GetNumber() const { return _number; }
    int NumRunningTexts() const { return _runningTextCount; }
    int NumEntries() const { return static_cast<int>(_entries.size()); }
    const Entry& GetEntry(int i) const { return _entries.at(static_cast<size_t>(i)); }
    const std::vector<Entry>& GetEntries() const { return _entries; }
    // The running text of a kind (1 .. 6), null when the page has none.
    VText* GetRunningText(int kind) const;
    DrawnObjectMap& GetDrawnObjects() { return _drawn; }
    const DrawnObjectMap& GetDrawnObjects() const { return _drawn; }
    Doc* GetDoc() const { return _pDoc; }

private:
    Doc* _pDoc = nullptr;
    int _index = 0;
    int _number = 1;
    int _runningTextCount = 0;
    std::vector<Entry> _entries;
    std::vector<std::unique_ptr<VText>> _runningTexts;
    DrawnObjectMap _drawn;
};
