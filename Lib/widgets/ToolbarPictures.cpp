// ToolbarPictures.cpp: the toolbar pictures drawn with simple shapes.
#include "Lib/widgets/ToolbarPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

constexpr int kSize = 15;
constexpr int kCount = 37;

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(40, 90, 190);
const QColor kRed(200, 40, 40);
const QColor kGreen(30, 140, 60);
const QColor kYellow(230, 190, 60);

void Page(QPainter& p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
}

void Staff(QPainter& p, double x0, double x1, double y0, double gap)
{
    p.setPen(QPen(kInk, 1));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(x0, y0 + i * gap), QPointF(x1, y0 + i * gap));
}

void Note(QPainter& p, double x, double y, const QColor& colour = kInk)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(x - 2.5, y - 2, 5, 4));
    p.setPen(QPen(colour, 1));
    p.drawLine(QPointF(x + 2, y), QPointF(x + 2, y - 8));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    const QPointF n(-d.y(), d.x());
    QPolygonF head;
    head << to + d * 1.5 << to - d * 3 + n * 3 << to - d * 3 - n * 3;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void Magnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(13.5, 13.5));
    p.setPen(QPen(kBlue, 1.4));
    p.drawLine(QPointF(3.5, 5.5), QPointF(7.5, 5.5));
    if (plus)
        p.drawLine(QPointF(5.5, 3.5), QPointF(5.5, 7.5));
}

