// QuickPopup.cpp: cells, placement, hover, picking and painting of the quick popup.
#include "Lib/widgets/QuickPopup.h"

#include "Lib/Bitmap.h"
#include "Lib/MessageLoop.h"
#include "Lib/PaintDC.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "Lib/widgets/ovMenu.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- controller

QuickPopupController::QuickPopupController()
{
    _font = QApplication::instance() ? QApplication::font() : QFont();
    _font.setBold(true);
    _font.setPointSize(12);
}

QuickPopupController::~QuickPopupController()
{
    // The window goes with its controller; it must not reach this one on
    // its way out.
    const HWND h = _h.Handle();
    if (h && IsWindow(h))
    {
        if (GetWindowLongPtr(h, GWLP_USERDATA) == reinterpret_cast<LPARAM>(this))
            SetWindowLongPtr(h, GWLP_USERDATA, 0);
        if (GetCapture() == h)
            ReleaseCapture();
        DestroyWindow(h);
    }
}

void QuickPopupController::AddTextItem(const std::string& text, int value)
{
    if (_kind == kEmpty) {
        _kind = kTexts;
        if (_rows == 0 && _columns == 0)
            _columns = 1;
    }
    _texts.push_back(text);
    _values.push_back(value);
}

void QuickPopupController::AddItem(const QImage& bitmap, int value)
{
    if (_kind == kEmpty) {
        _kind = kBitmaps;
        if (_rows == 0 && _columns == 0)
            _rows = 1;
    }
    _bitmaps.push_back(bitmap);
    _values.push_back(value);
}

void QuickPopupController::AddItem(const ovBitmap& bitmap, int value)
{
    AddItem(bitmap.Pixmap() ? bitmap.Pixmap()->toImage() : QImage(), value);
}

void QuickPopupController::AddColorItem(QColor colour)
{
    if (_kind == kEmpty) {
        _kind = kColours;
        if (_rows == 0 && _columns == 0)
            _rows = 1;
    }
    _values.push_back(static_cast<int>(colour.rgb() & 0xFFFFFF));
}

int QuickPopupController::ItemCount() const
{
    if (_kind == kTexts)
        return static_cast<int>(_texts.size());
    if (_kind == kColours)
        return static_cast<int>(_values.size());
    return static_cast<int>(_bitmaps.size());
}

std::string QuickPopupController::GetSelectedText() const
{
    return _selection >= 0 && _selection < static_cast<int>(_texts.size()) ? _texts[static_cast<size_t>(_selection)]
                                                                            : std::string();
}

int QuickPopupController::GetSelectedValue() const
{
    return _selection >= 0 && _selection < static_cast<int>(_values.size()) ? _values[static_cast<size_t>(_selection)]
                                                                            : -1;
}

PopupCell QuickPopupController::IndexToCell(int index) const
{
    if (index < 0)
        return {};
    if (_rowMajor)
        return _columns > 0 ? PopupCell{index / _columns, index % _columns} : PopupCell{};
    return _rows > 0 ? PopupCell{index % _rows, index / _rows} : PopupCell{};
}

int QuickPopupController::CellToIndex(int row, int column) const
{
    return _rowMajor ? column + row * _columns : row + column * _rows;
}

QRect QuickPopupController::CellRect(int row, int column) const
{
    return QRect(kBorder + column * _cellWidth, kBorder + row * _cellHeight, _cellWidth, _cellHeight);
}

