// StaffFont.cpp: the staff's music-font entry and its engraving lengths.
#include "voices/StaffFont.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/XDC.h"
#include "text/MusicFontManager.h"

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

StaffFont StaffFont::ForStaff(const MasterStaff* staff, int noteSize)
{
    int percent = 100;
    if (staff && staff->_pPiece && noteSize == 1)
        percent = staff->_pPiece->_graceSize;
    else if (staff && staff->_pPiece && noteSize == 2)
        percent = staff->_pPiece->_cueSize;
    else if (noteSize != 0)
        percent = 65;
    return ForStaffPercent(staff, percent);
}

StaffFont StaffFont::ForStaffPercent(const MasterStaff* staff, int percent)
{
    const int size = staff ? staff->_size : 700;
    const float scale = (staff ? static_cast<float>(staff->_scale) : 1.0f) * static_cast<float>(percent) / 100.0f;
    return Make(size, scale);
}

StaffGlyphBox StaffFont::GetBox(int glyph) const
{
    const ::GlyphMetrics* m = TheMusicFontManager().GetBaseMetrics(index);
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
