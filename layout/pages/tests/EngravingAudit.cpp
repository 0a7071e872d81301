// EngravingAudit.cpp: the auditing device, the checks and the reading of what the file asks
// to be drawn.
#include "layout/pages/tests/EngravingAudit.h"
#include "text/TextFontManager.h"

#include "core/MusicTerms/NoteValue.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/LayoutPagePainter.h"
#include "notation/ChordTable.h"
#include "notation/EventAddition.h"
#include "notation/EventChord.h"
#include "notation/GridTable.h"
#include "notation/Slur.h"
#include "notation/TieGroup.h"
#include "text/EventText.h"
#include "text/TextStyleManager.h"
#include "testing/Golden.h"
#include "voices/Event.h"
#include "interchange/XMLDocument.h"
#include "interchange/musicxml/FileCharacters.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "interchange/musicxml/XMLParser.h"
#include "layout/xdc/FontMeasurer.h"
#include "layout/xdc/MeasuringDC.h"
#include "core/diag/Trace.h"
#include "platform/UiServices.h"
#include "testing/RecordingUi.h"
#include "text/MusicFontMeasurer.h"
#include "text/TextFont.h"
#include "text/TextFontMeasurer.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <array>
#include <cmath>
#include <tuple>
#include <map>
#include <numbers>
#include <set>
#include <memory>
#include <stdexcept>

namespace {

// ---------------------------------------------------------------- measuring text faces

// Text faces measured with the widths the text layout itself uses (the installed font files),
// so that a text's box on the audit device is the box it has on paper.
class AuditTextMeasurer : public FontMeasurer
{
public:
    CSize TextExtent(const LogFont& font, const std::string& text) const override
    {
        const Metrics* m = Find(font);
        if (!m)
            return FontMeasurer::TextExtent(font, text);
        double width = 0;
        for (unsigned char c : text)
            width += m->widths[c];
        return CSize(static_cast<int>(width * m->em + 0.5), static_cast<int>(m->height * m->em + 0.5));
    }
    int Ascent(const LogFont& font) const override
    {
        const Metrics* m = Find(font);
        return m ? static_cast<int>(m->ascent * m->em + 0.5) : FontMeasurer::Ascent(font);
    }
    int Descent(const LogFont& font) const override
    {
        const Metrics* m = Find(font);
        return m ? static_cast<int>((m->height - m->ascent) * m->em + 0.5) : FontMeasurer::Descent(font);
    }

private:
    // Everything per em.
    struct Metrics
    {
        double em = 0;   // page units of one em at this font's height
        double height = 0, ascent = 0;
        std::array<double, 256> widths{};
    };

    const Metrics* Find(const LogFont& font) const
    {
        const std::string key = font.faceName + "|" + std::to_string(font.height) + "|"
                                + std::to_string(font.weight) + "|" + std::to_string(font.italic) + "|"
                                + std::to_string(font.charSet);
        auto it = _cache.find(key);
        if (it != _cache.end())
            return it->second.get();
        std::unique_ptr<Metrics> made;
        TextFontMeasurement out;
        int error = 0;
        const TextFont text = TextFont::TextFontFromLogFont(font);
        if (TheTextFontMeasurer().Measure(text, out, error) && out.emSquare > 0 && out.height > 0) {
            made = std::make_unique<Metrics>();
            const double unit = 1.0 / out.emSquare;
            made->height = out.height * unit;
            made->ascent = out.ascent * unit;
            for (size_t i = 0; i < 256; ++i)
                made->widths[i] = out.widths[i] * unit;
            // A negative height is the em itself, a positive one the cell (ascent plus descent).
            made->em = font.height < 0 ? -font.height : font.height / made->height;
        }
        return (_cache[key] = std::move(made)).get();
    }

    mutable std::map<std::string, std::unique_ptr<Metrics>> _cache;
};

// The ink of a text, narrower than its cell: capitals, digits and ascenders rise to about
// 0.72 em, small letters to about 0.53; only descending letters go below the baseline.
CRect TextInk(const std::string& text, const CRect& cell, int baseline, int em)
{
    bool tall = false, deep = false;
    for (unsigned char c : text) {
        if (std::isupper(c) || std::isdigit(c) || std::strchr("bdfhklt()[]{}/|!?'\"&%$#@", c) || c >= 0xC0)
            tall = true;
        if (std::strchr("gjpqyQ(),;[]{}|", c) && c)
            deep = true;
    }
    CRect ink = cell;
    ink.top = std::max(cell.top, baseline - (tall ? em * 72 : em * 53) / 100);
    ink.bottom = std::min(cell.bottom, deep ? baseline + em * 21 / 100 : baseline + em / 50);
    if (ink.bottom <= ink.top)
        ink.bottom = ink.top + 1;
    return ink;
}

bool Overlaps(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CRect Deflated(const CRect& r, int by)
{
    return CRect(r.left + by, r.top + by, r.right - by, r.bottom - by);
}

std::string Where(int page, const CRect& r)
{
    return "page " + std::to_string(page + 1) + " at " + std::to_string(r.left) + "," + std::to_string(r.top) + " "
           + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

std::string Describe(const AuditItem& item)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(item.code));
    switch (item.kind) {
    case AuditItem::kText: return "text \"" + item.text + "\"";
    case AuditItem::kDynamic: return "dynamic \"" + item.text + "\"";
    case AuditItem::kHead: return std::string("head ") + code;
    case AuditItem::kAccidental: return std::string("accidental ") + code;
    case AuditItem::kStem: return "stem";
    case AuditItem::kBeam: return "beam";
    case AuditItem::kStaffLine: return "staff line";
    case AuditItem::kOctave: return std::string("octave sign ") + code;
    case AuditItem::kPedal: return std::string("pedal sign ") + code;
    default: return code[0] && item.code ? std::string("glyph ") + code : "mark";
    }
}

}  // namespace

// ---------------------------------------------------------------- the device

std::string DynamicLetters(char32_t code)
{
    static const char* const letters[] = {
        "p",     "m",     "f",     "r",   "s",   "z",   "n",   "pppppp", "ppppp", "pppp", "ppp",
        "pp",    "mp",    "mf",    "pf",  "ff",  "fff", "ffff", "fffff", "ffffff", "fp",  "fz",
        "sf",    "sfp",   "sfpp",  "sfz", "sfzp", "sffz", "rf", "rfz",
    };
    const size_t i = static_cast<size_t>(code) - 0xE520;
    return code >= 0xE520 && i < std::size(letters) ? letters[i] : "";
}

AuditItem::Kind GlyphKind(char32_t code)
{
    if (code >= 0xE0A0 && code <= 0xE1EF)
        return AuditItem::kHead;
    if (code >= 0xE260 && code <= 0xE49F)
        return AuditItem::kAccidental;
    if (code >= 0xE4E0 && code <= 0xE4FF)
        return AuditItem::kRest;
    if (code >= 0xE510 && code <= 0xE51F)
        return AuditItem::kOctave;
    if (code >= 0xE520 && code <= 0xE54F)
        return AuditItem::kDynamic;
    // The piano's pedal signs and pictograms; the organ's heel and toe marks after them are
    // marks of a note (a substitution stacks them on purpose).
    if (code >= 0xE650 && code <= 0xE660)
        return AuditItem::kPedal;
    return AuditItem::kGlyph;
}

AuditDC::AuditDC() = default;

void AuditDC::Push(AuditItem&& item)
{
    item.object = _drawnObject;
    item.drawnKind = _drawnKind;
    if (_drawnKind == DrawnKind::kTie && _drawnObject) {
        // The ends a tie group joins, less an end at the system's edge.
        const auto* group = static_cast<const TieGroup*>(_drawnObject);
        const uint8_t flags = group->_groupFlags;
        if (!(flags & (TieGroup::kSecondPart | TieGroup::kOpenStart)))
            item.startChord = group->_fromEvent;
        if (!(flags & (TieGroup::kFirstPart | TieGroup::kOpenEnd)))
            item.endChord = group->_toEvent;
    } else if (_drawnKind == DrawnKind::kAttachment && _drawnObject) {
        item.owner = static_cast<const Event*>(static_cast<const EventAddition*>(_drawnObject)->GetOwner());
    } else if (_drawnKind == DrawnKind::kSlur && _drawnObject) {
        const auto* slur = static_cast<const Slur*>(_drawnObject);
        item.startChord = slur->_from;
        item.endChord = slur->_to;
    }
    items.push_back(std::move(item));
}