void QuickPopupController::ComputeContentSize(const QFont& font)
{
    const int count = ItemCount();
    if (_columns == 0 && _rows == 0)
        return;   // no items yet: nothing to lay out
    if (_columns == 0)
        _columns = (count + _rows - 1) / _rows;
    else
        _rows = (count + _columns - 1) / _columns;
    if (_kind == kTexts && (_cellWidth == 0 || _cellHeight == 0)) {
        const QFontMetrics metrics(font);
        int width = 0, height = 0;
        for (const std::string& text : _texts) {
            const QRect box = metrics.boundingRect(MenuLabel(text));
            width = std::max(width, metrics.horizontalAdvance(MenuLabel(text)));
            height = std::max(height, std::max(box.height(), metrics.height()));
        }
        if (_cellWidth == 0)
            _cellWidth = width + 6;
        if (_cellHeight == 0)
            _cellHeight = height + 2;
    } else if (_kind == kBitmaps && (_cellWidth == 0 || _cellHeight == 0)) {
        int width = 0, height = 0;
        for (const QImage& image : _bitmaps) {
            width = std::max(width, image.width());
            height = std::max(height, image.height());
        }
        if (_cellWidth == 0)
            _cellWidth = width + 3;
        if (_cellHeight == 0)
            _cellHeight = height + 3;
    } else if (_kind == kColours) {
        // Colour cells have no contents to measure: a swatch of 16 pixels
        // unless the owner gave a size, so that they can be seen and hit.
        if (_cellWidth == 0)
            _cellWidth = 16;
        if (_cellHeight == 0)
            _cellHeight = 16;
    }
}

QSize QuickPopupController::WindowSize() const
{
    return QSize(kMargin + _cellWidth * _columns + 2 * kBorder, kMargin + _cellHeight * _rows + 2 * kBorder);
}

QPoint QuickPopupController::Place(QPoint point, QSize size, const QRect& desktop) const
{
    const int W = size.width(), H = size.height();
    int x = point.x(), y = point.y();
    const int right = desktop.x() + desktop.width();
    const int bottom = desktop.y() + desktop.height();
    switch (_placement) {
    case kAbove:
    case kBelow:
        x = std::clamp(x - W / 2, desktop.x(), std::max(desktop.x(), right - W));
        if (_placement == kAbove) {
            y = y - H - 5;
            if (y < desktop.y())
                y = point.y() + 5;
        } else {
            y = y + 5;
            if (y + H > bottom)
                y = point.y() - H - 5;
        }
        break;
    case kLeft:
    case kRight:
        y = std::clamp(y - H / 2, desktop.y(), std::max(desktop.y(), bottom - H));
        if (_placement == kRight) {
            x = x + 5;
            if (x + W > right)
                x = point.x() - W - 5;
        } else {
            // Left of the point: the whole popup, like the right placement
            // mirrored; right of it when there is no room.
            x = x - W - 5;
            if (x < desktop.x())
                x = point.x() + 5;
        }
        break;
    default:
        if (y + H > bottom)
            y = bottom - H;
        if (x + W > right)
            x = right - W;
        break;
    }
    return QPoint(x, y);
}

PopupCell QuickPopupController::HitCell(QPoint point) const
{
    if (_cellWidth <= 0 || _cellHeight <= 0)
        return {};
    const int row = point.y() < kBorder ? -1 : (point.y() - kBorder) / _cellHeight;
    const int column = point.x() < kBorder ? -1 : (point.x() - kBorder) / _cellWidth;
    if (row < 0 || column < 0 || row >= _rows || column >= _columns)
        return {};
    if (CellToIndex(row, column) >= ItemCount())
        return {};
    return {row, column};
}

// ---------------------------------------------------------------- window

