// FrameStyleDialogs.h: the box of one text (shape, fill, frame line,
// padding) and the document's list of named frame styles, edited on a copy
// and handed to the document as one undo step.
#pragma once

#include "Lib/Dialog.h"
#include "text/TextStyleManager.h"

#include <string>
#include <vector>

class Doc;
class TextFrame;

class DlgFrameStyle : public TDialog<DlgFrameStyle>
{
public:
    // Edits `frame` in place on OK.
    explicit DlgFrameStyle(TextFrame& frame);
    bool OnInitDialog() override;
    void DataExchange() override;

private:
    TextFrame& _frame;
};

class DlgFrameSlots : public TDialog<DlgFrameSlots>
{
public:
    explicit DlgFrameSlots(Doc& doc);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    const std::vector<TextFrameSlot>& WorkingList() const { return _list; }
    int CurrentIndex() const { return _current; }
    // The style the next opening starts on (1 at first).
    static int& LastFrameStyleIndex();

private:
    void FillList();
    void SelectIndex(int index, bool store = true);
    void StoreCurrent();
    // Asks for a name until one is acceptable; false when cancelled.
    bool AskName(const std::string& title, std::string& name);

    Doc& _doc;
    std::vector<TextFrameSlot> _list;
    int _current = -1;
};

// The name rules of frame styles: not empty, a letter first, then letters,
// digits or one of "_-+%*#()[]{} .,;:". 0 accepted, 1 missing, 2 bad.
int CheckFrameStyleName(const std::string& name);

// Runs the frame-style list on the document; true after OK.
bool EditFrameStyles(Doc& doc, ovWindow owner);
// Runs the box dialog of one text's frame; true after OK (the caller tells
// the text that it changed).
bool EditTextFrame(TextFrame& frame, ovWindow owner);
