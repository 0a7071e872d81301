// NoteValuePictures.cpp: note values drawn with the music font's single-note
// glyphs, so they match the notes of the score.
#include "Lib/NoteValuePictures.h"

#include "Lib/QtFonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cctype>

namespace {

// Whole, half, quarter, eighth, 16th, 32nd, 64th, 128th note with the stem
// up, and the augmentation dot, in the standard music font layout.
constexpr char16_t kNoteGlyphs[kNoteValuePictureCount] = {0xE1D2, 0xE1D3, 0xE1D5, 0xE1D7,
                                                          0xE1D9, 0xE1DB, 0xE1DD, 0xE1DF};
constexpr char16_t kDotGlyph = 0xE1E7;

// An em of 28 pixels gives a staff space of 7: the head fills a third of
// the picture's width.
constexpr int kEm = 28;
// The room kept clear between the ink and the picture's edges.
constexpr double kInkMargin = 2.0;

} // namespace

QImage DrawNoteValuePicture(int value, bool dotted)
{
    value = std::clamp(value, 0, kNoteValuePictureCount - 1);
    QImage image(kNoteValuePictureWidth, kNoteValuePictureHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QString note{QChar(kNoteGlyphs[value])};
    QFont font(MusicFontFamily().isEmpty() ? QStringLiteral("Bravura") : MusicFontFamily());
    font.setPixelSize(kEm);
    QRectF box = QFontMetricsF(font).tightBoundingRect(note);
    // Every note at the same em, unless its flags make it taller than the
    // picture (the 128th): that one is drawn just small enough to show whole.
    const double room = kNoteValuePictureHeight - 2.0 * kInkMargin;
    int em = kEm;
    if (box.height() > room) {
        em = static_cast<int>(kEm * room / box.height());
        font.setPixelSize(em);
        box = QFontMetricsF(font).tightBoundingRect(note);
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The head's baseline sits a little above the bottom, lower where the
    // flags would otherwise reach the top edge; the glyph is centred across
    // the picture, moved left when a dot follows.
    const double dotRoom = dotted ? 5.0 : 0.0;
    const double x = (kNoteValuePictureWidth - box.width() - dotRoom) / 2.0 - box.left();
    const double baseline = std::max(kNoteValuePictureHeight - 4.0 - (box.bottom() > 0 ? box.bottom() : 0.0),
                                     kInkMargin - box.top());
    painter.drawText(QPointF(x, baseline), note);
    if (dotted) {
        const QString dot{QChar(kDotGlyph)};
        // Beside the head, in the space above its line.
        painter.drawText(QPointF(x + box.left() + box.width() + 2.0, baseline - em / 8.0), dot);
    }
    return image;
}

bool ParseNoteValuePictureName(const std::string& stem, int& value, bool& dotted)
{
    static const std::string kStem = "notenwert";
    if (stem.size() < kStem.size() + 1)
        return false;
    for (size_t i = 0; i < kStem.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(stem[i])) != kStem[i])
            return false;
    size_t at = kStem.size();
    dotted = stem[at] == 'P' || stem[at] == 'p';
    if (dotted)
        ++at;
    if (at + 1 != stem.size() || !std::isdigit(static_cast<unsigned char>(stem[at])))
        return false;
    value = stem[at] - '0';
    return value < kNoteValuePictureCount;
}
