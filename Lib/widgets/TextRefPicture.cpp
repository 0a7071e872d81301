// TextRefPicture.cpp: the reference-point picture drawn with the toolkit.
#include "Lib/widgets/TextRefPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

ovBitmap DrawTextRefPointPicture(int width, int height)
{
    width = std::max(width, 60);
    height = std::max(height, 50);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The sample text fills the middle; the reference lines run past its box.
    const int left = width / 5, right = width - width / 5;
    const int top = height / 4, bottom = height - height / 4;
    QFont font = painter.font();
    font.setPixelSize(std::max(8, (bottom - top) * 2 / 3));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int baseline = bottom - metrics.descent();
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(left, top, right - left, bottom - top);
    painter.drawText(QRect(left, top, right - left, bottom - top), Qt::AlignHCenter | Qt::AlignBottom, "Text");
    painter.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
    for (int x : {left, (left + right) / 2, right})
        painter.drawLine(x, 4, x, height - 4);
    for (int y : {top, (top + bottom) / 2, baseline, bottom})
        painter.drawLine(4, y, width - 4, y);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 0, 0));
    for (int x : {left, (left + right) / 2, right})
        for (int y : {top, (top + bottom) / 2, baseline, bottom})
            painter.drawEllipse(QPoint(x, y), 2, 2);
    painter.end();
    return ovBitmap(QPixmap::fromImage(image));
}
