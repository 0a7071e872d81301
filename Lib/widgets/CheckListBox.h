// CheckListBox.h: the check list of the quick-text dialog: one row per quick
// text, a check mark for whether the text takes part in the letter cycling,
// rows 18 pixels high with the text from x = 25. A click left of the text
// toggles the mark without selecting the row; Space toggles the selected
// row; a double click tells the owner; the right button offers deleting and
// editing the entry under the mouse.
#pragma once

#include "text/QuickTexts.h"

#include <QListWidget>

#include <functional>
#include <vector>

class CheckListBox : public QListWidget
{
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kTextX = 25;

    // The entries and the document's styles are not owned; the list shows
    // the entries until Refill.
    CheckListBox(QWidget* parent, std::vector<QuickTextEntry>* entries, TextStyleManager* styles = nullptr);

    void Refill();
    int RowFromPoint(int y) const;
    int RowCount() const { return _rowCount; }
    int DoubleClickedRow() const { return _doubleClicked; }
    bool IsChecked(int row) const;

    // The double click's message to the owner (WM_USER+1).
    std::function<void()> onDoubleClick;
    // Edits a copy of the entry; true when the user confirmed. The list takes
    // the copy's values when its text is not empty. By default the entry
    // editor (DlgAddEntry).
    std::function<bool(QuickTextEntry& entry)> editEntry;
    // Shows the row's menu and gives the chosen item (1 delete, 2 edit, 0 none);
    // by default the popup menu at the cursor.
    std::function<int(int row)> chooseFromMenu;

    void EditEntry(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Toggle(int row);

    std::vector<QuickTextEntry>* _entries;   // not owned
    TextStyleManager* _styles;               // not owned
    int _rowCount = 0;
    int _doubleClicked = -1;
};