namespace {

// A point of a cubic Bezier chain (3n+1 control points) at parameter t of segment k.
CPoint BezierAt(const std::vector<CPoint>& p, size_t k, double t)
{
    const CPoint& a = p[3 * k];
    const CPoint& b = p[3 * k + 1];
    const CPoint& c = p[3 * k + 2];
    const CPoint& d = p[3 * k + 3];
    const double u = 1 - t;
    const double x = u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x;
    const double y = u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y;
    return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

}  // namespace

void AuditDC::AddShape(AuditItem::Kind kind, const std::vector<CPoint>& points, bool withPen)
{
    if (points.empty())
        return;
    CRect box(points[0].x, points[0].y, points[0].x, points[0].y);
    for (const CPoint& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    const int half = withPen && !CurrentPen()->IsNull() ? std::max(CurrentPen()->Width(), 1) / 2 : 0;
    AuditItem item;
    item.kind = kind;
    item.box = CRect(box.left - half, box.top - half, box.right + half + 1, box.bottom + half + 1);
    Push(std::move(item));
}

void AuditDC::DevLine(CPoint a, CPoint b)
{
    if (CurrentPen()->IsNull())
        return;
    AddShape(AuditItem::kLine, {a, b}, true);
    if (_drawnKind == DrawnKind::kHairpin)
        items.back().curve = {a, b};
}

void AuditDC::DevPolyline(const std::vector<CPoint>& points)
{
    if (!CurrentPen()->IsNull())
        AddShape(AuditItem::kLine, points, true);
}

void AuditDC::DevPolygon(const std::vector<CPoint>& points)
{
    // A beam is a filled parallelogram with upright ends.
    const bool beam = points.size() == 4 && !CurrentBrush()->IsNull() && points[0].x == points[3].x
                      && points[1].x == points[2].x && points[0].x != points[1].x;
    AddShape(beam ? AuditItem::kBeam : AuditItem::kLine, points, !CurrentPen()->IsNull());
}

void AuditDC::DevPolyBezier(const std::vector<CPoint>& points)
{
    if (CurrentPen()->IsNull())
        return;
    // The ink of a curve is its line: the controls of a steep slur may lie far beyond it.
    std::vector<CPoint> line;
    if (points.size() >= 4 && (points.size() - 1) % 3 == 0) {
        for (size_t k = 0; 3 * k + 3 < points.size(); ++k)
            for (int n = 0; n <= 32; ++n)
                line.push_back(BezierAt(points, k, n / 32.0));
    } else {
        line = points;
    }
    AddShape(AuditItem::kLine, line, true);
    if (_drawnKind == DrawnKind::kTie || _drawnKind == DrawnKind::kSlur)
        items.back().curve = points;
}

void AuditDC::DevRectangle(const CRect& r)
{
    AddShape(AuditItem::kLine, {CPoint(r.left, r.top), CPoint(r.right - 1, r.bottom - 1)}, false);
}

void AuditDC::DevRoundRect(const CRect& r, int, int)
{
    DevRectangle(r);
}

void AuditDC::DevEllipse(const CRect& r)
{
    DevRectangle(r);
}

void AuditDC::DevFillSolid(const CRect& r, COLORREF color)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // White fills blank out what lies under them (a text's background): not ink.
    if (color == RGB(255, 255, 255))
        return;
    AuditItem item;
    item.box = r;
    const int w = r.Width(), h = r.Height();
    if (h <= 40 && w > 8 * h)
        item.kind = w >= 1000 ? AuditItem::kStaffLine : AuditItem::kLedger;
    else if (w <= 40 && h > 3 * w)
        item.kind = AuditItem::kVertical;
    else
        item.kind = AuditItem::kLine;
    Push(std::move(item));
}

void AuditDC::DevSetPixel(int x, int y, COLORREF)
{
    AddShape(AuditItem::kLine, {CPoint(x, y)}, false);
}

void AuditDC::DevText(int x, int y, const std::string& text)
{
    const LogFont& font = CurrentFont()->Description();
    const FontMeasurer& m = TheFontMeasurer();
    const CSize size = m.TextExtent(font, text);
    const int ascent = m.Ascent(font);
    const CRect cell = AlignedTextBox(x, y, GetTextAlign(), size, ascent);
    AuditItem item;
    item.kind = AuditItem::kText;
    item.text = text;
    item.fontHeight = EmPixels(font);
    item.musicFace = IsMusicFace(font.faceName);
    item.rotated = font.escapement != 0;
    item.escapement = font.escapement;
    item.anchor = CPoint(x, y);
    item.box = item.musicFace ? cell : TextInk(text, cell, cell.top + ascent, item.fontHeight);
    item.baseline = cell.top + ascent;
    item.cellRight = cell.right;
    if (!item.rotated && JoinText(item, cell.left))
        return;
    Push(std::move(item));
}

bool AuditDC::JoinText(const AuditItem& letter, int cellLeft)
{
    if (items.empty())
        return false;
    AuditItem& last = items.back();
    if (last.kind != AuditItem::kText || last.object != _drawnObject || last.rotated || last.musicFace != letter.musicFace
        || last.fontHeight != letter.fontHeight || last.baseline != letter.baseline)
        return false;
    const int gap = cellLeft - last.cellRight;
    if (gap < -5 || gap > letter.fontHeight * 35 / 100)
        return false;
    if (gap > letter.fontHeight * 15 / 100)
        last.text += ' ';
    last.text += letter.text;
    last.box = CRect(std::min(last.box.left, letter.box.left), std::min(last.box.top, letter.box.top),
                     std::max(last.box.right, letter.box.right), std::max(last.box.bottom, letter.box.bottom));
    last.cellRight = letter.cellRight;
    return true;
}

void AuditDC::DevGlyph(int x, int y, char32_t code)
{
    const LogFont& font = CurrentFont()->Description();
    const FontMeasurer& m = TheFontMeasurer();
    const CRect ink = m.GlyphInk(font, code);
    if (ink.right <= ink.left || ink.bottom <= ink.top)
        return;
    const CRect cell = AlignedTextBox(x, y, GetTextAlign(),
                                      CSize(m.GlyphAdvance(font, code), m.Ascent(font) + m.Descent(font)),
                                      m.Ascent(font));
    const int baseline = cell.top + m.Ascent(font);
    AuditItem item;
    item.code = code;
    item.fontHeight = EmPixels(font);
    item.rotated = font.escapement != 0;
    item.escapement = font.escapement;
    item.anchor = CPoint(x, y);
    item.musicFace = IsMusicFace(font.faceName);
    item.kind = item.musicFace ? GlyphKind(code) : AuditItem::kText;
    if (!item.musicFace && code < 0x100)
        item.text = std::string(1, static_cast<char>(code));
    item.box = CRect(cell.left + ink.left, baseline + ink.top, cell.left + ink.right, baseline + ink.bottom);
    item.baseline = baseline;
    item.cellRight = cell.right;
    if (item.kind == AuditItem::kDynamic) {
        // The letters of one dynamic mark follow each other on one baseline without overlapping;
        // two marks that overlap stay two.
        item.text = DynamicLetters(code);
        if (!items.empty()) {
            AuditItem& last = items.back();
            const int gap = cell.left - last.cellRight;   // letters of one mark follow by their advance
            if (last.kind == AuditItem::kDynamic && last.object == _drawnObject && last.baseline == baseline && last.fontHeight == item.fontHeight
                && !item.rotated && gap >= -kAuditTolerance && gap <= item.fontHeight / 4) {
                last.text += item.text;
                last.box = CRect(std::min(last.box.left, item.box.left), std::min(last.box.top, item.box.top),
                                 std::max(last.box.right, item.box.right), std::max(last.box.bottom, item.box.bottom));
                last.cellRight = item.cellRight;
                return;
            }
        }
    }
    Push(std::move(item));
}

int AuditDC::DevTextInRect(const std::string& text, CRect& r, unsigned flags)
{
    const LogFont& font = CurrentFont()->Description();
    const FontMeasurer& m = TheFontMeasurer();
    const std::vector<std::string> lines = BreakTextLines(m, font, text, r.Width(), flags);
    const int lineHeight = m.Ascent(font) + m.Descent(font);
    const int height = lineHeight * static_cast<int>(lines.size());
    int width = 0;
    for (const std::string& line : lines)
        width = std::max(width, m.TextExtent(font, line).cx);
    if (flags & DT_CALCRECT) {
        r.right = r.left + width;
        r.bottom = r.top + height;
        return height;
    }
    int left = r.left;
    if (flags & DT_CENTER)
        left = r.left + (r.Width() - width) / 2;
    else if (flags & DT_RIGHT)
        left = r.right - width;
    AuditItem item;
    item.kind = AuditItem::kText;
    item.text = text;
    item.fontHeight = EmPixels(font);
    item.box = CRect(left, r.top, left + width, r.top + height);
    Push(std::move(item));
    return height;
}

CSize AuditDC::DevTextExtent(const std::string& text) const
{
    return TheFontMeasurer().TextExtent(CurrentFont()->Description(), text);
}

// ---------------------------------------------------------------- findings

void AuditFindings::Add(const std::string& kind, const std::string& what)
{
    int& n = counts[kind];
    ++n;
    if (n <= keep)
        examples.push_back(kind + ": " + what);
}

const std::vector<std::string>& AuditFindingKinds()
{
    static const std::vector<std::string> kinds = {
        "off paper",          "outside printable area", "text over text",       "text over head",
        "text over accidental", "text over stem",       "text over beam",       "text over staff line",
        "heads overlap",      "chord symbol off time",  "missing dynamic",      "missing octave shift",
        "missing pedal",      "missing fermata",  "missing words",          "missing lyric",        "missing chord symbol",
        "tie far from note",  "slur far from note",     "slur over stem",       "hairpin over note",
        "hairpin over text",  "hairpin over staff line", "stem through staff",  "tremolo over head",
        "hairpin over hairpin", "volta hooks meet", "pedal signs stacked", "head over barline", "sign over head", "sign over sign", "sign over text",
        "no closing barline", "clefs meet", "staves too close", "clef over note", "dots on each other", "not printed", "slur over mark",
        "turned text over its line", "clef touches note",
    };
    return kinds;
}

namespace {

// ---------------------------------------------------------------- what the file asks for

// "&amp;" and its kin decoded; numeric references outside one byte are left out.
std::string DecodeEntities(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const size_t end = s.find(';', i);
        if (end == std::string::npos) {
            out += s[i];
            continue;
        }
        const std::string name = s.substr(i + 1, end - i - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (!name.empty() && name[0] == '#') {
            const long v = name.size() > 1 && (name[1] == 'x' || name[1] == 'X') ? std::strtol(name.c_str() + 2, nullptr, 16)
                                                                                : std::strtol(name.c_str() + 1, nullptr, 10);
            if (v > 0 && v < 256)
                out += static_cast<char>(v);
        }
        i = end;
    }
    return out;
}

// Each element `name` of the text: its start tag and its content (empty for an empty element).
struct Element
{
    std::string tag;       // "<words font-size="10">"
    std::string content;   // up to the end tag
    size_t end = 0;        // where the element ends in the text it was found in
};

std::vector<Element> Elements(const std::string& xml, const std::string& name)
{
    std::vector<Element> found;
    const std::string open = "<" + name;
    const std::string close = "</" + name + ">";
    size_t at = 0;
    while ((at = xml.find(open, at)) != std::string::npos) {
        const size_t after = at + open.size();
        if (after >= xml.size() || !(xml[after] == ' ' || xml[after] == '>' || xml[after] == '/' || xml[after] == '\t'
                                     || xml[after] == '\n' || xml[after] == '\r')) {
            at = after;
            continue;
        }
        const size_t tagEnd = xml.find('>', after);
        if (tagEnd == std::string::npos)
            break;
        Element e;
        e.tag = xml.substr(at, tagEnd + 1 - at);
        if (xml[tagEnd - 1] != '/') {
            const size_t end = xml.find(close, tagEnd);
            if (end == std::string::npos)
                break;
            e.content = xml.substr(tagEnd + 1, end - tagEnd - 1);
            at = end + close.size();
        } else {
            at = tagEnd + 1;
        }
        e.end = at;
        found.push_back(std::move(e));
    }
    return found;
}

std::string Attribute(const std::string& tag, const std::string& name)
{
    const std::string key = " " + name + "=";
    size_t at = tag.find(key);
    if (at == std::string::npos)
        return "";
    at += key.size();
    if (at >= tag.size())
        return "";
    const char quote = tag[at];
    const size_t end = tag.find(quote, at + 1);
    return end == std::string::npos ? "" : tag.substr(at + 1, end - at - 1);
}

std::string WithoutSpace(const std::string& s)
{
    std::string out;
    for (unsigned char c : s)
        if (!std::isspace(c) && c != 0xA0)
            out += static_cast<char>(c);
    return out;
}

std::string Trimmed(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (std::isspace(static_cast<unsigned char>(s[a])) || s[a] == '\xA0'))
        ++a;
    while (b > a && (std::isspace(static_cast<unsigned char>(s[b - 1])) || s[b - 1] == '\xA0'))
        --b;
    return s.substr(a, b - a);
}

struct Expected
{
    std::vector<std::string> dynamics;   // the letters of each mark, or its own text
    int octaves = 0;
    int pedals = 0;
    int fermatas = 0;   // over the notes and over the barlines
    std::vector<std::string> words;    // without white space
    std::vector<std::string> lyrics;   // trimmed syllables
    // The times of the chord symbols: bar (the measure's place in its part) and time in
    // ticks of a whole note from the bar's start.
    std::multiset<std::pair<int, int>> harmonies;
    // The file asks for a bar with no barline after it somewhere: a staff may end so.
    bool endsWithoutBarline = false;
};

int IntContent(const std::string& xml, const std::string& name)
{
    const std::vector<Element> found = Elements(xml, name);
    return found.empty() ? 0 : std::atoi(found[0].content.c_str());
}

// The time of every chord symbol of the file: each part's measures walked with their notes,
// backups and forwards.
void ReadHarmonyTimes(const std::string& xml, Expected& e)
{
    for (const Element& part : Elements(xml, "part")) {
        int divisions = 1;
        int bar = 0;
        for (const Element& measure : Elements(part.content, "measure")) {
            const std::string& m = measure.content;
            long long pos = 0, lastStart = 0;
            size_t at = 0;
            while ((at = m.find('<', at)) != std::string::npos) {
                size_t nameEnd = at + 1;
                while (nameEnd < m.size() && (std::isalnum(static_cast<unsigned char>(m[nameEnd])) || m[nameEnd] == '-'))
                    ++nameEnd;
                const std::string name = m.substr(at + 1, nameEnd - at - 1);
                const size_t tagEnd = m.find('>', at);
                if (name.empty() || tagEnd == std::string::npos) {
                    at = at + 1;
                    continue;
                }
                std::string content;
                size_t next = tagEnd + 1;
                if (m[tagEnd - 1] != '/') {
                    const std::string close = "</" + name + ">";
                    const size_t end = m.find(close, tagEnd);
                    if (end == std::string::npos)
                        break;
                    content = m.substr(tagEnd + 1, end - tagEnd - 1);
                    next = end + close.size();
                }
                if (name == "attributes" && content.find("<divisions>") != std::string::npos) {
                    divisions = std::max(1, IntContent(content, "divisions"));
                } else if (name == "note") {
                    const bool chord = content.find("<chord") != std::string::npos;
                    const bool grace = content.find("<grace") != std::string::npos;
                    const int duration = grace ? 0 : IntContent(content, "duration");
                    if (!chord) {
                        lastStart = pos;
                        pos += duration;
                    }
                } else if (name == "backup") {
                    pos -= IntContent(content, "duration");
                } else if (name == "forward") {
                    pos += IntContent(content, "duration");
                } else if (name == "harmony") {
                    const long long time = pos + IntContent(content, "offset");
                    e.harmonies.emplace(bar, static_cast<int>(time * kTicksPerWhole / (4LL * divisions)));
                }
                at = next;
            }
            (void)lastStart;
            ++bar;
        }
    }
}

Expected ReadExpected(const std::string& xml)
{
    Expected e;
    ReadHarmonyTimes(xml, e);
    e.endsWithoutBarline = xml.find("<bar-style>none</bar-style>") != std::string::npos;
    static const std::vector<std::string> marks = {
        "pppppp", "ppppp", "pppp", "ppp", "pp", "p",  "mp",  "mf", "f",   "ff",  "fff", "ffff", "fffff", "ffffff",
        "sf",     "sfp",   "sfpp", "fp",  "rf", "rfz", "sfz", "sffz", "fz", "n",   "pf",  "sfzp",
    };
    // The staff a direction names after the element ending at `end` ("" when it names none).
    const auto staffAfter = [&xml](size_t end) {
        const size_t close = xml.find("</direction>", end);
        if (close == std::string::npos)
            return std::string();
        const std::string_view rest = std::string_view(xml).substr(end, close - end);
        const size_t staff = rest.find("<staff>");
        const size_t stop = staff == std::string_view::npos ? staff : rest.find("</staff>", staff);
        return stop == std::string_view::npos ? std::string() : std::string(rest.substr(staff + 7, stop - staff - 7));
    };
    std::string lastLone, lastStaff;   // the last lone mark, still waiting for its note
    size_t lastEnd = 0;
    for (const Element& d : Elements(xml, "dynamics")) {
        std::string letters;
        for (const std::string& m : marks)
            if (d.content.find("<" + m + "/>") != std::string::npos || d.content.find("<" + m + " ") != std::string::npos)
                letters += m;
        std::vector<std::string> others;
        for (const Element& other : Elements(d.content, "other-dynamics"))
            others.push_back(WithoutSpace(DecodeEntities(other.content)));
        // The same lone mark twice for one note of one staff is printed once.
        if (!letters.empty() && others.empty()) {
            const std::string staff = staffAfter(d.end);
            const size_t start = d.end - d.content.size();
            const std::string_view gap = lastEnd < start ? std::string_view(xml).substr(lastEnd, start - lastEnd)
                                                         : std::string_view();
            const auto between = [&gap](const char* tag) { return gap.find(tag) != std::string_view::npos; };
            const bool sameNote = !lastLone.empty() && !between("<note") && !between("<backup")
                                  && !between("<forward") && !between("</measure");
            const bool twice = sameNote && lastLone == letters && lastStaff == staff;
            lastLone = letters;
            lastStaff = staff;
            lastEnd = d.end;
            if (twice)
                continue;
        } else {
            lastLone.clear();
        }
        if (!letters.empty() || others.empty())
            e.dynamics.push_back(letters);
        e.dynamics.insert(e.dynamics.end(), others.begin(), others.end());
    }
    for (const Element& o : Elements(xml, "octave-shift")) {
        const std::string type = Attribute(o.tag, "type");
        if (type == "up" || type == "down")
            ++e.octaves;
    }
    for (const Element& p : Elements(xml, "pedal")) {
        // A pedal drawn as a bracket line has no sign, unless asked for one.
        const std::string type = Attribute(p.tag, "type"), line = Attribute(p.tag, "line"),
                          sign = Attribute(p.tag, "sign");
        if (type == "start" && (sign == "yes" || (sign.empty() && line != "yes")))
            ++e.pedals;
    }
    for (const Element& w : Elements(xml, "words")) {
        // The music font's signs in words are drawn as glyphs: its dynamics are looked for
        // as dynamics, the other signs not at all.
        const std::string decoded = DecodeEntities(w.content);
        std::string letters;
        for (size_t i = 0; i < decoded.size(); ++i) {
            if (decoded[i] != kMusicSignMark || i + 1 == decoded.size()) {
                letters += decoded[i];
                continue;
            }
            const std::string markup = MusicSignMarkup(decoded[++i]);
            const std::string dynamic = "\\symbol{dyn";
            if (markup.rfind(dynamic, 0) == 0)
                e.dynamics.push_back(markup.substr(dynamic.size(), markup.size() - dynamic.size() - 1));
        }
        const std::string text = WithoutSpace(letters);
        if (!text.empty())
            e.words.push_back(text);
    }
    // The name of a group of parts that have none of their own is printed in their place,
    // unless it begins within another such group.
    for (const Element& list : Elements(xml, "part-list")) {
        struct Group
        {
            std::string name;
            int first = 0, last = -1;
            bool named = false;   // one of its parts has a name of its own
        };
        std::map<std::string, Group> open;
        std::vector<Group> groups;
        int parts = 0;
        for (size_t at = list.content.find('<'); at != std::string::npos; at = list.content.find('<', at + 1)) {
            const std::string_view rest = std::string_view(list.content).substr(at);
            if (rest.starts_with("<score-part") && (rest[11] == ' ' || rest[11] == '>')) {
                const std::vector<Element> part = Elements(std::string(rest), "score-part");
                std::string name;
                if (!part.empty())
                    for (const Element& n : Elements(part[0].content, "part-name"))
                        name = Trimmed(DecodeEntities(n.content));
                if (name == "MusicXML Part" || name.starts_with("part-") || name.starts_with("Part_"))
                    name.clear();
                std::string abbreviation;
                if (!part.empty())
                    for (const Element& n : Elements(part[0].content, "part-abbreviation"))
                        abbreviation = Trimmed(DecodeEntities(n.content));
                for (auto& [number, g] : open)
                    g.named = g.named || !name.empty() || !abbreviation.empty();
                ++parts;
            } else if (rest.starts_with("<part-group ")) {
                const std::vector<Element> group = Elements(std::string(rest), "part-group");
                if (group.empty())
                    continue;
                const std::string number = Attribute(group[0].tag, "number");
                if (Attribute(group[0].tag, "type") == "start") {
                    Group g;
                    g.first = parts;
                    for (const Element& n : Elements(group[0].content, "group-name"))
                        if (Attribute(n.tag, "print-object") != "no")
                            g.name = WithoutSpace(DecodeEntities(n.content));
                    open[number] = g;
                } else if (Attribute(group[0].tag, "type") == "stop" && open.count(number)) {
                    Group g = open[number];
                    open.erase(number);
                    g.last = parts - 1;
                    if (!g.name.empty() && !g.named && g.last >= g.first)
                        groups.push_back(g);
                }
            }
        }
        for (const Group& g : groups)
            if (std::none_of(groups.begin(), groups.end(),
                             [&](const Group& o) { return o.first < g.first && g.first <= o.last; }))
                e.words.push_back(g.name);
    }
    // A chord's fermata is the chord's: one is printed, whichever of its notes holds it, so the
    // fermatas of the notes that join a chord are not counted. A barline's fermatas are, but
    // not those of a barline in the middle of a measure.
    for (const Element& n : Elements(xml, "note"))
        if (n.content.find("<chord") == std::string::npos)
            e.fermatas += static_cast<int>(Elements(n.content, "fermata").size());
    for (const Element& b : Elements(xml, "barline"))
        if (Attribute(b.tag, "location") != "middle")
            e.fermatas += static_cast<int>(Elements(b.content, "fermata").size());
    for (const Element& l : Elements(xml, "lyric")) {
        const std::vector<Element> texts = Elements(l.content, "text");
        if (texts.empty())
            continue;
        // Texts joined by elisions make one syllable, drawn a blank apart.
        std::string joined;
        for (const Element& t : texts) {
            const std::string part = Trimmed(DecodeEntities(t.content));
            if (!part.empty())
                joined += (joined.empty() ? "" : " ") + part;
        }
        const std::string& text = joined;
        if (!text.empty())
            e.lyrics.push_back(text);
    }
    return e;
}

// ---------------------------------------------------------------- the checks of one page

struct StaffLines
{
    std::vector<const AuditItem*> lines;   // top to bottom
};

// The staff lines grouped into staves: lines of one extent at equal distances.
std::vector<StaffLines> GroupStaves(const std::vector<AuditItem>& items)
{
    std::vector<const AuditItem*> lines;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kStaffLine)
            lines.push_back(&i);
    std::sort(lines.begin(), lines.end(), [](const AuditItem* a, const AuditItem* b) {
        if (a->box.left != b->box.left)
            return a->box.left < b->box.left;
        if (a->box.right != b->box.right)
            return a->box.right < b->box.right;
        return a->box.top < b->box.top;
    });
    std::vector<StaffLines> staves;
    for (const AuditItem* l : lines) {
        if (!staves.empty()) {
            StaffLines& s = staves.back();
            const AuditItem* last = s.lines.back();
            const int gap = l->box.top - last->box.top;
            const int space = s.lines.size() > 1 ? last->box.top - s.lines[s.lines.size() - 2]->box.top : gap;
            if (last->box.left == l->box.left && last->box.right == l->box.right && gap > 0 && gap < 600
                && std::abs(gap - space) <= 3) {
                s.lines.push_back(l);
                continue;
            }
        }
        staves.push_back(StaffLines{{l}});
    }
    return staves;
}

