// DocObserver.h: how a view learns of a document's changes, apart from the document
// itself so that a window's header need not include the whole document.
#pragma once

// Views learn of changes only through this interface.
class DocObserver
{
public:
    virtual ~DocObserver() = default;
    virtual void OnLayoutChanged() {}
    virtual void OnDocChanged() {}
};