void QuickPopupController::ShowAt(bool* done, int x, int y)
{
    QWidget* w = WidgetOf(_h.Handle());
    if (!w)
        return;
    ComputeContentSize(_font);
    _hover = {};
    const QSize size = WindowSize();
    w->resize(size);
    QRect desktop = _desktop;
    if (desktop.isEmpty())
    {
        QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        desktop = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    _done = done;
    _firstPaint = true;
    w->move(Place(QPoint(x, y), size, desktop));
    w->show();
    w->update();
    _h.CaptureMouse();
}

void QuickPopupController::RunModal(QPoint point)
{
    bool done = false;
    NestedLoop loop;
    _modalLoop = &loop;
    ShowAt(&done, point.x(), point.y());
    if (!done && IsWindowVisible(_h.Handle()))
    {
        try
        {
            loop.Exec();
        }
        catch (...)
        {
            _modalLoop = nullptr;
            throw;
        }
    }
    _modalLoop = nullptr;
}

void QuickPopupController::Finish()
{
    bool* done = _done;
    _done = nullptr;
    if (done)
        *done = true;
    if (_modalLoop && _modalLoop->IsRunning())
        _modalLoop->Quit(0);
}

void QuickPopupController::UpdateHover(QPoint point)
{
    const PopupCell cell = HitCell(point);
    if (cell == _hover)
        return;
    _hover = cell;
    _h.Refresh();
    const int index = cell.IsNone() ? -1 : CellToIndex(cell.row, cell.column);
    if (!_notify.IsNull() && IsWindow(_notify.Handle()))
    {
        PostMessage(_notify.Handle(), kQuickPopupHoverMessage, static_cast<WPARAM>(index), 0);
        _notify.Refresh();
    }
    if (onHover)
        onHover(index);
}

void QuickPopupController::Pick(QPoint point)
{
    UpdateHover(point);
    while (_h.CaptureCount() > 0)
        _h.ReleaseMouse();
    ShowWindow(_h.Handle(), false);
    if (!_hover.IsNone())
        _selection = CellToIndex(_hover.row, _hover.column);
    Finish();
}

bool QuickPopupController::OnMouseMove(int x, int y, unsigned)
{
    UpdateHover(QPoint(x, y));
    return true;
}

bool QuickPopupController::OnLButtonDown(int x, int y, unsigned)
{
    Pick(QPoint(x, y));
    return true;
}

bool QuickPopupController::OnLButtonUp(int x, int y, unsigned)
{
    // The press has ended the popup already unless it came before showing.
    if (IsWindowVisible(_h.Handle()))
        Pick(QPoint(x, y));
    return true;
}

bool QuickPopupController::OnRButtonUp(int x, int y, unsigned)
{
    Pick(QPoint(x, y));
    return true;
}

bool QuickPopupController::OnEraseBkgnd(HDC)
{
    return true;   // the paint covers the grid; the margin stays see-through for the shadow
}

bool QuickPopupController::OnClose()
{
    // Closed another way (Esc, the desktop taking the popup away): the wait
    // ends as with a click outside, the selection unchanged.
    while (_h.CaptureCount() > 0)
        _h.ReleaseMouse();
    ShowWindow(_h.Handle(), false);
    Finish();
    return true;
}

void QuickPopupController::BuildShadow(QSize whole)
{
    ++_shadowBuilds;
    const int size = kMargin;
    const int width = whole.width(), height = whole.height();
    const int gridW = width - kMargin, gridH = height - kMargin;
    _shadowImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    _shadowImage.fill(Qt::transparent);
    // Darkening a pixel by a factor f equals laying black over it with
    // opacity 1 - f: strength next to the grid, none at `size` away. The
    // screen under the popup cannot be read on every desktop, so the shadow
    // is painted translucent instead of copied and darkened.
    const auto alphaAt = [&](double distance) {
        const double d = std::min(distance, static_cast<double>(size));
        return static_cast<int>(std::lround(255.0 * kShadowStrength / 100.0 * (1.0 - d / size)));
    };
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            double distance = -1;
            if (x >= gridW && y >= size && y < gridH)
                distance = x - gridW + 1;                             // right strip
            else if (y >= gridH && x >= size && x < gridW)
                distance = y - gridH + 1;                             // bottom strip
            else if (x >= gridW && y < size)
                distance = std::hypot(x - gridW + 1, size - y);       // top-right
            else if (x >= gridW && y >= gridH)
                distance = std::hypot(x - gridW + 1, y - gridH + 1);  // bottom-right
            else if (y >= gridH && x < size)
                distance = std::hypot(size - x, y - gridH + 1);       // bottom-left
            if (distance < 0)
                continue;
            _shadowImage.setPixel(x, y, qRgba(0, 0, 0, alphaAt(distance)));
        }
    }
}