// How far a point lies outside a box (0 inside it).
int Distance(CPoint p, const CRect& r)
{
    const int dx = std::max({r.left - p.x, p.x - r.right, 0});
    const int dy = std::max({r.top - p.y, p.y - r.bottom, 0});
    return static_cast<int>(std::lround(std::hypot(dx, dy)));
}

bool SegmentMeetsBox(CPoint a, CPoint b, const CRect& box);

// Ties and slurs against the chords they join and the stems under them. A curve is drawn in
// several passes (its thickness) that share their ends; each tie of a group is one curve.
void CheckCurves(const std::vector<AuditItem>& all, int page, AuditFindings& out)
{
    struct Chord
    {
        CRect heads, ink;   // its heads, and its heads with its stem
        CRect marks;        // with the marks drawn over or under its heads as well
        CRect column;       // with the stems of other voices' chords sharing its heads as well
        bool any = false;
        int space = 0;      // a head's height: about a staff space
    };
    std::map<const void*, Chord> chords;
    std::vector<const AuditItem*> stems;
    const auto add = [](CRect& box, const CRect& r, bool first) {
        box = first ? r
                    : CRect(std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                            std::max(box.bottom, r.bottom));
    };
    for (const AuditItem& i : all) {
        if (i.drawnKind != DrawnKind::kChord || !i.object)
            continue;
        if (i.kind == AuditItem::kHead) {
            Chord& c = chords[i.object];
            add(c.ink, i.box, !c.any);
            add(c.heads, i.box, !c.any);
            c.any = true;
            c.space = std::max(c.space, i.box.Height());
        } else if (i.kind == AuditItem::kStem) {
            stems.push_back(&i);
        }
    }
    // A chord of a tablature staff draws its fret numbers instead of heads: they are its
    // heads, which its ties and slurs join.
    const auto fretNumber = [](const std::string& text) {
        const std::string t = Trimmed(text);
        const size_t first = t.front() == '(' ? 1 : 0;
        const size_t last = t.back() == ')' ? t.size() - 1 : t.size();
        return first < last && std::all_of(t.begin() + static_cast<std::ptrdiff_t>(first),
                                           t.begin() + static_cast<std::ptrdiff_t>(last),
                                           [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    std::set<const void*> withHeads;
    for (const auto& [object, c] : chords)
        withHeads.insert(object);
    for (const AuditItem& i : all) {
        if (i.drawnKind != DrawnKind::kChord || !i.object || i.kind != AuditItem::kText || withHeads.count(i.object)
            || Trimmed(i.text).empty() || !fretNumber(i.text))
            continue;
        Chord& c = chords[i.object];
        add(c.ink, i.box, !c.any);
        add(c.heads, i.box, !c.any);
        c.any = true;
        c.space = std::max(c.space, i.box.Height());
    }
    for (const AuditItem* s : stems) {
        auto it = chords.find(s->object);
        if (it != chords.end())
            add(it->second.ink, s->box, false);
    }
    // A slur ends beyond the staccato, accent or tenuto of its note, as engravers place it: the
    // marks drawn with a chord in the column of its heads reach as far as the slur's end may lie.
    for (auto& [object, c] : chords)
        c.marks = c.ink;
    for (const AuditItem& i : all) {
        // Its own marks, and the signs it carries (drawn by its attachments).
        const void* chord = i.drawnKind == DrawnKind::kChord ? i.object : i.drawnKind == DrawnKind::kAttachment ? i.owner : nullptr;
        if (!chord || i.kind != AuditItem::kGlyph)
            continue;
        auto it = chords.find(chord);
        if (it == chords.end() || !it->second.any)
            continue;
        Chord& c = it->second;
        if (i.box.right > c.heads.left && i.box.left < c.heads.right)
            add(c.marks, i.box, false);
    }
    // A chord of another voice drawn on the same heads raises its stem from them: a slur's end
    // goes beyond that stem's tip, as engravers place it, and is as near its note there.
    for (auto& [object, c] : chords) {
        c.column = c.marks;
        if (!c.any)
            continue;
        for (const auto& [other, o] : chords)
            if (other != object && o.any && o.heads.left < c.heads.right && c.heads.left < o.heads.right
                && o.heads.top < c.heads.bottom && c.heads.top < o.heads.bottom)
                add(c.column, o.ink, false);
    }
    // A grace note's or cue note's small head measures no staff space: the page's usual head
    // does.
    std::vector<int> heights;
    for (const auto& [object, c] : chords)
        heights.push_back(c.space);
    if (!heights.empty()) {
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        for (auto& [object, c] : chords)
            c.space = std::max(c.space, heights[heights.size() / 2]);
    }
    // The curves: one per object and pair of ends, the passes of its thickness together.
    std::map<std::tuple<const void*, int, int, int, int>, std::vector<const AuditItem*>> curves;
    for (const AuditItem& i : all)
        if ((i.drawnKind == DrawnKind::kTie || i.drawnKind == DrawnKind::kSlur) && i.curve.size() >= 4
            && (i.curve.size() - 1) % 3 == 0)
            curves[{i.object, i.curve.front().x, i.curve.front().y, i.curve.back().x, i.curve.back().y}].push_back(&i);
    for (const auto& [key, passes] : curves) {
        const AuditItem& first = *passes.front();
        const bool tie = first.drawnKind == DrawnKind::kTie;
        // Each end that joins a note lies near it: a tie within two staff spaces of its heads'
        // outside edge, a slur within two of its heads or stem. A slur's end far away along the
        // line belongs to another system's part of it.
        for (const bool atStart : {true, false}) {
            const void* chord = atStart ? first.startChord : first.endChord;
            const auto it = chord ? chords.find(chord) : chords.end();
            if (it == chords.end() || !it->second.any)
                continue;
            const Chord& c = it->second;
            const CPoint end = atStart ? first.curve.front() : first.curve.back();
            const CRect& near = tie ? c.heads : c.ink;
            if (!tie && std::max(near.left - end.x, end.x - near.right) > 3 * c.space)
                continue;
            const int apart = Distance(end, tie ? near : c.column);
            if (apart > 2 * c.space + kAuditTolerance)
                out.Add(tie ? "tie far from note" : "slur far from note",
                        "page " + std::to_string(page + 1) + " at " + std::to_string(end.x) + "," + std::to_string(end.y)
                            + ": its " + (atStart ? "start " : "end ") + std::to_string(apart) + " from its note at "
                            + std::to_string(near.left) + "," + std::to_string(near.top) + " "
                            + std::to_string(near.right) + "," + std::to_string(near.bottom));
        }
        if (tie)
            continue;
        // A slur passes above or below the stems of the notes under it, never through one: a
        // stem crossed well inside its length (not at its tip, where a slur may start or end).
        // The outer passes of its thickness, each a line of points.
        std::vector<std::vector<CPoint>> lines;
        for (const AuditItem* pass : {passes.front(), passes.back()}) {
            std::vector<CPoint>& line = lines.emplace_back();
            for (size_t k = 0; 3 * k + 3 < pass->curve.size(); ++k)
                for (int n = 0; n <= 48; ++n)
                    line.push_back(BezierAt(pass->curve, k, n / 48.0));
        }
        const int left = first.curve.front().x, right = first.curve.back().x;
        std::set<const AuditItem*> crossed;
        for (const AuditItem* s : stems) {
            const int x = (s->box.left + s->box.right) / 2;
            if (x <= std::min(left, right) || x >= std::max(left, right) || crossed.count(s))
                continue;
            for (const std::vector<CPoint>& line : lines) {
                for (size_t a = 0; a + 1 < line.size() && !crossed.count(s); ++a) {
                    const CPoint& p = line[a];
                    const CPoint& q = line[a + 1];
                    if ((p.x - x) * static_cast<long long>(q.x - x) > 0 || p.x == q.x)
                        continue;
                    const int y = p.y + static_cast<int>(static_cast<long long>(q.y - p.y) * (x - p.x) / (q.x - p.x));
                    const int margin = 2 * kAuditTolerance;
                    if (y > s->box.top + margin && y < s->box.bottom - margin) {
                        crossed.insert(s);
                        out.Add("slur over stem", "page " + std::to_string(page + 1) + " at " + std::to_string(x) + ","
                                                      + std::to_string(y) + ": the slur from "
                                                      + std::to_string(first.curve.front().x) + ","
                                                      + std::to_string(first.curve.front().y)
                                                      + " crosses the stem " + std::to_string(s->box.top) + " to "
                                                      + std::to_string(s->box.bottom));
                        break;
                    }
                }
            }
        }
        // The marks drawn with the notes between its ends (a mordent, a staccato, an accent)
        // stand under or over the slur, never on it.
        std::set<const AuditItem*> marked;
        for (const AuditItem& m : all) {
            // A chord draws some of its marks itself and hands the others to their attachments.
            const void* chord = m.drawnKind == DrawnKind::kChord        ? m.object
                                : m.drawnKind == DrawnKind::kAttachment ? m.owner
                                                                        : nullptr;
            if (m.kind != AuditItem::kGlyph || !chord || chord == first.startChord || chord == first.endChord
                || m.box.left <= std::min(left, right)
                || m.box.right >= std::max(left, right))
                continue;
            const CRect inner = Deflated(m.box, kAuditTolerance);
            if (inner.right <= inner.left || inner.bottom <= inner.top)
                continue;
            for (const std::vector<CPoint>& line : lines) {
                for (size_t a = 0; a + 1 < line.size() && !marked.count(&m); ++a)
                    if (SegmentMeetsBox(line[a], line[a + 1], inner)) {
                        marked.insert(&m);
                        out.Add("slur over mark", "page " + std::to_string(page + 1) + ": the slur from "
                                                      + std::to_string(first.curve.front().x) + ","
                                                      + std::to_string(first.curve.front().y) + " through "
                                                      + Describe(m) + " at " + std::to_string(m.box.left) + ","
                                                      + std::to_string(m.box.top));
                    }
            }
        }
    }
}

// Whether the segment from a to b passes through the box (its ends may lie outside it).
bool SegmentMeetsBox(CPoint a, CPoint b, const CRect& box)
{
    if (box.right <= box.left || box.bottom <= box.top)
        return false;
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {static_cast<double>(a.x - box.left), static_cast<double>(box.right - a.x),
                        static_cast<double>(a.y - box.top), static_cast<double>(box.bottom - a.y)};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] <= 0)
                return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 >= t1)
            return false;
    }
    return true;
}

