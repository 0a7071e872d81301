// StaffFont.cpp: the staff's music-font entry and its engraving lengths.
#include "voices/StaffFont.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/XDC.h"
#include "text/MusicFontManager.h"

#include <algorithm>

namespace {

StaffFont Make(int size, float scale)
{
    MusicFontManager& fonts = TheMusicFontManager();
    StaffFont f;
    f.index = fonts.GetFontIndex(size, scale);
    if (const ::GlyphMetrics* m = fonts.GetBaseMetrics(f.index)) {
        f.lineWidth = m->_pens[1].doc;
        f.ledgerThickness = m->_pens[0].doc;
        f.flagSpacing = m->_flagStep.doc;
    }
    return f;
}

}  // namespace

namespace {

int NoteSizePercent(const MasterStaff* staff, int noteSize)
{
    if (staff && staff->_pPiece && noteSize == 1)
        return staff->_pPiece->_graceSize;
    if (staff && staff->_pPiece && noteSize == 2)
        return staff->_pPiece->_cueSize;
    return noteSize != 0 ? 65 : 100;
}

float PercentScale(const MasterStaff* staff, int percent)
{
    return (staff ? static_cast<float>(staff->_scale) : 1.0f) * static_cast<float>(percent) / 100.0f;
}

}  // namespace

StaffFont StaffFont::ForStaff(const MasterStaff* staff, int noteSize)
{
    return ForStaffPercent(staff, NoteSizePercent(staff, noteSize));
}

StaffFont StaffFont::ForStaffPercent(const MasterStaff* staff, int percent)
{
    const int size = staff ? staff->_size : 700;
    StaffFont f = Make(size, PercentScale(staff, percent));
    f.sizeFactor = PercentScale(staff, percent);
    return f;
}

float StaffFont::SizeFactor(const MasterStaff* staff, int noteSize)
{
    return PercentScale(staff, NoteSizePercent(staff, noteSize));
}

StaffGlyphBox StaffFont::GetBox(int glyph) const
{
    return BoxIn(TheMusicFontManager().GetBaseMetrics(index), glyph);
}

StaffGlyphBox StaffFont::BoxIn(const ::GlyphMetrics* m, int glyph)
{
    if (!m || glyph < 0 || glyph >= static_cast<int>(m->_boxes.size()))
        return {};
    const GlyphBox& b = m->_boxes[static_cast<size_t>(glyph)];
    return {b.left, b.top, b.right, b.bottom};
}

void StaffFont::Draw(XDC& dc, int glyph, int x, int y) const
{
    MusicFontManager& fonts = TheMusicFontManager();
    if (fonts.GetScale() != dc.GetScale())
        fonts.SetScale(dc.GetScale());
    fonts.DrawSymbol(dc, index, glyph, x, y);
}

StaffGlyphBox StaffFont::GetUprightBox(int glyph) const
{
    const ::GlyphMetrics* m = TheMusicFontManager().GetBaseMetrics(index);
    if (!m || glyph < 0 || glyph >= static_cast<int>(m->_boxes.size()))
        return {};
    const GlyphBox& b = m->_boxes[static_cast<size_t>(glyph)];
    // Turned, the part above the baseline comes to lie left of the origin, and the glyph's
    // length runs upwards; copies follow one another at the advance.
    const int length = b.advance > 0 ? b.advance : b.right - b.left;
    return {0, -length, std::max(-b.top, 0), 0};
}

void StaffFont::DrawUpright(XDC& dc, int glyph, int x, int y, int across) const
{
    MusicFontManager& fonts = TheMusicFontManager();
    if (fonts.GetScale() != dc.GetScale())
        fonts.SetScale(dc.GetScale());
    // A quarter turn counter-clockwise, in tenths of a degree; the baseline then runs
    // upwards `across` right of the column's left edge.
    fonts.DrawSymbolTurned(dc, index, glyph, x + dc.Scale(across), y, 900);
}
