// StaffFont.h: the music font of one staff at one note size, as the drawing of
// staves, bars and chords uses it: which font entry draws the glyphs, and the
// engraving lengths of that size (document units at the staff's scale).
#pragma once

class GlyphMetrics;
class MasterStaff;
class XDC;

// A glyph's ink box around its origin on the baseline, y downward, document units.
struct StaffGlyphBox
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct StaffFont
{
    int index = 0;             // entry of the music-font manager
    int lineWidth = 0;         // stems and slashes
    int ledgerThickness = 0;
    int flagSpacing = 0;       // between stacked flags
    unsigned defaultColor = 0;
    // The scale the font was made at: the staff's scale times the share of the note size.
    // Spacing lengths are multiplied by it, so that smaller notes stand closer.
    float sizeFactor = 1.0f;

    // Note size 0 normal, 1 grace size, 2 cue size (the piece's percentages); a null
    // staff gives the normal size of 700.
    static StaffFont ForStaff(const MasterStaff* staff, int noteSize = 0);
    // At a percentage of the staff's size (clef changes: 80).
    static StaffFont ForStaffPercent(const MasterStaff* staff, int percent);
    // The size factor of ForStaff without making the font.
    static float SizeFactor(const MasterStaff* staff, int noteSize);

    StaffGlyphBox GetBox(int glyph) const;
    // A glyph's box in the given metrics (empty without them or for a glyph they lack).
    static StaffGlyphBox BoxIn(const ::GlyphMetrics* metrics, int glyph);
    // One glyph with its origin at device pixel (x, y) on the baseline, in the text colour.
    void Draw(XDC& dc, int glyph, int x, int y) const;
    // Glyphs that lie along the baseline in the font but are set upright, turned a quarter
    // counter-clockwise (the waves of an arpeggio): the room one copy takes in a column,
    // from x 0 to its thickness and from y minus its advance up to 0; `across` is the
    // thickness of the glyph whose baseline the column shares.
    StaffGlyphBox GetUprightBox(int glyph) const;
    // Such a glyph turned upright, its copy's room starting at device pixel (x, y) and
    // running upwards; `across` as above, in document units.
    void DrawUpright(XDC& dc, int glyph, int x, int y, int across) const;
};