// Hairpins stand clear of the notes and outside the staff, as a dynamic does: no line of one
// passes through a head, a stem, an accidental or a line of a five-line staff. One ends before the dynamic or word it leads to and starts after the
// one it follows: no line passes through a text either.
void CheckHairpins(const std::vector<AuditItem>& all, const std::vector<const AuditItem*>& staffLines, int page,
                   AuditFindings& out)
{
    std::set<std::pair<const void*, const AuditItem*>> met;
    // Nor does one run just above or below a dynamic, within a staff space of it: it ends before
    // the dynamic it leads to.
    std::map<const void*, CRect> hairpins;
    for (const AuditItem& line : all)
        if (line.drawnKind == DrawnKind::kHairpin && line.curve.size() == 2) {
            auto [it, fresh] = hairpins.try_emplace(line.object, line.box);
            CRect& r = it->second;
            r = CRect(std::min(r.left, line.box.left), std::min(r.top, line.box.top), std::max(r.right, line.box.right),
                      std::max(r.bottom, line.box.bottom));
        }
    for (const auto& [object, r] : hairpins)
        for (const AuditItem& o : all) {
            if (o.kind != AuditItem::kDynamic || o.drawnKind == DrawnKind::kHairpin)
                continue;
            const int space = std::max(o.fontHeight / 4, 1);
            const int across = std::min(r.right, o.box.right) - std::max(r.left, o.box.left);
            const int apart = std::max(o.box.top - r.bottom, r.top - o.box.bottom);
            if (across > kAuditTolerance && apart < space && met.insert({object, &o}).second)
                out.Add("hairpin over text", Where(page, r) + ": the hairpin runs " + (apart > 0 ? "beside " : "through ")
                                                 + Describe(o) + " at " + std::to_string(o.box.left) + ","
                                                 + std::to_string(o.box.top));
        }
    // One hairpin that follows another ("< >") starts where that one ends, not beside or over its
    // end: two whose spans overlap only in part, one's end over the other's start, within three
    // times the height of the taller of them (two staff spaces and more: stacked on each other).
    for (auto a = hairpins.begin(); a != hairpins.end(); ++a)
        for (auto b = std::next(a); b != hairpins.end(); ++b) {
            const CRect& p = a->second;
            const CRect& q = b->second;
            const int across = std::min(p.right, q.right) - std::max(p.left, q.left);
            const bool contained = (p.left <= q.left && q.right <= p.right) || (q.left <= p.left && p.right <= q.right);
            const int apart = std::max(q.top - p.bottom, p.top - q.bottom);
            const int height = std::max(p.bottom - p.top, q.bottom - q.top);
            if (across > kAuditTolerance && !contained && apart < 3 * height)
                out.Add("hairpin over hairpin", Where(page, p) + ": the hairpin runs into the one at "
                                                    + std::to_string(q.left) + "," + std::to_string(q.top) + " "
                                                    + std::to_string(q.right) + "," + std::to_string(q.bottom));
        }
    for (const AuditItem& line : all) {
        if (line.drawnKind != DrawnKind::kHairpin || line.curve.size() != 2)
            continue;
        // Nor does one stand in the staff, on its lines.
        for (const AuditItem* l : staffLines)
            if (SegmentMeetsBox(line.curve[0], line.curve[1], l->box) && met.insert({line.object, l}).second)
                out.Add("hairpin over staff line", "page " + std::to_string(page + 1) + ": the hairpin from "
                                                       + std::to_string(line.curve[0].x) + ","
                                                       + std::to_string(line.curve[0].y) + " to "
                                                       + std::to_string(line.curve[1].x) + ","
                                                       + std::to_string(line.curve[1].y) + " on the staff line at y "
                                                       + std::to_string(l->box.top));
        for (const AuditItem& o : all) {
            const bool note = o.kind == AuditItem::kHead || o.kind == AuditItem::kStem || o.kind == AuditItem::kAccidental;
            const bool text = (o.kind == AuditItem::kText && !o.rotated && !Trimmed(o.text).empty())
                              || o.kind == AuditItem::kDynamic;
            if ((!note && !text) || o.drawnKind == DrawnKind::kHairpin)
                continue;
            // A stem is thinner than the tolerance: only its ends are forgiven.
            const CRect box = o.kind == AuditItem::kStem
                                  ? CRect(o.box.left, o.box.top + kAuditTolerance, o.box.right, o.box.bottom - kAuditTolerance)
                                  : Deflated(o.box, kAuditTolerance);
            if (!SegmentMeetsBox(line.curve[0], line.curve[1], box))
                continue;
            // Both lines of one hairpin through one mark are one fault.
            if (!met.insert({line.object, &o}).second)
                continue;
            out.Add(note ? "hairpin over note" : "hairpin over text",
                    "page " + std::to_string(page + 1) + ": the hairpin from " + std::to_string(line.curve[0].x) + ","
                        + std::to_string(line.curve[0].y) + " to " + std::to_string(line.curve[1].x) + ","
                        + std::to_string(line.curve[1].y) + " through " + Describe(o) + " at "
                        + std::to_string(o.box.left) + "," + std::to_string(o.box.top) + " "
                        + std::to_string(o.box.right) + "," + std::to_string(o.box.bottom));
        }
    }
}

