// CheckListBox.cpp: drawing and input of the quick-text check list.
#include "Lib/widgets/CheckListBox.h"

#include "Lib/WinHandles.h"
#include "Lib/widgets/DlgAddEntry.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/ovMenu.h"

#include "core/text/Language.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace {

// Paints a row: highlight or window colour, the check box at x = 3, the
// text from x = 25 on one line; inactive entries in the grey text colour.
class CheckRowDelegate : public QStyledItemDelegate
{
public:
    CheckRowDelegate(CheckListBox* list, std::vector<QuickTextEntry>* entries)
        : QStyledItemDelegate(list), _list(list), _entries(entries) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        if (row < 0 || row >= static_cast<int>(_entries->size()))
            return;
        const QuickTextEntry& entry = (*_entries)[static_cast<size_t>(row)];
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->save();
        painter->setClipRect(option.rect);
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        QStyleOptionButton box;
        const int size = 13;
        box.rect = QRect(option.rect.left() + 3, option.rect.top() + (option.rect.height() - size) / 2, size, size);
        box.state = QStyle::State_Enabled | (entry._listed ? QStyle::State_On : QStyle::State_Off);
        _list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, _list);
        painter->setPen(selected          ? palette.highlightedText().color()
                        : entry._listed   ? palette.text().color()
                                          : palette.color(QPalette::Disabled, QPalette::Text));
        const QRect text(option.rect.left() + CheckListBox::kTextX, option.rect.top(),
                         option.rect.width() - CheckListBox::kTextX, option.rect.height());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, MenuLabel(entry._text));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(100, CheckListBox::kRowHeight);
    }

private:
    CheckListBox* _list;
    std::vector<QuickTextEntry>* _entries;
};

} // namespace

CheckListBox::CheckListBox(QWidget* parent, std::vector<QuickTextEntry>* entries, TextStyleManager* styles)
    : QListWidget(parent), _entries(entries), _styles(styles)
{
    editEntry = [this](QuickTextEntry& entry) {
        DlgAddEntry editor(_styles, entry);
        if (editor.DoModal(ovWindow(HandleOf(window()))) != 1)
            return false;
        entry = editor.Entry();
        return true;
    };
    setItemDelegate(new CheckRowDelegate(this, entries));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    chooseFromMenu = [this](int) {
        PopupMenuBuilder menu;
        menu.AddItem(_7_("Delete textentry", "Texteintrag l\xF6schen", "Tekstinvoer verwijderen", "Slet tekstindtastning",
                         "Radera textinmatning", "", "Smazat textovou polo\x9Eku"));
        menu.AddItem(_7_("Edit textentry", "Texteintrag bearbeiten", "Tekstinvoer bewerken", "Rediger tekstindtastning",
                         "Redigera textinmatning", "", "Upravit textovou polo\x9Eku"));
        return ShowPopupMenu(this, menu, 0x142);
    };
    Refill();
}

void CheckListBox::Refill()
{
    clear();
    _rowCount = static_cast<int>(_entries->size());
    for (int i = 0; i < _rowCount; ++i)
        addItem(QString());
    viewport()->update();
}

bool CheckListBox::IsChecked(int row) const
{
    return row >= 0 && row < static_cast<int>(_entries->size()) && (*_entries)[static_cast<size_t>(row)]._listed;
}

int CheckListBox::RowFromPoint(int y) const
{
    if (_rowCount <= 0)
        return -1;
    const QModelIndex top = indexAt(QPoint(1, 1));
    int row = top.isValid() ? top.row() : 0;
    int sum = kRowHeight;
    while (sum < y && row < _rowCount - 1) {
        sum += kRowHeight;
        ++row;
    }
    return row;
}

void CheckListBox::Toggle(int row)
{
    if (row < 0 || row >= static_cast<int>(_entries->size()))
        return;
    QuickTextEntry& entry = (*_entries)[static_cast<size_t>(row)];
    entry._listed = !entry._listed;
    viewport()->update();
}

void CheckListBox::EditEntry(int row)
{
    if (row < 0 || row >= static_cast<int>(_entries->size()) || !editEntry)
        return;
    QuickTextEntry copy = (*_entries)[static_cast<size_t>(row)];
    if (editEntry(copy) && !copy._text.empty()) {
        (*_entries)[static_cast<size_t>(row)] = copy;
        viewport()->update();
    }
}

void CheckListBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && at.x() <= kTextX) {
        Toggle(RowFromPoint(at.y()));
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        const int row = RowFromPoint(at.y());
        const int choice = chooseFromMenu ? chooseFromMenu(row) : 0;
        if (choice == 1 && row >= 0 && row < static_cast<int>(_entries->size())) {
            _entries->erase(_entries->begin() + row);
            --_rowCount;
            delete takeItem(row);
            viewport()->update();
        } else if (choice == 2) {
            EditEntry(row);
        }
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void CheckListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = RowFromPoint(event->position().toPoint().y());
    if (row != _doubleClicked) {
        _doubleClicked = row;
        viewport()->update();
    }
    if (onDoubleClick)
        onDoubleClick();
    event->accept();
}

void CheckListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && currentRow() >= 0 && currentItem() && currentItem()->isSelected()) {
        Toggle(currentRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}