bool QuickPopupController::OnPaint()
{
    QWidget* w = WidgetOf(_h.Handle());
    if (!w)
        return true;
    PaintDC dc(w);
    QPainter* p = dc.Painter();
    if (!p)
        return true;
    QPainter& painter = *p;
    const QRect grid(0, 0, w->width() - kMargin, w->height() - kMargin);
    if (_shadow)
    {
        if (_firstPaint || _shadowImage.size() != w->size())
            BuildShadow(w->size());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, _shadowImage);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    _firstPaint = false;
    painter.fillRect(grid, _background);
    painter.setPen(Qt::black);
    painter.drawRect(grid.adjusted(0, 0, -1, -1));
    painter.setFont(_font);
    const int count = ItemCount();
    for (int row = 0; row < _rows; ++row)
    {
        for (int column = 0; column < _columns; ++column)
        {
            const int index = CellToIndex(row, column);
            if (index >= count)
                continue;
            const QRect cell = CellRect(row, column);
            if (_kind == kTexts)
                painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, MenuLabel(_texts[static_cast<size_t>(index)]));
            else if (_kind == kBitmaps)
                painter.drawImage(cell.topLeft(), _bitmaps[static_cast<size_t>(index)]);
            else if (_kind == kColours)
                painter.fillRect(cell, QColor(QRgb(static_cast<unsigned>(_values[static_cast<size_t>(index)]))));
        }
    }
    if (!_hover.IsNone())
    {
        const QRect cell = CellRect(_hover.row, _hover.column).adjusted(1, 1, -1, -1);
        if (_kind == kColours || QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))
        {
            painter.setPen(QPen(Qt::red, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
        }
        else
        {
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.fillRect(cell, QColor(255, 255, 128));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    if (_marked >= 0 && _marked < count)
    {
        const PopupCell cell = IndexToCell(_marked);
        painter.setPen(QPen(Qt::red, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(CellRect(cell.row, cell.column).adjusted(1, 1, -2, -2));
    }
    return true;
}

// ---------------------------------------------------------------- QuickPopup

namespace {

void EnsurePopupClass()
{
    if (WindowClassDef::IsRegistered("QuickPopWinClass"))
        return;
    WindowClassDef cls("QuickPopWinClass", nullptr);
    cls.SetClassStyle(0);   // no double-click messages
    cls.SetBackgroundSysColor(COLOR_BTNFACE);
    cls.Register();
}

} // namespace

QuickPopup::QuickPopup(HWND parent) : _controller(std::make_unique<QuickPopupController>())
{
    EnsurePopupClass();
    WinMaker maker("QuickPopWinClass", nullptr);
    maker._style = WS_POPUP | WS_CHILD;
    maker.SetParent(parent);
    _controller->ComputeContentSize();
    const QSize size = _controller->WindowSize();
    maker.SetPosition(200, 200);
    maker.SetSize(size.width(), size.height());
    _h = maker.Create(_controller.get(), "");
    if (QWidget* w = WidgetOf(_h))
    {
        // A palette above every window that takes the mouse while it is open.
        w->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        w->setAttribute(Qt::WA_TranslucentBackground);
        w->setCursor(Qt::ArrowCursor);
        w->resize(size);
        w->move(200, 200);
    }
    _controller->SetNotifyWindow(parent);
}

QuickPopup::~QuickPopup() = default;

QWidget* QuickPopup::Widget() const { return WidgetOf(_h); }

void QuickPopup::RunBelow(HWND, int screenX, int screenY)
{
    _controller->RunModal(QPoint(screenX, screenY));
}

std::unique_ptr<QuickPopup> CreateNoteValuePopup(HWND parent, int first, int count, bool withDotted)
{
    auto popup = std::make_unique<QuickPopup>(parent);
    QuickPopupController* c = popup->Controller();
    c->SetRows(withDotted ? 2 : 1);
    for (int series = 0; series < (withDotted ? 2 : 1); ++series)
    {
        for (int n = first; n < first + count; ++n)
        {
            ovBitmap picture;
            picture.LoadFormat(series == 0 ? "notenwert%d.bmp" : "notenwertP%d.bmp", n);
            c->AddItem(picture, 0);
        }
    }
    return popup;
}

std::unique_ptr<QuickPopup> CreateNumberPopup(HWND parent, int from, int to, int layout)
{
    auto popup = std::make_unique<QuickPopup>(parent);
    QuickPopupController* c = popup->Controller();
    if (layout < 0)
        c->SetColumns(-layout);
    else
        c->SetRows(layout);
    for (int n = from; n <= to; ++n)
        c->AddTextItem(std::to_string(n), n);
    return popup;
}