// Stems against the staves: a stem runs from its heads to its beam or its length, and a
// beam across two staves lies between them; a stem drawn across all the lines of a staff its
// heads do not stand on (a beam put beyond both staves) is an engraving fault. The heads'
// own staff is the nearest: a stem from ledger lines below it may cross it to a beam above.
// A turned text (a glissando's "gliss.") keeps clear of the turned glyphs drawn with it (the
// wave along its line). Both boxes are measured unturned from their anchors: turned back by
// the same angle the anchors stand in one frame, where the boxes can be compared.
void CheckTurnedTexts(const std::vector<AuditItem>& all, int page, AuditFindings& out)
{
    const auto unturned = [](const AuditItem& i) {
        const double a = i.escapement * std::numbers::pi / 1800.0;
        const double ux = std::cos(a), uy = -std::sin(a);   // along the baseline, y downwards
        const double vx = std::sin(a), vy = std::cos(a);    // across it, downwards
        const int x = static_cast<int>(std::lround(i.anchor.x * ux + i.anchor.y * uy));
        const int y = static_cast<int>(std::lround(i.anchor.x * vx + i.anchor.y * vy));
        const int dx = x - i.anchor.x, dy = y - i.anchor.y;
        return CRect(i.box.left + dx, i.box.top + dy, i.box.right + dx, i.box.bottom + dy);
    };
    for (const AuditItem& t : all) {
        if (t.kind != AuditItem::kText || !t.rotated || Trimmed(t.text).empty())
            continue;
        const CRect text = Deflated(unturned(t), kAuditTolerance);
        for (const AuditItem& g : all) {
            if (&g == &t || g.kind == AuditItem::kText || !g.rotated || g.escapement != t.escapement || g.object != t.object)
                continue;
            if (Overlaps(text, unturned(g))) {
                out.Add("turned text over its line", Where(page, t.box) + ": \"" + t.text + "\" over " + Describe(g));
                break;
            }
        }
    }
}

void CheckStems(const std::vector<AuditItem>& all, const std::vector<StaffLines>& staves, int page,
                AuditFindings& out)
{
    std::map<const void*, CRect> heads;
    for (const AuditItem& i : all) {
        if (i.drawnKind != DrawnKind::kChord || !i.object || i.kind != AuditItem::kHead)
            continue;
        auto [it, fresh] = heads.try_emplace(i.object, i.box);
        if (!fresh)
            it->second = CRect(std::min(it->second.left, i.box.left), std::min(it->second.top, i.box.top),
                               std::max(it->second.right, i.box.right), std::max(it->second.bottom, i.box.bottom));
    }
    for (const AuditItem& s : all) {
        // The stems drawn with their chords, however long: a vertical of the chord's own that
        // ends at its heads.
        if ((s.kind != AuditItem::kStem && s.kind != AuditItem::kVertical) || s.drawnKind != DrawnKind::kChord
            || !s.object)
            continue;
        const auto it = heads.find(s.object);
        if (it == heads.end())
            continue;
        const CRect& h = it->second;
        const int x = (s.box.left + s.box.right) / 2;
        const bool atHeads = (s.box.top >= h.top - 10 && s.box.top <= h.bottom + 10)
                             || (s.box.bottom >= h.top - 10 && s.box.bottom <= h.bottom + 10);
        if (!atHeads || x < h.left - 5 || x > h.right + 5)
            continue;
        // The heads' own staff is the one nearest to them, their ledger lines' staff; heads on
        // ledger lines halfway between two staves may be either's.
        const auto apart = [&h](const StaffLines& staff) {
            return std::max({staff.lines.front()->box.top - h.bottom, h.top - staff.lines.back()->box.bottom, 0});
        };
        int nearest = INT_MAX;
        for (const StaffLines& staff : staves)
            if (x >= staff.lines.front()->box.left && x <= staff.lines.front()->box.right)
                nearest = std::min(nearest, apart(staff));
        for (const StaffLines& staff : staves) {
            if (staff.lines.size() < 5)
                continue;
            const CRect& top = staff.lines.front()->box;
            const CRect& bottom = staff.lines.back()->box;
            if (x < top.left || x > top.right || apart(staff) <= nearest + (bottom.top - top.top) / 4)
                continue;
            if (s.box.top < top.top - kAuditTolerance && s.box.bottom > bottom.bottom + kAuditTolerance) {
                out.Add("stem through staff", "page " + std::to_string(page + 1) + " at " + std::to_string(x) + ","
                                                  + std::to_string(s.box.top) + ": the stem to "
                                                  + std::to_string(s.box.bottom) + " of heads at "
                                                  + std::to_string(h.top) + " crosses the staff "
                                                  + std::to_string(top.top) + " to " + std::to_string(bottom.bottom));
                break;
            }
        }
    }
}

// The signs a note carries (articulations, ornaments, fingerings, technical marks, fermatas:
// the music glyphs its attachments draw) keep clear of every head, of each other and of the
// texts, dynamics and fret numbers around them: a sign over a head or a number reads as
// neither. The glyphs of one attachment (a trill's sign and its wave) are one sign.
void CheckSigns(const std::vector<AuditItem>& all, const std::vector<const AuditItem*>& texts,
                const std::vector<const AuditItem*>& heads, int page, AuditFindings& out)
{
    std::vector<const AuditItem*> signs;
    for (const AuditItem& i : all)
        if (i.kind == AuditItem::kGlyph && i.drawnKind == DrawnKind::kAttachment && i.object)
            signs.push_back(&i);
    const auto report = [&](const char* kind, const AuditItem& sign, const AuditItem& other) {
        out.Add(kind, Where(page, sign.box) + ": " + Describe(sign) + " over " + Describe(other) + " at "
                          + std::to_string(other.box.left) + "," + std::to_string(other.box.top));
    };
    for (size_t a = 0; a < signs.size(); ++a) {
        const AuditItem& s = *signs[a];
        const CRect inner = Deflated(s.box, kAuditTolerance);
        if (inner.right <= inner.left || inner.bottom <= inner.top)
            continue;
        for (const AuditItem* h : heads)
            if (Overlaps(inner, h->box)) {
                report("sign over head", s, *h);
                break;
            }
        for (size_t b = a + 1; b < signs.size(); ++b) {
            const AuditItem& o = *signs[b];
            if (o.object != s.object && !(o.box == s.box && o.code == s.code) && Overlaps(inner, o.box))
                report("sign over sign", s, o);
        }
        for (const AuditItem* t : texts)
            if (t->object != s.object && Overlaps(inner, t->box)) {
                report("sign over text", s, *t);
                break;
            }
    }
}

// The y ranges (top, bottom) of the tablature staves drawn on a page.
using TabStaves = std::vector<std::pair<int, int>>;

