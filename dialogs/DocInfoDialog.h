// DocInfoDialog.h: the document's descriptive texts (editor, title,
// keywords, comments), its statistics, dates and versions, and for
// developers its script. Edited texts are one undo step.
#pragma once

#include "Lib/Dialog.h"

#include <string>

class Doc;

class DlgDocInfo : public TDialog<DlgDocInfo>
{
public:
    explicit DlgDocInfo(Doc* doc);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // A statistics triple as the dialog shows it.
    static std::string StatisticText(int minimum, int maximum, int total);
    // Every text of the document as lines of a Lua table, as "Collect Text"
    // inserts them into the script ("" when they cannot be written).
    static std::string CollectedTexts(Doc& doc);

private:
    void InsertSnippet();
    void InsertCollectedTexts();

    Doc* _pDoc;
    bool _initialised = false;
    bool _changed = false;
    bool _showScript = false;
    // The developer button ">>>" that inserts the snapshot switches.
    bool _showSnippets = false;
    // The title offered when the document has none: the first piece's.
    std::string _offeredTitle;
};
