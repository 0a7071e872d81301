// ODButton.cpp: drawing and input of the owner-drawn buttons.
#include "Lib/ODButton.h"

#include "Lib/ControlGroups.h"
#include "Lib/PaintDC.h"
#include "Lib/WinMaker.h"
#include "Lib/QtValues.h"
#include "core/text/CodePage.h"

#include <QAbstractButton>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

namespace {

constexpr COLORREF Rgb(int r, int g, int b) { return static_cast<COLORREF>(r | (g << 8) | (b << 16)); }

QRect ItemRect(const DRAWITEMSTRUCT& item)
{
    return QRect(item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
                 item.rcItem.bottom - item.rcItem.top);
}

QPainter* PainterOf(const DRAWITEMSTRUCT& item)
{
    auto* dc = dynamic_cast<QtDC*>(item.dc);
    return dc ? dc->Painter() : nullptr;
}

// The button widget: paints by asking its parent, which reflects the request
// to the button's controller.
class OwnerDrawnButton : public QAbstractButton
{
public:
    explicit OwnerDrawnButton(QWidget* parent) : QAbstractButton(parent) {}
    QSize sizeHint() const override
    {
        QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
        return QSize(text.width() + 12, text.height() + 10);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        HWND h = HandleOf(this);
        PaintDC dc(this);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(GetWindowLongPtr(h, GWL_ID));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (isDown() ? UINT(ODS_SELECTED) : 0u) | (hasFocus() ? UINT(ODS_FOCUS) : 0u) |
                         (isEnabled() ? 0u : UINT(ODS_DISABLED));
        item.hwndItem = h;
        item.dc = &dc;
        item.rcItem = RECT{0, 0, width(), height()};
        SendMessage(GetParent(h), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }
};

void DrawCentredText(QPainter& p, const QRect& r, const QString& text, const QColor& colour)
{
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, text);
}

}  // namespace