void AuditPage(const std::vector<AuditItem>& items, int page, const CRect& paper, AuditFindings& out,
               const TabStaves& tablature = {})
{
    // A vertical is a stem when one of its ends lies at a head: a short one, or one whose
    // other end meets a beam (a stem reaching to a beam on the other staff). A barline may
    // begin beside a head too, but reaches no beam.
    std::vector<AuditItem> all = items;
    std::vector<const AuditItem*> heads, beams;
    for (const AuditItem& i : all) {
        if (i.kind == AuditItem::kHead)
            heads.push_back(&i);
        else if (i.kind == AuditItem::kBeam)
            beams.push_back(&i);
    }
    const auto atBeam = [&beams](const CRect& v, int y) {
        return std::any_of(beams.begin(), beams.end(), [&](const AuditItem* b) {
            return v.left <= b->box.right + 5 && v.right >= b->box.left - 5 && y >= b->box.top - 10
                   && y <= b->box.bottom + 10;
        });
    };
    for (AuditItem& v : all) {
        if (v.kind != AuditItem::kVertical)
            continue;
        for (const AuditItem* h : heads) {
            const bool atX = v.box.left <= h->box.right + 5 && v.box.right >= h->box.left - 5;
            const bool topAtHead = v.box.top >= h->box.top - 10 && v.box.top <= h->box.bottom + 10;
            const bool bottomAtHead = v.box.bottom >= h->box.top - 10 && v.box.bottom <= h->box.bottom + 10;
            const bool shortOne = v.box.Height() < 12 * std::max(1, h->box.Height());
            const bool toBeam = (topAtHead && atBeam(v.box, v.box.bottom)) || (bottomAtHead && atBeam(v.box, v.box.top));
            if (atX && (topAtHead || bottomAtHead) && (shortOne || toBeam)) {
                v.kind = AuditItem::kStem;
                break;
            }
        }
    }

    // Off the paper, and music outside the printable area (the paper less 4 mm, what common
    // printers cannot reach). Marks next to each other count once: a staff, a brace drawn in
    // many strokes, a system that runs off the page.
    const CRect printable = Deflated(paper, kPrinterMargin);
    struct Cluster
    {
        CRect box;
        const AuditItem* first;
    };
    std::vector<Cluster> offPaper, outside;
    const auto gather = [](std::vector<Cluster>& clusters, const AuditItem& i) {
        for (Cluster& c : clusters)
            if (Overlaps(Deflated(c.box, -300), i.box)) {
                c.box = CRect(std::min(c.box.left, i.box.left), std::min(c.box.top, i.box.top),
                              std::max(c.box.right, i.box.right), std::max(c.box.bottom, i.box.bottom));
                return;
            }
        clusters.push_back(Cluster{i.box, &i});
    };
    for (const AuditItem& i : all) {
        if (i.box.left < paper.left || i.box.top < paper.top || i.box.right > paper.right || i.box.bottom > paper.bottom)
            gather(offPaper, i);
        else if (i.kind != AuditItem::kText
                 && (i.box.left < printable.left || i.box.top < printable.top || i.box.right > printable.right
                     || i.box.bottom > printable.bottom))
            gather(outside, i);
    }
    for (const Cluster& c : offPaper)
        out.Add("off paper", Where(page, c.box) + ": " + Describe(*c.first) + " and what is drawn with it");
    for (const Cluster& c : outside)
        out.Add("outside printable area", Where(page, c.box) + ": " + Describe(*c.first) + " and what is drawn with it");

    // Texts over other marks. Staff lines count only on five-line staves that are no
    // tablature: texts that belong in a staff (fret numbers) stand on the lines of tablature
    // staves, whatever their number of strings.
    std::vector<StaffLines> staves = GroupStaves(all);
    std::vector<const AuditItem*> fiveLines;
    const auto onTablature = [&tablature](const StaffLines& s) {
        const int top = s.lines.front()->box.top;
        const int bottom = s.lines.back()->box.bottom;
        return std::any_of(tablature.begin(), tablature.end(), [&](const std::pair<int, int>& t) {
            return top >= t.first - kAuditTolerance && bottom <= t.second + kAuditTolerance;
        });
    };
    for (const StaffLines& s : staves)
        if (s.lines.size() == 5 && !onTablature(s))
            fiveLines.insert(fiveLines.end(), s.lines.begin(), s.lines.end());
    // The signs of octave lines and pedal marks stand beside the music as texts do, and count
    // as texts here.
    std::vector<const AuditItem*> texts;
    for (const AuditItem& i : all)
        if ((i.kind == AuditItem::kText && !i.rotated && !Trimmed(i.text).empty()) || i.kind == AuditItem::kDynamic
            || i.kind == AuditItem::kOctave || i.kind == AuditItem::kPedal)
            texts.push_back(&i);
    for (size_t a = 0; a < texts.size(); ++a) {
        const AuditItem& t = *texts[a];
        const CRect inner = Deflated(t.box, kAuditTolerance);
        if (inner.right <= inner.left || inner.bottom <= inner.top)
            continue;
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const AuditItem& u = *texts[b];
            if (u.box == t.box && u.text == t.text)
                continue;   // drawn twice in one place
            if (t.kind == AuditItem::kPedal && u.kind == AuditItem::kPedal)
                continue;   // pedal signs on each other are counted as stacked
            if (Overlaps(inner, Deflated(u.box, 0)))
                out.Add("text over text", Where(page, t.box) + ": " + Describe(t) + " over " + Describe(u) + " at "
                                              + std::to_string(u.box.left) + "," + std::to_string(u.box.top));
        }
        for (const AuditItem& o : all) {
            const char* kind = nullptr;
            switch (o.kind) {
            case AuditItem::kHead: kind = "text over head"; break;
            case AuditItem::kAccidental: kind = "text over accidental"; break;
            case AuditItem::kStem: kind = "text over stem"; break;
            case AuditItem::kBeam: kind = "text over beam"; break;
            default: break;
            }
            if (kind && Overlaps(inner, o.box))
                out.Add(kind, Where(page, t.box) + ": " + Describe(t) + " over " + Describe(o) + " at "
                                  + std::to_string(o.box.left) + "," + std::to_string(o.box.top));
        }
        for (const AuditItem* l : fiveLines)
            if (Overlaps(inner, l->box)) {
                out.Add("text over staff line", Where(page, t.box) + ": " + Describe(t) + " over the staff line at y "
                                                    + std::to_string(l->box.top));
                break;
            }
    }

    // Note heads clear of the barlines: a vertical that spans a staff from its top line to its
    // bottom line (a barline, not a stem or a hook) must not run through a head.
    for (const AuditItem& v : all) {
        if (v.kind != AuditItem::kVertical || v.drawnKind == DrawnKind::kVolta)
            continue;
        const bool spansStaff = std::any_of(staves.begin(), staves.end(), [&v](const StaffLines& s) {
            return s.lines.size() >= 2 && v.box.top <= s.lines.front()->box.top + kAuditTolerance
                   && v.box.bottom >= s.lines.back()->box.bottom - kAuditTolerance
                   && v.box.left < s.lines.front()->box.right && v.box.right > s.lines.front()->box.left;
        });
        if (!spansStaff)
            continue;
        for (const AuditItem* h : heads)
            if (Overlaps(Deflated(h->box, kAuditTolerance), v.box))
                out.Add("head over barline", Where(page, h->box) + ": " + Describe(*h) + " over the barline at x "
                                                 + std::to_string(v.box.left));
    }

    CheckCurves(all, page, out);
    CheckHairpins(all, fiveLines, page, out);
    CheckStems(all, staves, page, out);
    CheckTurnedTexts(all, page, out);

    // Tremolo strokes stand on the stem (or above or below a stemless head), clear of every
    // head: a stroke over a head reads as a struck-through note.
    for (const AuditItem& t : all) {
        if (t.kind != AuditItem::kGlyph || t.code < 0xE220 || t.code > 0xE224)
            continue;
        const CRect inner = Deflated(t.box, kAuditTolerance);
        for (const AuditItem* h : heads)
            if (Overlaps(inner, h->box)) {
                out.Add("tremolo over head", Where(page, t.box) + ": " + Describe(t) + " over " + Describe(*h) + " at "
                                                 + std::to_string(h->box.left) + "," + std::to_string(h->box.top));
                break;
            }
    }

    CheckSigns(all, texts, heads, page, out);

    // Two staves of a system stand apart by more than a staff space and a half: closer, the
    // lines of one run on into the next's and no reader tells where a staff ends (staves a
    // space apart are taken for one staff of ten lines).
    for (size_t a = 0; a < staves.size(); ++a) {
        const StaffLines& s = staves[a];
        const int space = s.lines.size() > 1 ? s.lines[1]->box.top - s.lines[0]->box.top : 0;
        if (s.lines.size() >= 10 && s.lines.size() % 5 == 0) {
            for (size_t k = 5; k < s.lines.size(); k += 5)
                out.Add("staves too close", Where(page, s.lines[k]->box) + ": the staff whose top line is at y "
                                                + std::to_string(s.lines[k]->box.top)
                                                + " stands one space under the staff above");
            continue;
        }
        if (s.lines.size() != 5)
            continue;
        for (size_t b = 0; b < staves.size(); ++b) {
            const StaffLines& t = staves[b];
            if (b == a || t.lines.size() != 5 || t.lines.front()->box.left != s.lines.front()->box.left
                || t.lines.front()->box.right != s.lines.front()->box.right)
                continue;
            const int gap = t.lines.front()->box.top - s.lines.back()->box.top;
            if (gap > 0 && 2 * gap < 3 * space)
                out.Add("staves too close", Where(page, t.lines.front()->box) + ": the staff whose top line is at y "
                                                + std::to_string(t.lines.front()->box.top) + " stands "
                                                + std::to_string(gap) + " under the staff above, its space "
                                                + std::to_string(space));
        }
    }

    // The clefs that start two staves stand clear of each other: a treble clef reaches more than
    // a space beyond its staff's lines, and staves brought so close that one clef's tail meets
    // the next one's loop read as a chain of lines with no staff of its own. The clef's tail and
    // loop stand at about one x, so boxes that overlap by a third of a space already meet.
    std::vector<const AuditItem*> clefs;
    for (const AuditItem& i : all)
        if (i.kind == AuditItem::kGlyph && i.code >= 0xE050 && i.code < 0xE07D)   // not the octave digits
            clefs.push_back(&i);
    // Nor does a clef, a change of clef within a bar too, stand on a note: the change has its
    // room before the note it stands at.
    // Nor does it touch what stands beside it: a head, dot, accidental, rest or flag of the
    // column before it (of any voice) or of its own note closer than an eighth of a space reads
    // as drawn into the clef.
    auto besideTheClef = [](const AuditItem& o) {
        return o.kind == AuditItem::kHead || o.kind == AuditItem::kAccidental || o.kind == AuditItem::kRest
               || (o.kind == AuditItem::kGlyph && o.code >= 0xE240 && o.code < 0xE260);
    };
    for (const AuditItem* c : clefs) {
        const CRect inner = Deflated(c->box, kAuditTolerance);
        bool over = false;
        for (const AuditItem& o : all)
            if ((o.kind == AuditItem::kHead || o.kind == AuditItem::kAccidental || o.kind == AuditItem::kRest)
                && Overlaps(inner, o.box)) {
                out.Add("clef over note", Where(page, c->box) + ": " + Describe(*c) + " over " + Describe(o) + " at "
                                              + std::to_string(o.box.left) + "," + std::to_string(o.box.top));
                over = true;
                break;
            }
        if (over)
            continue;
        const int gap = std::max(c->fontHeight / 32, 1);
        const CRect widened(c->box.left - gap, c->box.top + kAuditTolerance, c->box.right + gap,
                            c->box.bottom - kAuditTolerance);
        for (const AuditItem& o : all)
            if (besideTheClef(o) && Overlaps(widened, o.box)) {
                out.Add("clef touches note", Where(page, c->box) + ": " + Describe(*c) + " less than "
                                                 + std::to_string(gap) + " from " + Describe(o) + " at "
                                                 + std::to_string(o.box.left) + "," + std::to_string(o.box.top));
                break;
            }
    }
    for (size_t a = 0; a < clefs.size(); ++a)
        for (size_t b = a + 1; b < clefs.size(); ++b) {
            const CRect& p = clefs[a]->box;
            const CRect& q = clefs[b]->box;
            const int across = std::min(p.right, q.right) - std::max(p.left, q.left);
            const int down = std::min(p.bottom, q.bottom) - std::max(p.top, q.top);
            const int space = std::max(clefs[a]->fontHeight, clefs[b]->fontHeight) / 4;
            if (across * 2 > std::min(p.Width(), q.Width()) && down * 3 > space)
                out.Add("clefs meet", Where(page, p) + ": " + Describe(*clefs[a]) + " and " + Describe(*clefs[b]) + " at "
                                          + std::to_string(q.left) + "," + std::to_string(q.top));
        }

    // The hook that closes a volta and the hook that opens the next stand apart: on one spot
    // they read as one bracket running on.
    std::vector<const AuditItem*> hooks;
    for (const AuditItem& i : all)
        if (i.drawnKind == DrawnKind::kVolta && (i.kind == AuditItem::kVertical || i.kind == AuditItem::kStem))
            hooks.push_back(&i);
    for (size_t a = 0; a < hooks.size(); ++a)
        for (size_t b = a + 1; b < hooks.size(); ++b) {
            const AuditItem& p = *hooks[a];
            const AuditItem& q = *hooks[b];
            if (p.object != q.object && Overlaps(Deflated(p.box, -kAuditTolerance), q.box))
                out.Add("volta hooks meet", Where(page, p.box) + ": " + Describe(p) + " and " + Describe(q) + " at "
                                                + std::to_string(q.box.left) + "," + std::to_string(q.box.top));
        }

    // Pedal signs keep one line: a release and a press at one place stand side by side, never
    // one on or under the other (read down the page, the order of the two is lost).
    std::vector<const AuditItem*> pedalSigns;
    for (const AuditItem& i : all)
        if (i.kind == AuditItem::kPedal)
            pedalSigns.push_back(&i);
    for (size_t a = 0; a < pedalSigns.size(); ++a)
        for (size_t b = a + 1; b < pedalSigns.size(); ++b) {
            const CRect& p = pedalSigns[a]->box;
            const CRect& q = pedalSigns[b]->box;
            const int across = std::min(p.right, q.right) - std::max(p.left, q.left);
            const int apart = std::max(p.top, q.top) - std::min(p.bottom, q.bottom);
            const int narrower = std::min(p.Width(), q.Width());
            const int taller = std::max(p.Height(), q.Height());
            if (across > narrower / 3 && apart < taller)
                out.Add("pedal signs stacked", Where(page, p) + ": " + Describe(*pedalSigns[a]) + " and "
                                                   + Describe(*pedalSigns[b]) + " at " + std::to_string(q.left) + ","
                                                   + std::to_string(q.top));
        }

    // The dots of one note stand apart: two dots on one spot read as one, the rhythm as another.
    // (Two voices' dots on one spot are one dot they share.)
    std::vector<const AuditItem*> dots;
    for (const AuditItem* h : heads)
        if (h->code == 0xE1E7 && h->object)
            dots.push_back(h);
    for (size_t a = 0; a < dots.size(); ++a)
        for (size_t b = a + 1; b < dots.size(); ++b) {
            const CRect& d = dots[a]->box;
            const CRect& e = dots[b]->box;
            const int across = std::min(d.right, e.right) - std::max(d.left, e.left);
            const int down = std::min(d.bottom, e.bottom) - std::max(d.top, e.top);
            if (dots[a]->object == dots[b]->object && 2 * across > d.Width() && 2 * down > d.Height())
                out.Add("dots on each other", Where(page, d) + ": two dots of one note at one spot");
        }

    // Heads of different times over each other. Heads of one time stand at one spot (a unison
    // of two voices: one x and one height, though the two heads' shapes may differ) or side by
    // side (a second), where they may touch by a stem's width; heads of different times that
    // collide cover a good part of each other, and so do two heads a step apart drawn at one x.
    for (size_t a = 0; a < heads.size(); ++a)
        for (size_t b = a + 1; b < heads.size(); ++b) {
            const CRect& p = heads[a]->box;
            const CRect& q = heads[b]->box;
            if (std::abs(p.left - q.left) <= kAuditTolerance
                && std::abs((p.top + p.bottom) - (q.top + q.bottom)) <= 2 * kAuditTolerance)
                continue;
            const int across = std::min(p.right, q.right) - std::max(p.left, q.left);
            const int down = std::min(p.bottom, q.bottom) - std::max(p.top, q.top);
            const int narrower = std::min(p.Width(), q.Width());
            if (down > kAuditTolerance && across > kAuditTolerance && across * 10 > narrower * 4)
                out.Add("heads overlap", Where(page, p) + ": " + Describe(*heads[a]) + " and " + Describe(*heads[b])
                                             + " at " + std::to_string(q.left) + "," + std::to_string(q.top));
        }
}

