// EngravingAudit.h: the engraving audit of a printed score. Every page is drawn on a device
// that keeps each primitive with its box in page units and a kind (music glyphs by their code
// point, texts with their measured box, staff lines, stems, beams); the audit then looks for
// what a reader would call an engraving fault: marks off the paper or music outside the
// printable area, texts over other texts or over notes, stems, beams and staff lines, note
// heads of different times on top of each other or on a barline, hairpins through notes or texts, stems
// drawn across another staff than their notes', tremolo strokes over note heads, the signs a
// note carries (articulations, ornaments, fingerings) over heads, other signs or texts, chord
// symbols away from their time, staves that end their last bar without a barline, clefs of two
// staves on each other, staves too close to tell apart, and
// dynamics, octave lines, pedal marks, fermatas, words and lyrics of the file that were never drawn.
#pragma once

#include "core/stream/CPoint.h"
#include "layout/xdc/XDC.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class Doc;

// One drawn primitive, its box in page units (right and bottom exclusive).
struct AuditItem
{
    enum Kind {
        kHead,          // a note head glyph
        kAccidental,
        kRest,
        kDynamic,       // a glyph of the dynamics range
        kOctave,        // a glyph of the octave-line range
        kPedal,         // a glyph of the keyboard pedal range
        kGlyph,         // any other music glyph
        kText,
        kStaffLine,     // a long thin horizontal fill
        kLedger,        // a short thin horizontal fill
        kVertical,      // a thin vertical fill: a stem when it ends at a head, else a barline
        kStem,
        kBeam,          // a filled polygon
        kLine,          // pen lines, curves and any other shape
    };
    Kind kind = kLine;
    CRect box;
    char32_t code = 0;        // glyphs
    std::string text;         // texts, in the program's own characters
    int fontHeight = 0;       // texts and glyphs: the em in page units
    bool musicFace = false;   // a text drawn in a music face
    bool rotated = false;     // drawn with an escapement
    int escapement = 0;       // texts and glyphs: the turn, tenths of a degree counter-clockwise
    CPoint anchor;            // texts and glyphs: the point drawn at, that the turn goes round
    int baseline = 0;         // texts: the baseline's y and the right end of the last cell
    int cellRight = 0;
    const void* object = nullptr;   // the model object the drawing code named, and its kind
    DrawnKind drawnKind = DrawnKind::kOther;
    const void* owner = nullptr;    // an attachment's event (the object its chord is drawn as)
    // Ties and slurs: the control points of the curve drawn, and the chords whose notes its
    // start and its end join (null for an end at the system's edge). A hairpin's line: its ends.
    std::vector<CPoint> curve;
    const void* startChord = nullptr;
    const void* endChord = nullptr;
};

// The device that keeps the items of one page.
class AuditDC : public XDC
{
public:
    AuditDC();
    std::vector<AuditItem> items;

protected:
    int DevDpi() const override { return 2540; }
    void DevLine(CPoint a, CPoint b) override;
    void DevPolyline(const std::vector<CPoint>& points) override;
    void DevPolygon(const std::vector<CPoint>& points) override;
    void DevPolyBezier(const std::vector<CPoint>& points) override;
    void DevRectangle(const CRect& r) override;
    void DevRoundRect(const CRect& r, int cornerWidth, int cornerHeight) override;
    void DevEllipse(const CRect& r) override;
    void DevFillSolid(const CRect& r, COLORREF color) override;
    void DevSetPixel(int x, int y, COLORREF color) override;
    void DevText(int x, int y, const std::string& text) override;
    void DevGlyph(int x, int y, char32_t code) override;
    int DevTextInRect(const std::string& text, CRect& r, unsigned flags) override;
    CSize DevTextExtent(const std::string& text) const override;
    void DevInvertRect(const CRect&) override {}
    void DevFocusRect(const CRect&) override {}
    void DevPatBlt(const CRect&, uint32_t) override {}
    void DevAndBitmap(const Bitmap32&, int, int) override {}
    void DevCopyBitmap(const Bitmap32&, int, int) override {}

private:
    // A text drawn letter by letter is kept as one text: a letter that continues the last text
    // on its baseline in the same font joins it.
    bool JoinText(const AuditItem& letter, int cellLeft);
    void Push(AuditItem&& item);
    void AddShape(AuditItem::Kind kind, const std::vector<CPoint>& points, bool withPen);
};

// The kind of a music glyph by its code point.
AuditItem::Kind GlyphKind(char32_t code);

// What the audit found in one file: counts by kind of finding, and the first findings of each
// kind spelt out.
struct AuditFindings
{
    std::map<std::string, int> counts;
    std::vector<std::string> examples;
    std::string error;   // the file could not be imported
    int pages = 0;
    int keep = 3;   // findings spelt out per kind
    void Add(const std::string& kind, const std::string& what);
};

// The tolerance of every overlap, in page units (1/100 mm): boxes that overlap by no more than
// this are not counted.
constexpr int kAuditTolerance = 20;
// The edge of the paper that printers cannot reach: music must keep off it.
constexpr int kPrinterMargin = 400;

// Audits the score in `file` (MusicXML, plain or compressed), spelling out the first `keep`
// findings of each kind; `printed`, when given, receives the items of all pages.
AuditFindings AuditScoreFile(const std::filesystem::path& file, int keep = 3, std::vector<AuditItem>* printed = nullptr);
// The same for a MusicXML document given as the bytes of its file (UTF-8).
AuditFindings AuditScoreDocument(const std::string& bytes, int keep = 3, std::vector<AuditItem>* printed = nullptr);

// The checks of one page's drawing: marks off the paper and outside the printable area, texts
// over texts, heads, accidentals, stems, beams and staff lines, heads over heads, ties and
// slurs away from their notes or through stems, hairpins through heads, stems, accidentals,
// texts and staff lines, stems across another staff, tremolo strokes over heads, signs of the
// notes over heads, signs and texts, the clefs of two staves on each other and staves closer
// than a staff space and a half, clefs on notes and rests, two dots of one note on one spot.
void AuditPageItems(const std::vector<AuditItem>& items, int page, const CRect& paper, AuditFindings& out);

// The ends of the staves of one page's drawing: each staff's last note or rest stands before a
// barline across its lines.
void AuditStaffEnds(const std::vector<AuditItem>& items, int page, AuditFindings& out);

// The items of every page of a document as it prints, its systems laid out anew first.
std::vector<std::vector<AuditItem>> AuditDrawnPages(Doc& doc);

// The presence checks alone: the dynamics, octave lines, pedal marks, fermatas, words and lyrics of the
// MusicXML text `xml` looked for among the items drawn on all pages.
void AuditPresence(const std::string& xml, const std::vector<AuditItem>& items, AuditFindings& out);

// The kinds of finding, in report order.
const std::vector<std::string>& AuditFindingKinds();
