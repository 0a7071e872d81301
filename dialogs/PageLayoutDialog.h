// PageLayoutDialog.h: the page layout of a document: paper size, margins,
// the running header and footer texts with their distances, the pages kept
// free of them and the first page number. OK is one undo step
// "Change page-layout"; Cancel leaves the document as it was.
#pragma once

#include "Lib/Dialog.h"
#include "document/PageLayout.h"

#include <string>

class Doc;

class DlgLayout : public TDialog<DlgLayout>
{
public:
    // `tab` 0 "Format", 1 "Header/Footer", -1 the tab shown when the dialog
    // was last closed in this run.
    DlgLayout(Doc& doc, int tab);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The placeholder that the insert button `button` ("btLHd" ...) puts at
    // the caret: 0 to 5 for "\d" "\t" "\p" "\P" "\f" "\F", -1 for none. The
    // program asks with a popup menu at the button.
    virtual int ChoosePlaceholder(const std::string& button);

    // Opens the text-style dialog on the header (6) or footer (7) style of
    // the document; true after its OK. Installed by the program; without it
    // the two "Font" buttons are disabled.
    using StyleEditor = bool (*)(Doc& doc, int styleIndex);
    static void SetStyleEditor(StyleEditor editor);

    // The texts of the page format as the record holds them ("~" for a blank)
    // and as the fields show them.
    static std::string ShownText(const std::string& stored);
    static std::string StoredText(const std::string& shown);
    // "omit" as typed ("1, 3") into page indexes counted from 0; items that
    // are no page number (no number, 0 or below) are left out.
    static std::vector<int> ParseOmittedPages(const std::string& text);

    static int RememberedTab();

private:
    void Refresh();
    void Spin(const std::string& field, int step);
    void StoreIntoDocument();

    Doc& _doc;
    PageLayout _page;         // the dialog's copy; the document gets it on OK
    int _tab;
    int _printableWidth;
    int _printableHeight;
};
