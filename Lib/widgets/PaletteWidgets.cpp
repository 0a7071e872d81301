// PaletteWidgets.cpp: palette pictures drawn with the music font, and the
// group popup over the quick popup.
#include "Lib/widgets/PaletteWidgets.h"

#include "Lib/QtFonts.h"
#include "Lib/widgets/QuickPopup.h"
#include "core/MusicTerms/NoteValue.h"
#include "notation/MusicSymbolInfo.h"
#include "text/MusicSymbolTable.h"
#include "voices/NoteHeadTable.h"

#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

QFont PaletteMusicFont(double em)
{
    QFont font(MusicFontFamily().isEmpty() ? QStringLiteral("Bravura") : MusicFontFamily());
    font.setPixelSize(std::max(1, static_cast<int>(em + 0.5)));
    return font;
}

// The glyph's parts as one path with the origin on the baseline.
QPainterPath GlyphPath(const SymbolGlyph& glyph, double em)
{
    QPainterPath path;
    const bool text = glyph.kind == SymbolGlyph::Kind::Text;
    QFont font = text ? QFont(QString::fromLatin1(kSymbolTextFace)) : PaletteMusicFont(em);
    if (text) {
        font.setPixelSize(std::max(1, static_cast<int>(em * kSymbolTextEmFactor + 0.5)));
        font.setItalic(glyph.italic);
    }
    const QFontMetricsF metrics(font);
    double advance = 0;
    for (int i = 0; i < glyph.partCount; ++i) {
        const SymbolGlyphPart& part = glyph.parts[i];
        const double x = advance + part.dx * em / 1000.0;
        const double y = -part.dy * em / 1000.0;
        const QString s = text ? QString(QChar(static_cast<char16_t>(part.code)))
                               : QString::fromUcs4(reinterpret_cast<const char32_t*>(&part.code), 1);
        path.addText(QPointF(x, y), font, s);
        if (text)
            advance += metrics.horizontalAdvance(s);
    }
    return path;
}

ovBitmap PictureOfPath(const QPainterPath& path, int width, int height)
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (!path.isEmpty()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QRectF box = path.boundingRect();
        // The ink box centred in the picture.
        painter.translate(width / 2.0 - box.center().x(), height / 2.0 - box.center().y());
        painter.fillPath(path, Qt::black);
    }
    return ovBitmap(QPixmap::fromImage(image));
}

} // namespace

ovBitmap DrawGlyphPicture(int glyphNumber, int glyphSize, int width, int height)
{
    const SymbolGlyph& glyph = GetSymbolGlyph(glyphNumber);
    if (glyph.kind == SymbolGlyph::Kind::None || glyph.partCount == 0)
        return ovBitmap();
    return PictureOfPath(GlyphPath(glyph, glyphSize), width, height);
}

ovBitmap DrawGlyphGroupPicture(const std::vector<PictureGlyph>& glyphs, int glyphSize, int width, int height,
                               int staffLines)
{
    const double em = glyphSize;
    QPainterPath group;
    for (const PictureGlyph& g : glyphs) {
        const SymbolGlyph& glyph = GetSymbolGlyph(g.glyph);
        if (glyph.kind == SymbolGlyph::Kind::None || glyph.partCount == 0)
            continue;
        group.addPath(GlyphPath(glyph, em).translated(g.x * em / 1000.0, -g.y * em / 1000.0));
    }
    if (staffLines <= 0)
        return group.isEmpty() ? ovBitmap() : PictureOfPath(group, width, height);
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double space = em / 4.0;
    const double bottom = std::round(height / 2.0 + space * (staffLines - 1) / 2.0);
    painter.setPen(QPen(Qt::black, 1.0));
    for (int line = 0; line < staffLines; ++line) {
        const double y = std::round(bottom - line * space) + 0.5;
        painter.drawLine(QPointF(2.0, y), QPointF(width - 2.0, y));
    }
    // The staff's bottom line is y 0 of the group.
    if (!group.isEmpty()) {
        painter.translate(width / 2.0 - group.boundingRect().center().x(), bottom);
        painter.fillPath(group, Qt::black);
    }
    painter.end();
    return ovBitmap(QPixmap::fromImage(image));
}

ovBitmap DrawSymbolPicture(int symbolId, int glyphSize, int width, int height)
{
    if (symbolId < 0 || symbolId >= kMusicSymbolCount)
        return ovBitmap();
    return DrawGlyphPicture(GetMusicSymbolInfo(symbolId).glyph, glyphSize, width, height);
}

ovBitmap DrawHeadPairPicture(int shape)
{
    constexpr int kWidth = 30, kHeight = 12;
    const int number = TheNoteHeadTable().GetGlyph(std::clamp(shape, 0, 7), NVQuarter);
    const SymbolGlyph& glyph = GetSymbolGlyph(number);
    QPainterPath pair;
    if (glyph.kind != SymbolGlyph::Kind::None) {
        // A staff space of 4 pixels: the heads fill the picture's height.
        const QPainterPath head = GlyphPath(glyph, 18.0);
        const QRectF box = head.boundingRect();
        pair.addPath(head);
        pair.addPath(head.translated(box.width() + 3.0, 0));
    }
    return PictureOfPath(pair, kWidth, kHeight);
}

ovBitmap DrawLabelPicture(const std::string& text, int width, int height, bool music)
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = music ? PaletteMusicFont(height * 0.8) : QFont();
    if (!music)
        font.setPixelSize(std::max(8, std::min(height - 4, 13)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, QString::fromUtf8(text.c_str()));
    painter.end();
    return ovBitmap(QPixmap::fromImage(image));
}

PalettePopup::PalettePopup(HWND parent) : _popup(std::make_unique<QuickPopup>(parent)) {}

PalettePopup::~PalettePopup() = default;

void PalettePopup::AddPicture(const ovBitmap& picture, int value)
{
    _popup->Controller()->AddItem(picture, value);
}

void PalettePopup::AddText(const std::string& text, int value)
{
    _popup->Controller()->AddTextItem(text, value);
}

void PalettePopup::SetRows(int rows)
{
    _popup->Controller()->SetRows(std::max(1, rows));
}

void PalettePopup::SetSelection(int index)
{
    _popup->Controller()->SetSelection(index);
}

int PalettePopup::Selection() const
{
    return _popup->Controller()->GetSelection();
}

int PalettePopup::SelectedValue() const
{
    return Selection() < 0 ? -1 : _popup->Controller()->GetSelectedValue();
}

std::string PalettePopup::SelectedText() const
{
    return _popup->Controller()->GetSelectedText();
}

int PalettePopup::ItemCount() const
{
    return _popup->Controller()->ItemCount();
}

void PalettePopup::RunAtCursor()
{
    _popup->Controller()->SetSelection(-1);
    _popup->Controller()->RunModal(QCursor::pos());
}

void PalettePopup::SetMarked(int index)
{
    _popup->Controller()->SetMarked(index);
}

int PalettePopup::Marked() const
{
    return _popup->Controller()->Marked();
}

ButtonPopup* PalettePopup::AsButtonPopup() const
{
    return _popup.get();
}

HWND PalettePopup::Handle() const
{
    return _popup->Handle();
}
