// VTextRemover.h: removes a page text that editing left empty from its
// document's vertical list.
#pragma once

class VText;

class VTextRemover
{
public:
    explicit VTextRemover(VText* text) : _pText(text) {}
    // The text's element is deleted (the text with it) and the document lays
    // its pages out again; a text that is no longer in the list is left alone.
    void Execute();

private:
    VText* _pText;   // not owned; deleted by Execute
};
