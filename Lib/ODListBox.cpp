// ODListBox.cpp: drawing and measuring of the note-value list.
#include "Lib/ODListBox.h"

#include "Lib/PaintDC.h"
#include "Lib/WinMaker.h"
#include "Lib/QtValues.h"
#include "core/text/CodePage.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr COLORREF kPictureInvert = 0x96FFFF;   // RGB(255, 255, 150)

// An XDC around the painter of a row being drawn: origin (0, 0), nothing
// selected, white background and black text colours, scale 1.
class RowDC : public QtDC
{
public:
    explicit RowDC(QPainter* painter) { Attach(painter, ScreenDpi()); }
    ~RowDC() override { Detach(); }
};

// Asks the list's parent to draw and measure each row; the parent reflects
// both to the list's controller.
class OwnerDrawDelegate : public QStyledItemDelegate
{
public:
    explicit OwnerDrawDelegate(QListWidget* list) : QStyledItemDelegate(list), _list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const HWND h = HandleOf(_list);
        painter->save();
        RowDC dc(painter);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_LISTBOX;
        item.CtlID = static_cast<UINT>(GetWindowLongPtr(h, GWL_ID));
        item.itemID = static_cast<UINT>(index.row());
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ((option.state & QStyle::State_Selected) ? UINT(ODS_SELECTED) : 0u) |
                         ((option.state & QStyle::State_HasFocus) ? UINT(ODS_FOCUS) : 0u);
        item.hwndItem = h;
        item.dc = &dc;
        item.rcItem = RECT{option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1};
        SendMessage(GetParent(h), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const HWND h = HandleOf(_list);
        MEASUREITEMSTRUCT item;
        item.CtlType = ODT_LISTBOX;
        item.CtlID = static_cast<UINT>(GetWindowLongPtr(h, GWL_ID));
        item.itemID = static_cast<UINT>(index.row());
        item.itemWidth = static_cast<UINT>(_list->viewport()->width());
        item.itemHeight = static_cast<UINT>(QFontMetrics(_list->font()).height());
        // Dialogs reflect the request; a plain window's procedure leaves it to
        // the default, so the list's own controller answers it then.
        if (SendMessage(GetParent(h), WM_MEASUREITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)) == 0)
            if (WinSubController* sub = SubControllerOf(h))
            {
                int status = 1;
                sub->OnReflectMeasureItem(&item, &status);
            }
        (void)option;
        return QSize(std::max(1, static_cast<int>(item.itemWidth)), static_cast<int>(item.itemHeight));
    }

private:
    QListWidget* _list;
};

QString RowText(HWND list, UINT row)
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(list));
    return l && static_cast<int>(row) < l->count() ? l->item(static_cast<int>(row))->text() : QString();
}

} // namespace

QWidget* MakeOwnerDrawnList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setUniformItemSizes(false);
    list->setItemDelegate(new OwnerDrawDelegate(list));
    return list;
}

// ---------------------------------------------------------------- ODListBox

ODListBox::ODListBox(HWND h, int id) : ovListBox(h, id), _controller(std::make_unique<ODListBoxController>())
{
    Subclass(_controller.get());
}

ODListBox::~ODListBox() { Unsubclass(); }

// ---------------------------------------------------------------- controller

ODListBoxController::ODListBoxController()
{
    for (int i = 0; i < 7; ++i)
    {
        _pictures.emplace_back();
        _pictures.back().LoadFormat("notenwert%d.bmp", i);
    }
}

bool ODListBoxController::OnReflectMeasureItem(MEASUREITEMSTRUCT* item, int* status)
{
    const QString text = RowText(_h.Handle(), item->itemID);
    if (text == "-")
        item->itemHeight = 6;
    else if (text == ":")
        item->itemHeight = static_cast<UINT>(_pictures.front().Height());
    else if (QWidget* w = WidgetOf(_h.Handle()))
    {
        // The cell height plus the internal leading (the part of the cell
        // above the em square), as the system's text metrics give them.
        const QFontMetrics metrics(w->font());
        const int internalLeading = std::max(0, metrics.height() - QFontInfo(w->font()).pixelSize());
        item->itemHeight = static_cast<UINT>(metrics.height() + internalLeading);
    }
    *status = 0;
    return true;
}

bool ODListBoxController::OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status)
{
    auto* dc = dynamic_cast<QtDC*>(item->dc);
    QWidget* w = WidgetOf(item->hwndItem);
    if (!dc || !dc->Painter() || !w)
        return true;
    *status = 0;
    if (item->itemAction != ODA_DRAWENTIRE && item->itemAction != ODA_SELECT)
        return true;
    QPainter& p = *dc->Painter();
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF fill = GetSysColor(selected ? 13 : COLOR_WINDOW);   // COLOR_HIGHLIGHT
    const COLORREF ink = GetSysColor(selected ? 14 : 8);               // COLOR_HIGHLIGHTTEXT, COLOR_WINDOWTEXT
    const CRect r(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
    const QRect row(r.left, r.top, r.right - r.left, r.bottom - r.top);
    const QString text = RowText(item->hwndItem, item->itemID);
    if (text == "-")
    {
        dc->FillSolidRect(CRect(r.left, r.top + 1, r.right, r.bottom - 1), kSeparator);
        return true;
    }
    if (text.startsWith('-'))
    {
        dc->FillSolidRect(r, kHeadingFill);
        QFont bold = w->font();
        bold.setWeight(QFont::Bold);
        p.setFont(bold);
        p.setPen(ToQColor(kHeadingText));
        p.drawText(row.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text.mid(1));
        return true;
    }
    if (text == ":")
    {
        dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
        const int picture = std::min(static_cast<int>(item->itemID), static_cast<int>(_pictures.size()) - 1);
        const ovBitmap& bitmap = _pictures[static_cast<size_t>(picture)];
        if (bitmap.Pixmap())
        {
            p.drawPixmap(row.topLeft(), *bitmap.Pixmap());
            if (selected)
            {
                p.setCompositionMode(QPainter::CompositionMode_Difference);
                p.fillRect(QRect(row.topLeft(), bitmap.Pixmap()->size()), ToQColor(kPictureInvert));
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
        }
        return true;
    }
    dc->FillSolidRect(r, fill);
    p.setFont(w->font());
    p.setPen(ToQColor(ink));
    p.drawText(row.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    return true;
}