COLORREF BlendColor(COLORREF first, COLORREF second, int steps, int i)
{
    if (steps < 2)
        return first;
    auto channel = [&](int shift) {
        int a = static_cast<int>((first >> shift) & 0xFF);
        int b = static_cast<int>((second >> shift) & 0xFF);
        return static_cast<COLORREF>((a * (steps - 1 - i) + b * i) / (steps - 1)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

QWidget* MakeOwnerDrawnButton(QWidget* parent) { return new OwnerDrawnButton(parent); }

// ---------------------------------------------------------------- ovODButton

ovODButton::ovODButton(HWND h, int id) : ovButton(h, id), _controller(std::make_unique<ODButtonController>())
{
    _controller->_button = this;
    Subclass(_controller.get());
}

ovODButton::~ovODButton() { Unsubclass(); }

bool ovODButton::IsSelected() const { return _controller->_selected; }

// ---------------------------------------------------------------- controller

void ODButtonController::Select()
{
    _selected = true;
    _h.Refresh();
}

void ODButtonController::Deselect()
{
    _selected = false;
    _h.Refresh();
}

void ODButtonController::SetSelected(bool selected)
{
    if (selected && !_selected)
        Select();
    else if (!selected && _selected)
        Deselect();
}

bool ODButtonController::IsInArrowArea(int x, int y) const
{
    RECT r = GetClientRect(_h.Handle());
    switch (_arrowStyle)
    {
    case 2: return true;
    case 1: return x > r.right - 15;
    default:
    {
        int dx = x - r.right;
        int dy = y - r.bottom;
        return dx >= -19 && dy >= -19 && dx + dy >= -19;
    }
    }
}

bool ODButtonController::OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status)
{
    QPainter* p = PainterOf(*item);
    if (!p)
        return true;
    *status = 0;
    _focusLook = (item->itemState & ODS_FOCUS) != 0;
    _pressedLook = (item->itemState & ODS_SELECTED) != 0 || _selected;
    QRect r = ItemRect(*item);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(QColor(0, 0, 0));
    p->setBrush(Qt::white);
    p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p->setRenderHint(QPainter::Antialiasing, false);
    QRect inner = r.adjusted(2, 2, -2, -2);
    COLORREF top = _pressedLook ? _highlight : Rgb(202, 202, 202);
    COLORREF bottom = _pressedLook ? _highlight : Rgb(244, 244, 244);
    int rows = inner.height();
    for (int i = 0; i < rows; ++i)
        p->fillRect(QRect(inner.left(), inner.top() + i, inner.width(), 1), ToQColor(BlendColor(top, bottom, 64, i * 63 / rows)));
    if (_popup)
    {
        if (_arrowStyle == 1)
        {
            p->setPen(ToQColor(Rgb(150, 150, 190)));
            p->drawLine(r.right() - 11, 3, r.right() - 11, r.bottom() - 3);
            int y = (r.bottom() - 3) / 2;
            int widths[] = {5, 3, 1};
            for (int row = 0; row < 3; ++row)
                p->fillRect(QRect(r.right() - 8 + row, y + 2 * row, widths[row], 2), Qt::black);
        }
        else if (_arrowStyle == 0)
        {
            QColor c = (_hover || _popupOpen) ? QColor(0, 0, 0) : ToQColor(Rgb(60, 60, 60));
            for (int row = 0; row < 5; ++row)
            {
                int length = 5 - row;   // rows of 5 to 1 pixels, ending at the right edge
                p->fillRect(QRect(r.right() - 1 - length, r.bottom() - 2 - row, length, 1), c);
            }
        }
    }
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(item->hwndItem));
    QRect textRect = _pressedLook ? r.translated(1, 1) : r;
    if (button && !button->icon().isNull())
    {
        QSize size = button->iconSize();
        QRect place(QPoint(0, 0), size);
        place.moveCenter(_pressedLook ? r.center() : r.center() - QPoint(1, 1));
        button->icon().paint(p, place);
    }
    if (button && !button->text().isEmpty())
    {
        QColor colour = (item->itemState & ODS_DISABLED) ? QColor(120, 120, 120) : QColor(0, 0, 0);
        DrawCentredText(*p, textRect, button->text(), colour);
    }
    p->restore();
    return true;
}

bool ODButtonController::OnMouseMove(int x, int y, unsigned)
{
    RECT r = GetClientRect(_h.Handle());
    if (x < 0 || y < 0 || x >= r.right || y >= r.bottom)
        return OnMouseLeave(), false;
    _hover = true;
    return false;
}

bool ODButtonController::OnMouseLeave()
{
    _hover = false;
    return true;
}

bool ODButtonController::OnLButtonDown(int x, int y, unsigned)
{
    _pressed = true;
    _hover = true;
    if (_popup && IsInArrowArea(x, y))
    {
        _popupOpen = true;
        _pressed = false;
        _h.ReleaseMouse();
        RECT r = GetWindowRect(_h.Handle());
        _popup->RunBelow(_h.Handle(), r.left, r.bottom);
        _popupOpen = false;
        SendMessage(GetParent(_h.Handle()), kButtonPopupClosed,
                    static_cast<WPARAM>(GetWindowLongPtr(_h.Handle(), GWL_ID)), 0);
        return true;
    }
    return false;
}

bool ODButtonController::OnLButtonUp(int, int, unsigned)
{
    if (_hover)
    {
        switch (_mode)
        {
        case 1:
            _selected = !_selected;
            _h.Refresh();
            break;
        case 2:
            if (!_selected && _group && _button)
                _group->SelectButton(_button);
            break;
        case 3:
            if (_selected)
                _selected = false;
            else if (_group && _button)
                _group->SelectButton(_button);
            break;
        default: break;
        }
    }
    _hover = false;
    _pressed = false;
    return false;
}

// ---------------------------------------------------------------- info button

InfoButton::InfoButton(HWND h, int id, int look) : ovButton(h, id), _controller(std::make_unique<InfoButtonController>())
{
    _controller->_look = look;
    Subclass(_controller.get());
}

InfoButton::~InfoButton() { Unsubclass(); }

bool InfoButtonController::OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status)
{
    QPainter* p = PainterOf(*item);
    if (!p)
        return true;
    *status = 0;
    QRect r = ItemRect(*item);
    p->save();
    p->fillRect(r, ToQColor(GetSysColor(COLOR_BTNFACE)));
    if (_look == 0)
    {
        int w = std::max(1, r.width());
        for (int i = 0; i < r.width(); ++i)
            p->fillRect(QRect(r.left() + i, r.top(), 1, r.height()), ToQColor(BlendColor(_left, _right, 64, i * 63 / w)));
    }
    else if (_look >= 2)
    {
        p->fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 1), ToQColor(GetSysColor(16)));
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), ToQColor(GetSysColor(20)));
    }
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(item->hwndItem));
    if (button && _look != 1 && !button->text().isEmpty())
    {
        QRect textRect = r.adjusted(_look == 0 ? 5 : 0, 0, 0, 0);
        if (_look == 0)
        {
            QFont bold("Arial", 12, QFont::Bold);
            p->setFont(bold);
            p->setPen(Qt::white);
        }
        else
            p->setPen(Qt::black);
        p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, button->text());
    }
    p->restore();
    return true;
}
