// LinePictures.cpp: line tips and dash patterns drawn with the toolkit.
#include "Lib/widgets/LinePictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

QImage WhiteLinePicture(int width, int height)
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

ovBitmap DrawLineTipPicture(int mark, bool atStart, int size)
{
    QImage image = WhiteLinePicture(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 2));
    // Drawn as a left end and mirrored for the right one.
    if (!atStart) {
        painter.translate(size, 0);
        painter.scale(-1, 1);
    }
    const int y = size / 2, tip = size / 4, reach = size / 5;
    painter.drawLine(tip, y, size - 2, y);
    switch (mark) {
    case 1: painter.setBrush(Qt::black); painter.drawEllipse(QPoint(tip, y), reach / 2 + 1, reach / 2 + 1); break;
    case 2: painter.drawLine(tip, y - reach, tip, y + reach); break;
    case 3:
        painter.drawLine(tip, y, tip + reach, y - reach);
        painter.drawLine(tip, y, tip + reach, y + reach);
        break;
    case 4: {
        QPainterPath arrow;
        arrow.moveTo(tip, y);
        arrow.lineTo(tip + reach + 2, y - reach);
        arrow.lineTo(tip + reach + 2, y + reach);
        arrow.closeSubpath();
        painter.fillPath(arrow, Qt::black);
        break;
    }
    case 5: painter.drawLine(tip, y, tip, y - reach - 2); break;
    case 6: painter.drawLine(tip, y, tip, y + reach + 2); break;
    case 7: painter.drawLine(tip, y, tip - reach, y); break;
    case 8: painter.drawLine(tip, y, tip + reach, y - reach); break;
    default: break;
    }
    painter.end();
    return ovBitmap(QPixmap::fromImage(image));
}

ovBitmap DrawDashPicture(int width, int height, const std::vector<std::pair<int, int>>& dashes, int thickness)
{
    QImage image = WhiteLinePicture(width, height);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, std::max(1, thickness), Qt::SolidLine, Qt::FlatCap));
    const int y = height / 2, left = 8, right = width - 8;
    if (dashes.empty()) {
        painter.drawLine(left, y, right, y);
    } else {
        for (const auto& [offset, length] : dashes)
            painter.drawLine(left + offset, y, std::min(right, left + offset + length), y);
    }
    painter.end();
    return ovBitmap(QPixmap::fromImage(image));
}