// Every staff closes its last bar with a barline: its rightmost note or rest stands before a
// line drawn across all of the staff's lines. What may follow that line at the end of a
// system (a courtesy clef, key or time signature) is no note, so the staff's lines may run on
// past it. A staff that ends its notes with no line after them reads as torn off.
void CheckStaffEnds(const std::vector<AuditItem>& items, int page, AuditFindings& out)
{
    // A staff's lines stand a head's height apart: lines further apart are one-line staves
    // (percussion) that happen to stand evenly spaced, taken for one staff.
    std::vector<int> heights;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kHead)
            heights.push_back(i.box.Height());
    std::nth_element(heights.begin(), heights.begin() + static_cast<long>(heights.size() / 2), heights.end());
    const int head = heights.empty() ? INT_MAX / 4 : heights[heights.size() / 2];
    for (const StaffLines& staff : GroupStaves(items)) {
        if (staff.lines.size() < 4 || staff.lines.size() > 6
            || staff.lines[1]->box.top - staff.lines[0]->box.top > 2 * head)
            continue;
        const CRect& top = staff.lines.front()->box;
        const CRect& bottom = staff.lines.back()->box;
        const auto across = [&](const AuditItem& i) {
            return (i.kind == AuditItem::kVertical || i.kind == AuditItem::kStem || i.kind == AuditItem::kLine)
                   && i.box.Width() <= 2 * (bottom.top - top.top) / static_cast<int>(staff.lines.size() - 1)
                   && i.box.left >= top.left - kAuditTolerance && i.box.right <= top.right + kAuditTolerance
                   && i.box.top <= top.top + kAuditTolerance && i.box.bottom >= bottom.bottom - kAuditTolerance;
        };
        int line = INT_MIN;   // the right edge of the rightmost line across the staff
        int music = INT_MIN;  // the right edge of its rightmost head or rest
        for (const AuditItem& i : items) {
            if (across(i))
                line = std::max(line, i.box.right);
            else if ((i.kind == AuditItem::kHead || i.kind == AuditItem::kRest) && i.box.left >= top.left
                     && i.box.right <= top.right && i.box.bottom > top.top && i.box.top < bottom.bottom)
                music = std::max(music, i.box.right);
        }
        if (music != INT_MIN && line < music)
            out.Add("no closing barline", "page " + std::to_string(page + 1) + ": the staff " + std::to_string(top.top)
                                             + " to " + std::to_string(bottom.bottom) + " ends at x "
                                             + std::to_string(top.right) + " with its last note at "
                                             + std::to_string(music) + " and no barline after it");
    }
}


// ---------------------------------------------------------------- presence

// Dynamic marks drawn: runs of dynamic glyphs side by side on one baseline count as one mark.
int CountRuns(const std::vector<AuditItem>& items, AuditItem::Kind kind, bool (*starts)(char32_t) = nullptr)
{
    int n = 0;
    const AuditItem* last = nullptr;
    for (const AuditItem& i : items) {
        if (i.kind != kind) {
            continue;
        }
        if (starts) {
            if (starts(i.code))
                ++n;
            continue;
        }
        const bool joined = last && std::abs(i.box.bottom - last->box.bottom) <= i.fontHeight / 2
                            && i.box.left >= last->box.left && i.box.left - last->box.right <= i.fontHeight / 2;
        if (!joined)
            ++n;
        last = &i;
    }
    return n;
}

void CheckPresence(const Expected& expected, const std::vector<AuditItem>& items, AuditFindings& out)
{
    // Dynamics: each mark of the file finds its letters, unused, within one drawn mark (two
    // marks drawn side by side read as one) or, for a mark of its own words, among the texts.
    std::vector<std::pair<std::string, std::string>> runs;   // letters, used letters marked '*'
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kDynamic)
            runs.emplace_back(i.text, i.text);
    int octaves = CountRuns(items, AuditItem::kOctave);
    int pedals = CountRuns(items, AuditItem::kPedal, [](char32_t c) {
        return c == 0xE650 || c == 0xE651 || c == 0xE659 || c == 0xE65A;
    });
    std::vector<std::string> pieces;
    std::map<std::string, int> drawnTexts;
    for (const AuditItem& i : items) {
        if (i.kind != AuditItem::kText)
            continue;
        pieces.push_back(WithoutSpace(i.text));
        ++drawnTexts[Trimmed(i.text)];
        const std::string t = Trimmed(i.text);
        if (t == "8va" || t == "8vb" || t == "15ma" || t == "15mb" || t == "8" || t == "15")
            ++octaves;
        if (t == "Ped." || t == "Ped")
            ++pedals;
    }
    // Words first: what they use of the drawn texts is not there for a dynamic of its own words.
    // A text drawn as it stands in the file serves that word; the rest are looked for within
    // all texts, the longest words first, so that a short word ("cresc.") does not use up the
    // start of a longer one ("cresc. poco a poco") that was drawn as well.
    std::map<std::string, int> words;
    for (const std::string& w : expected.words)
        ++words[w];
    for (auto& [w, n] : words)
        for (std::string& piece : pieces)
            if (n > 0 && piece == w) {
                piece.assign(piece.size(), '\x01');
                --n;
            }
    std::string drawn;
    for (const std::string& piece : pieces)
        drawn += piece;
    std::vector<std::pair<std::string, int>> longestFirst(words.begin(), words.end());
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [w, n] : longestFirst) {
        int found = 0;
        for (size_t at = drawn.find(w); at != std::string::npos && found < n; at = drawn.find(w, at + w.size())) {
            drawn.replace(at, w.size(), std::string(w.size(), '\x01'));
            ++found;
        }
        const int total = static_cast<int>(std::count(expected.words.begin(), expected.words.end(), w));
        for (int i = found; i < n; ++i)
            out.Add("missing words", "\"" + w + "\" " + std::to_string(total) + " times in the file, "
                                         + std::to_string(total - n + found) + " drawn");
    }
    std::vector<std::string> dynamics = expected.dynamics;
    std::stable_sort(dynamics.begin(), dynamics.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& d : dynamics) {
        if (d.empty())
            continue;
        bool found = false;
        for (auto& [letters, free] : runs) {
            const size_t at = free.find(d);
            if (at != std::string::npos) {
                free.replace(at, d.size(), std::string(d.size(), '*'));
                found = true;
                break;
            }
        }
        if (!found) {
            const size_t at = drawn.find(d);
            if (at != std::string::npos) {
                drawn.replace(at, d.size(), std::string(d.size(), '\x01'));
                found = true;
            }
        }
        if (!found)
            out.Add("missing dynamic", "\"" + d + "\"");
    }
    for (int i = octaves; i < expected.octaves; ++i)
        out.Add("missing octave shift", std::to_string(expected.octaves) + " in the file, " + std::to_string(octaves)
                                            + " drawn");
    // The music font's fermatas, short, long and very long, over and under.
    const int fermatas = static_cast<int>(std::count_if(items.begin(), items.end(), [](const AuditItem& i) {
        return i.kind == AuditItem::kGlyph && i.code >= 0xE4C0 && i.code <= 0xE4CD;
    }));
    for (int i = fermatas; i < expected.fermatas; ++i)
        out.Add("missing fermata", std::to_string(expected.fermatas) + " in the file, " + std::to_string(fermatas)
                                       + " drawn");
    for (int i = pedals; i < expected.pedals; ++i)
        out.Add("missing pedal", std::to_string(expected.pedals) + " pedal signs in the file, " + std::to_string(pedals)
                                     + " drawn");
    // Syllables: each drawn text serves one syllable, itself or one that it holds (a syllable
    // drawn with its hyphen or elision).
    std::vector<std::string> unmatched;
    for (const std::string& l : expected.lyrics) {
        auto it = drawnTexts.find(l);
        if (it != drawnTexts.end() && it->second > 0)
            --it->second;
        else
            unmatched.push_back(l);
    }
    // A text that begins with the syllable is its own before it is one that merely holds it
    // ("mun -" serves "mun" rather than "un").
    std::vector<std::string> lost;
    for (const bool fromStart : {true, false}) {
        lost.clear();
        for (const std::string& l : unmatched) {
            bool found = false;
            for (auto& [text, n] : drawnTexts) {
                const size_t at = text.find(l);
                if (n > 0 && at != std::string::npos && (!fromStart || at == 0)) {
                    --n;
                    found = true;
                    break;
                }
            }
            if (!found)
                lost.push_back(l);
        }
        unmatched = lost;
    }
    for (const std::string& l : lost)
        out.Add("missing lyric", "\"" + l + "\"");
}