void Curve(QPainter& p, bool back)
{
    QPainterPath path;
    if (back) {
        path.moveTo(12, 12);
        path.cubicTo(14, 4, 6, 2, 3, 7);
    } else {
        path.moveTo(3, 12);
        path.cubicTo(1, 4, 9, 2, 12, 7);
    }
    p.setPen(QPen(kBlue, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    Arrow(p, back ? QPointF(4, 5.5) : QPointF(11, 5.5), back ? QPointF(2.5, 8) : QPointF(12.5, 8), kBlue);
}

using Drawer = std::function<void(QPainter&)>;

const Drawer kPictures[kCount] = {
    /* 0 new */ [](QPainter& p) { Page(p, {2.5, 1.5, 9, 12}); p.setPen(QPen(kYellow, 2)); p.drawLine(11, 1, 14, 4); p.drawLine(14, 1, 11, 4); },
    /* 1 open */ [](QPainter& p) {
        p.setPen(QPen(kInk, 1)); p.setBrush(kYellow);
        p.drawPolygon(QPolygonF({{1.5, 4.5}, {5.5, 4.5}, {6.5, 3}, {12.5, 3}, {12.5, 12.5}, {1.5, 12.5}})); },
    /* 2 save */ [](QPainter& p) {
        p.setPen(QPen(kInk, 1)); p.setBrush(kBlue); p.drawRect(QRectF(1.5, 1.5, 12, 12));
        p.setBrush(kPaper); p.drawRect(QRectF(4.5, 1.5, 6, 4)); p.drawRect(QRectF(3.5, 8.5, 8, 5)); },
    /* 3 print */ [](QPainter& p) {
        Page(p, {4.5, 0.5, 6, 5}); p.setPen(QPen(kInk, 1)); p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(1.5, 5.5, 12, 6)); Page(p, {4.5, 9.5, 6, 5}); },
    /* 4 play */ [](QPainter& p) { p.setPen(Qt::NoPen); p.setBrush(kGreen); p.drawPolygon(QPolygonF({{3, 2}, {13, 7.5}, {3, 13}})); },
    /* 5 record */ [](QPainter& p) { p.setPen(Qt::NoPen); p.setBrush(kRed); p.drawEllipse(QRectF(2.5, 2.5, 10, 10)); },
    /* 6 stop */ [](QPainter& p) { p.setPen(Qt::NoPen); p.setBrush(kInk); p.drawRect(QRectF(3, 3, 9, 9)); },
    /* 7 pause */ [](QPainter& p) { p.setPen(Qt::NoPen); p.setBrush(kInk); p.drawRect(QRectF(3, 3, 3, 9)); p.drawRect(QRectF(9, 3, 3, 9)); },
    /* 8 keyboard */ [](QPainter& p) {
        p.setPen(QPen(kInk, 1)); p.setBrush(kPaper); p.drawRect(QRectF(0.5, 3.5, 14, 9));
        for (int x = 2; x < 14; x += 2) p.drawLine(QPointF(x + 0.5, 3.5), QPointF(x + 0.5, 12.5));
        p.setPen(Qt::NoPen); p.setBrush(kInk);
        for (int x : {1, 3, 7, 9, 11}) p.drawRect(QRectF(x + 1.2, 3.5, 1.4, 5)); },
    /* 9 zoom in */ [](QPainter& p) { Magnifier(p, true); },
    /* 10 zoom out */ [](QPainter& p) { Magnifier(p, false); },
    /* 11 page width */ [](QPainter& p) { Page(p, {1.5, 1.5, 12, 12}); Arrow(p, {7.5, 7.5}, {2.5, 7.5}, kBlue); Arrow(p, {7.5, 7.5}, {12.5, 7.5}, kBlue); },
    /* 12 page height */ [](QPainter& p) { Page(p, {2.5, 0.5, 10, 14}); Arrow(p, {7.5, 7.5}, {7.5, 1.5}, kBlue); Arrow(p, {7.5, 7.5}, {7.5, 13.5}, kBlue); },
    /* 13 piece view */ [](QPainter& p) { Staff(p, 0.5, 14.5, 3.5, 2); Note(p, 5, 9.5); Note(p, 10, 7.5); },
    /* 14 page view */ [](QPainter& p) { Page(p, {2.5, 0.5, 10, 14}); Staff(p, 4, 11, 3.5, 1); Staff(p, 4, 11, 9.5, 1); },
    /* 15 log */ [](QPainter& p) {
        p.setPen(QPen(kInk, 1)); p.setBrush(kPaper); p.drawRect(QRectF(1.5, 1.5, 12, 12));
        p.setPen(QPen(kBlue, 1)); for (int y = 4; y < 13; y += 2) p.drawLine(QPointF(3.5, y + 0.5), QPointF(11.5 - (y % 4), y + 0.5)); },
    /* 16 step time */ [](QPainter& p) {
        Note(p, 4, 12); Note(p, 9, 9);
        p.setPen(QPen(kGreen, 1.2)); p.drawPolyline(QPolygonF({{1, 14}, {6, 14}, {6, 11}, {11, 11}, {11, 8}, {14, 8}})); },
    /* 17 undo */ [](QPainter& p) { Curve(p, true); },
    /* 18 redo */ [](QPainter& p) { Curve(p, false); },
    /* 19 mixer */ [](QPainter& p) {
        p.setPen(QPen(kInk, 1)); for (int x : {3, 7, 11}) p.drawLine(QPointF(x + 0.5, 1), QPointF(x + 0.5, 14));
        p.setPen(Qt::NoPen); p.setBrush(kBlue);
        p.drawRect(QRectF(2, 8, 3, 2)); p.drawRect(QRectF(6, 3, 3, 2)); p.drawRect(QRectF(10, 10, 3, 2)); },
    /* 20 select notes */ [](QPainter& p) {
        Note(p, 6, 11); p.setPen(QPen(kBlue, 1, Qt::DotLine)); p.setBrush(Qt::NoBrush); p.drawRect(QRectF(1.5, 1.5, 12, 12)); },
    /* 21 select bars */ [](QPainter& p) {
        Staff(p, 0.5, 14.5, 3.5, 2); p.setPen(Qt::NoPen); p.setBrush(QColor(40, 90, 190, 110)); p.drawRect(QRectF(4, 2, 7, 11));
        p.setPen(QPen(kInk, 1)); p.drawLine(QPointF(4, 3.5), QPointF(4, 11.5)); p.drawLine(QPointF(11, 3.5), QPointF(11, 11.5)); },
    /* 22 right button */ [](QPainter& p) {
        p.setPen(QPen(kInk, 1)); p.setBrush(kPaper); p.drawRoundedRect(QRectF(3.5, 1.5, 8, 12), 3.5, 3.5);
        p.drawLine(QPointF(7.5, 1.5), QPointF(7.5, 6.5)); p.drawLine(QPointF(3.5, 6.5), QPointF(11.5, 6.5));
        p.setPen(Qt::NoPen); p.setBrush(kRed); p.drawRect(QRectF(8, 2.5, 3, 3.5)); },
    /* 23 pages side by side */ [](QPainter& p) { Page(p, {0.5, 2.5, 6, 10}); Page(p, {8.5, 2.5, 6, 10}); },
    /* 24 pages below */ [](QPainter& p) { Page(p, {3.5, 0.5, 8, 6}); Page(p, {3.5, 8.5, 8, 6}); },
    /* 25 one page */ [](QPainter& p) { Page(p, {3.5, 1.5, 8, 12}); p.setPen(QPen(kBlue, 1)); p.drawText(QRectF(3.5, 2, 8, 12), Qt::AlignCenter, "1"); },
    /* 26 mouse hints */ [](QPainter& p) {
        p.setPen(QPen(kInk, 1)); p.setBrush(kYellow); p.drawEllipse(QRectF(1.5, 1.5, 12, 12));
        QFont f = p.font(); f.setPixelSize(11); f.setBold(true); p.setFont(f); p.drawText(QRectF(1.5, 1.5, 12, 12), Qt::AlignCenter, "?"); },
    /* 27 previous file */ [](QPainter& p) { Page(p, {5.5, 1.5, 8, 12}); Arrow(p, {9, 7.5}, {1.5, 7.5}, kGreen); },
    /* 28 pitch */ [](QPainter& p) {
        Note(p, 5, 11); p.setPen(QPen(kBlue, 1)); QFont f = p.font(); f.setPixelSize(9); f.setBold(true); p.setFont(f);
        p.drawText(QRectF(7, 0, 8, 9), Qt::AlignCenter, "A"); },
    /* 29 cut */ [](QPainter& p) {
        p.setPen(QPen(kInk, 1.2)); p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 9.5, 4, 4)); p.drawEllipse(QRectF(9.5, 9.5, 4, 4));
        p.drawLine(QPointF(4.5, 9.5), QPointF(11, 1)); p.drawLine(QPointF(10.5, 9.5), QPointF(4, 1)); },
    /* 30 copy */ [](QPainter& p) { Page(p, {1.5, 1.5, 8, 9}); Page(p, {5.5, 4.5, 8, 9}); },
    /* 31 paste */ [](QPainter& p) {
        p.setPen(QPen(kInk, 1)); p.setBrush(QColor(180, 130, 70)); p.drawRect(QRectF(1.5, 2.5, 9, 11));
        p.setBrush(kInk); p.drawRect(QRectF(4, 1, 4, 2.5)); Page(p, {6.5, 6.5, 7, 8}); },
    /* 32 loop */ [](QPainter& p) {
        p.setPen(QPen(kGreen, 1.6)); p.setBrush(Qt::NoBrush); p.drawArc(QRectF(2, 2, 11, 11), 100 * 16, 290 * 16);
        Arrow(p, {9.5, 2.6}, {12, 4.5}, kGreen); },
    /* 33 spare */ [](QPainter& p) { Note(p, 7, 11); },
    /* 34 next file */ [](QPainter& p) { Page(p, {1.5, 1.5, 8, 12}); Arrow(p, {6, 7.5}, {13.5, 7.5}, kGreen); },
    /* 35 spare */ [](QPainter& p) { Staff(p, 0.5, 14.5, 3.5, 2); },
    /* 36 spare */ [](QPainter& p) { Page(p, {3.5, 1.5, 8, 12}); },
};

} // namespace

QImage MakeToolbarStrip()
{
    QImage strip(kCount * kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kCount; ++i) {
        painter.save();
        painter.translate(i * kSize, 0);
        painter.setClipRect(0, 0, kSize, kSize);
        kPictures[i](painter);
        painter.restore();
    }
    return strip;
}
