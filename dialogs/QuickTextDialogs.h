// QuickTextDialogs.h: the list of quick texts (ready-made texts with their
// style, kept in "quicktext.lua"); one entry is edited by the window
// library's entry editor (Lib/widgets/DlgAddEntry).
#pragma once

#include "Lib/Dialog.h"
#include "text/QuickTexts.h"

#include <memory>
#include <string>

class Doc;
class TextStyleManager;
class WinSubController;

class DlgQuickText : public TDialog<DlgQuickText>
{
public:
    // Edits `texts` (the caller's); OK saves them to their file.
    DlgQuickText(Doc& doc, QuickTexts& texts);
    ~DlgQuickText() override;
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The rows as shown.
    const std::vector<std::string>& Rows() const { return _rows; }

private:
    void Fill(int select);
    void RefreshButtons();
    int Selected() const;
    void Edit(int index);
    // Takes an edited or new entry when its text is not empty; selects it.
    void Take(const QuickTextEntry& entry, int replacing);

    Doc& _doc;
    QuickTexts& _texts;
    std::vector<std::string> _rows;
    // Draws each row in its entry's text style.
    std::unique_ptr<WinSubController> _rowDrawer;
};

// The height in pixels of a quick-text row drawn in the style of `slot`
// (-1: the list's own font): the style's font at the screen's size, kept
// between 18 and 48 pixels.
int QuickTextRowHeight(const TextStyleManager* styles, int slot);

// "Dlg_QuickText": the user's quick texts with the document's styles; says
// so instead when the list is empty. True after OK.
bool EditQuickTexts(Doc& doc, ovWindow owner);
