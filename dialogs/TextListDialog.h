// TextListDialog.h: every text of the document with where it stands and its
// style: filtered, sorted, shown in the score, restyled or deleted together.
#pragma once

#include "Lib/Dialog.h"
#include "Lib/widgets/DlgAddEntry.h"
#include "text/TextVisitor.h"

#include <functional>
#include <string>
#include <vector>

class Doc;
class TextObject;

class DlgTextTools : public TDialog<DlgTextTools>
{
public:
    // Scrolls the score window to a bar of a staff of the active piece.
    using BarShower = std::function<void(int bar, int staff)>;

    DlgTextTools(Doc& doc, BarShower showBar);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The filter, kept between openings for the program run.
    static std::string& Filter();
    const std::vector<std::string>& Rows() const { return _rows; }
    // Whether a text was deleted or restyled.
    bool Changed() const { return _changed; }
    // Shows the style menu of "Style" (tests answer it here).
    StyleMenuShower showStyleMenu;

private:
    struct Entry
    {
        TextObject* text = nullptr;
        DocumentLocation where;
    };
    void Fill();
    void RefreshSelection();
    std::vector<int> SelectedEntries() const;
    bool Remove(const Entry& entry);
    void ShowRow(int row);
    void DeleteSelected();
    void ChangeStyle();

    Doc& _doc;
    BarShower _showBar;
    std::vector<Entry> _entries;
    std::vector<int> _shown;          // entry index of each row
    std::vector<std::string> _rows;
    bool _changed = false;
};
