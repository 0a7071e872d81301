// ViewDialogs.h: the look of the page view (paper and window colours, the
// program's settings) and the document's placing grids (the staff grid and
// the page grid). The grid dialog changes the document; its command makes
// one undo step "Setup grid" of OK.
#pragma once

#include "Lib/Dialog.h"

class Doc;

class DlgBookView : public TDialog<DlgBookView>
{
public:
    DlgBookView();
    bool OnInitDialog() override;
    void DataExchange() override;
};

class DlgGrid : public TDialog<DlgGrid>
{
public:
    explicit DlgGrid(Doc& doc);
    bool OnInitDialog() override;
    void DataExchange() override;

private:
    Doc& _doc;
};

// The voice colours: a dialog of only its OK and Cancel row; it changes nothing.
class DlgVoiceColor : public TDialog<DlgVoiceColor>
{
public:
    DlgVoiceColor();
    bool OnInitDialog() override;
};

// The grid command: the dialog on the document's grids as one undo step
// "Setup grid" after OK; Cancel leaves no step. Returns DoModal's result.
int RunGridDialog(Doc& doc);
// The page-view command: the dialog over the program's settings; true after
// OK (the caller arranges and repaints its pages).
bool RunBookViewDialog();