// The file's text as the program reads it: characters beyond the code page take the forms
// the import gives them (music signs as marks, nearest forms, signs without a form left out).
bool ReadScoreText(const std::filesystem::path& file, std::string& text, std::string& why)
{
    FileCharacters characters;
    if (file.extension() == ".mxl") {
        std::string bytes;
        if (ReadCompressedMusicXMLBytes(file.string(), bytes, &why) != 0)
            return false;
        XMLDocument::DecodeText(std::move(bytes), text, nullptr, nullptr, characters.Fallback());
        return true;
    }
    return ReadMusicXMLText(file.string(), text, &why, &characters);
}

}  // namespace

namespace {

// Where the page drew each system: its origin in page units.
std::map<const SystemLine*, CPoint>* gSystemOrigins = nullptr;

// The pages' painter, noting where each system is drawn.
class AuditPagePainter : public LayoutPagePainter
{
public:
    void DrawSystem(XDC& dc, SystemLine& system, CPoint origin) const override
    {
        if (gSystemOrigins)
            (*gSystemOrigins)[&system] = origin;
        LayoutPagePainter::DrawSystem(dc, system, origin);
    }
};

// Chord symbols: each stands at the time the file gives it (the time of the note that holds it)
// and is drawn at that note's x, its left end or its middle within a staff space of the head.
void CheckChordSymbols(const std::vector<AuditItem>& items, const std::map<const SystemLine*, CPoint>& systems,
                       int page, std::multiset<std::pair<int, int>>& harmonies, int& drawnCount, AuditFindings& out)
{
    std::map<const void*, CRect> boxes;
    std::vector<const void*> order;
    // A Roman numeral is a text of its event in the chord symbols' style: it stands for its
    // harmony as a chord does.
    std::map<const TextStyleManager*, TextStyleRef> chordStyles;
    const auto numeral = [&chordStyles](const AuditItem& i) -> const EventAddition* {
        if (i.drawnKind != DrawnKind::kAttachment || i.kind != AuditItem::kText || !i.object)
            return nullptr;
        const auto* text = dynamic_cast<const EventText*>(static_cast<const EventAddition*>(i.object));
        if (!text || !text->GetManager())
            return nullptr;
        auto [style, added] = chordStyles.try_emplace(text->GetManager());
        if (added)
            style->second = text->GetManager()->FindStyleRef("CHORD");
        return text->GetStyle() == style->second ? text : nullptr;
    };
    for (const AuditItem& i : items) {
        if ((i.drawnKind != DrawnKind::kChordSymbol && !numeral(i)) || !i.object || i.box.right <= i.box.left)
            continue;
        auto [it, added] = boxes.emplace(i.object, i.box);
        if (added)
            order.push_back(i.object);
        else
            it->second = CRect(std::min(it->second.left, i.box.left), std::min(it->second.top, i.box.top),
                               std::max(it->second.right, i.box.right), std::max(it->second.bottom, i.box.bottom));
    }
    for (const void* object : order) {
        ++drawnCount;
        const CRect& box = boxes[object];
        const auto* chord = static_cast<const EventAddition*>(object);
        const Event* owner = chord->GetOwner();
        if (!owner)
            continue;
        const std::string where = Where(page, box) + ", bar " + std::to_string(owner->_ibar + 1) + ": chord symbol";
        const auto at = harmonies.find({owner->_ibar, owner->_time});
        if (at != harmonies.end())
            harmonies.erase(at);
        else
            out.Add("chord symbol off time", where + " at time " + std::to_string(owner->_time)
                                                 + " of its bar, where the file has none");
        for (const auto& [system, origin] : systems) {
            if (owner->_ibar < system->_firstBar || owner->_ibar > system->_lastBar)
                continue;
            const MasterBar* bar = system->GetBar(owner->_ibar);
            if (!bar)
                continue;
            const MasterStaff* staff = owner->GetMasterStaff();
            const int space = staff ? std::max(staff->_drawSpace, 1) : 175;
            const int x = origin.x + system->_x + bar->_xPos + owner->_xPos + owner->_xShift + owner->_dxUser;
            const int middle = (box.left + box.right) / 2;
            if (std::abs(box.left - x) > space && std::abs(middle - (x + space / 2)) > space)
                out.Add("chord symbol off time", where + " drawn from x " + std::to_string(box.left)
                                                     + ", its note at x " + std::to_string(x));
            break;
        }
    }
}

// Audits the score of a file's text or of a document given as text; `ReadText` gives the
// text as the program reads it, false and the reason when it cannot.
template <class ReadText>
void AuditScore(ReadText&& readText, AuditFindings& out, std::vector<AuditItem>* printed)
{
    // Each score is printed as by a run of its own: the process-wide font list starts empty
    // (it holds at most 255 fonts; filled by the scores before, later ones would get the
    // last font for every new one).
    TheTextFontManager().Clear();
    RecordingUi recording;
    ScopedUi ui(&recording);
    ScopedDebugOutput quiet([](const char*) {});
    // The chord names and fretboard grips the program reads at its start.
    if (TheChordTable().GetCount() == 0)
        TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string());
    TheGridTable().Init();
    std::string text, why;
    if (!readText(text, why)) {
        out.error = why.empty() ? "unreadable" : why;
        return;
    }
    Expected expected = ReadExpected(text);
    auto doc = std::make_unique<Doc>();
    {
        XMLParser parser(text.c_str(), doc.get());
        try {
            if (parser.Import() != 0 || !parser.GetPiece()) {
                out.error = "the importer refused it";
                return;
            }
        } catch (const XMLParser::ParserException&) {
            // The message the user is shown, so a refusal can be told from a crash.
            out.error = "the importer refused it: " + parser.GetFatalMessage();
            return;
        }
    }
    // As the pages are printed.
    doc->Reformat();
    const AuditTextMeasurer textMeasurer;
    const MusicFontMeasurer measurer(&textMeasurer);
    ScopedFontMeasurer scoped(&measurer);
    const CRect paper(0, 0, doc->_pageLayout.width, doc->_pageLayout.height);
    std::vector<AuditItem> everything;
    out.pages = doc->NumPages();
    std::map<const SystemLine*, CPoint> systems;
    const AuditPagePainter painter;
    ScopedPagePainter installed(&painter);
    gSystemOrigins = &systems;
    int chords = 0;
    for (int p = 0; p < doc->NumPages(); ++p) {
        AuditDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        systems.clear();
        doc->PaintPage(dc, p);
        if (std::getenv("TAVRIN_AUDIT_DUMP"))
            for (const AuditItem& i : dc.items)
                std::printf("page %d kind %d %s box %d,%d %d,%d%s\n", p + 1, static_cast<int>(i.kind), Describe(i).c_str(),
                            i.box.left, i.box.top, i.box.right, i.box.bottom,
                            i.drawnKind == DrawnKind::kChordSymbol ? " (chord symbol)"
                            : i.drawnKind == DrawnKind::kHairpin   ? " (hairpin)"
                                                                     : "");
        TabStaves tablature;
        for (const auto& [system, origin] : systems)
            for (const SystemRow& row : system->_rows)
                if (const MasterStaff* staff = system->_pPiece ? system->_pPiece->GetStaff(row.staff) : nullptr;
                    staff && staff->IsTablature()) {
                    const int y = origin.y + system->_y + row.offset;
                    tablature.emplace_back(y + row.upperStaff, y + row.lowerStaff);
                }
        AuditPage(dc.items, p, paper, out, tablature);
        if (!expected.endsWithoutBarline)
            CheckStaffEnds(dc.items, p, out);
        CheckChordSymbols(dc.items, systems, p, expected.harmonies, chords, out);
        everything.insert(everything.end(), std::make_move_iterator(dc.items.begin()),
                          std::make_move_iterator(dc.items.end()));
    }
    gSystemOrigins = nullptr;
    CheckPresence(expected, everything, out);
    for (const auto& [bar, time] : expected.harmonies)
        out.Add("missing chord symbol", "bar " + std::to_string(bar + 1) + " at time " + std::to_string(time));
    if (printed)
        *printed = std::move(everything);
}

}  // namespace

namespace {

template <class ReadText>
AuditFindings Audited(ReadText&& readText, int keep, std::vector<AuditItem>* printed)
{
    AuditFindings out;
    out.keep = keep;
    try {
        AuditScore(readText, out, printed);
    } catch (const std::exception& e) {
        out.error = std::string("it threw: ") + e.what();
    } catch (...) {
        out.error = "it threw";
    }
    if (!out.error.empty())
        out.Add("not printed", out.error);
    return out;
}

}  // namespace

AuditFindings AuditScoreFile(const std::filesystem::path& file, int keep, std::vector<AuditItem>* printed)
{
    return Audited([&](std::string& text, std::string& why) { return ReadScoreText(file, text, why); }, keep, printed);
}

AuditFindings AuditScoreDocument(const std::string& bytes, int keep, std::vector<AuditItem>* printed)
{
    return Audited(
        [&](std::string& text, std::string&) {
            // Decoded as a file of these bytes is: UTF-8 into the program's characters, those
            // beyond them in the forms the import gives them.
            FileCharacters characters;
            XMLDocument::DecodeText(std::string(bytes), text, nullptr, nullptr, characters.Fallback());
            return true;
        },
        keep, printed);
}

std::vector<std::vector<AuditItem>> AuditDrawnPages(Doc& doc)
{
    doc.Reformat();
    const AuditTextMeasurer textMeasurer;
    const MusicFontMeasurer measurer(&textMeasurer);
    ScopedFontMeasurer scoped(&measurer);
    std::vector<std::vector<AuditItem>> pages;
    for (int p = 0; p < doc.NumPages(); ++p) {
        AuditDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        doc.PaintPage(dc, p);
        pages.push_back(std::move(dc.items));
    }
    return pages;
}

void AuditPageItems(const std::vector<AuditItem>& items, int page, const CRect& paper, AuditFindings& out)
{
    AuditPage(items, page, paper, out);
}

void AuditStaffEnds(const std::vector<AuditItem>& items, int page, AuditFindings& out)
{
    CheckStaffEnds(items, page, out);
}

void AuditPresence(const std::string& xml, const std::vector<AuditItem>& items, AuditFindings& out)
{
    CheckPresence(ReadExpected(xml), items, out);
}
