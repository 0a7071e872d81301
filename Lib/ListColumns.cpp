// ListColumns.cpp: list boxes whose items stand in columns side by side.
#include "Lib/ListColumns.h"

#include "Lib/WinHandles.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Draws an item's text in two parts: what stands before its tab at the
// item's left, what follows at the tab stop.
class ListTabStopDelegate : public QStyledItemDelegate
{
public:
    ListTabStopDelegate(QObject* parent, int tabStop) : QStyledItemDelegate(parent), _tabStop(tabStop) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const qsizetype tab = text.indexOf('\t');
        if (tab < 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(QPalette::Normal, (option.state & QStyle::State_Selected)
                                                                 ? QPalette::HighlightedText
                                                                 : QPalette::Text));
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->drawText(area, flags, text.left(tab));
        painter->drawText(area.adjusted(_tabStop, 0, 0, 0), flags, text.mid(tab + 1));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        const qsizetype tab = text.indexOf('\t');
        if (tab >= 0)
            size.setWidth(std::max(size.width(), _tabStop + option.fontMetrics.horizontalAdvance(text.mid(tab + 1)) +
                                                     2 * kListTextMargin));
        return size;
    }

    int TabStop() const { return _tabStop; }

    // The room a style leaves left and right of an item's text.
    static constexpr int kListTextMargin = 4;

private:
    int _tabStop;
};

}  // namespace

void SetListColumns(HWND list, int columnWidth, int tabStop)
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(list));
    if (!l)
        return;
    const QFontMetrics metrics = l->fontMetrics();
    int beforeTab = 0;
    for (int i = 0; i < l->count(); ++i) {
        const QString text = l->item(i)->text();
        const qsizetype tab = text.indexOf('\t');
        if (tab >= 0)
            beforeTab = std::max(beforeTab, metrics.horizontalAdvance(text.left(tab)));
    }
    if (tabStop > 0) {
        const int stop = std::max(tabStop, beforeTab + metrics.horizontalAdvance(' ') * 2);
        if (auto* old = l->itemDelegate(); old && old->parent() == l && dynamic_cast<ListTabStopDelegate*>(old))
            old->deleteLater();
        l->setItemDelegate(new ListTabStopDelegate(l, stop));
    }
    int widest = 0;
    for (int i = 0; i < l->count(); ++i)
        widest = std::max(widest, l->sizeHintForIndex(l->model()->index(i, 0)).width());
    const int height = l->count() > 0 ? std::max(1, l->sizeHintForRow(0)) : std::max(1, metrics.height());
    l->setFlow(QListView::TopToBottom);
    l->setWrapping(true);
    l->setResizeMode(QListView::Adjust);
    l->setGridSize(QSize(std::max(columnWidth, widest + ListTabStopDelegate::kListTextMargin), height));
}

