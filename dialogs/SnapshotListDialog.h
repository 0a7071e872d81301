// SnapshotListDialog.h: the list of the picture files of the document's
// snapshot areas, sortable by page and by file.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <vector>

class Doc;

class DlgSnapTools : public TDialog<DlgSnapTools>
{
public:
    explicit DlgSnapTools(Doc& doc);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The rows as shown: "page: file".
    const std::vector<std::string>& Rows() const { return _rows; }

private:
    struct Entry
    {
        int page = 0;
        std::string file;
    };
    void Fill();

    std::vector<Entry> _entries;
    std::vector<std::string> _rows;
};
