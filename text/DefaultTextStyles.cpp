// DefaultTextStyles.cpp: the 37 built-in text styles and the three styles made
// on demand.
#include "text/TextStyleManager.h"

namespace {

struct BuiltinRow
{
    const char* key;
    const char* nameDe;
    const char* nameEn;
    int group;
    bool scaled;
};

const BuiltinRow kBuiltins[kBuiltinStyleCount] = {
    {"DEFAULTPAR", "Standardabsatz", "Plain paragraph", 1, false},
    {"VERSE", "Strophe", "Verse", 1, false},
    {"SECTION1", "\xDC" "berschrift 1", "Sectiontitle 1", 1, false},
    {"SECTION2", "\xDC" "berschrift 2", "Sectiontitle 2", 1, false},
    {"DOCTITLE1", "Dokumenttitel 1", "Covertitle 1", 1, false},
    {"DOCTITLE2", "Dokumenttitel 2", "Covertitle 2", 1, false},
    {"HEADLINE", "Kopfzeile", "Header", 0, false},
    {"FOOTLINE", "Fu\xDFzeile", "Footer", 0, false},
    {"TITLE", "Titel", "Title", 2, false},
    {"SUBTITLE", "Untertitel", "Subtitle", 2, false},
    {"COMPOSER", "Komponist", "Composer", 2, false},
    {"COPYRIGHT", "Copyright", "Copyright", 2, false},
    {"SYSTEMNAME", "Systemnamen", "Staffname", 2, true},
    {"MOVEMENT", "Satz-Titel", "Movement title", 2, false},
    {"DEFAULT", "Standardtext", "Plain text", 3, true},
    {"PERFORMANCE", "Ausdruck", "Expression", 3, true},
    {"TEMPO", "Tempo", "Tempo", 3, true},
    {"TECHNICAL", "Technik", "Technical", 3, true},
    {"PARTNAME", "Gliederung", "Sectioning", 3, true},
    {"METRONOME", "Metronomangabe", "Metronome mark", 3, true},
    {"REPEAT", "Wiederholung", "Repeat", 3, true},
    {"VOICE", "Stimme", "Voice", 3, true},
    {"LYRIC", "Liedtext", "Lyrics", 4, true},
    {"LYRIC2", "Liedtext 2", "Lyrics 2", 4, true},
    {"LYRIC3", "Liedtext 3", "Lyrics 3", 4, true},
    {"CHORD", "Akkordsymbol", "Chordsymbol", 5, true},
    {"BARNUMBER", "Taktnummer", "Barnumber", 5, false},
    {"REHEARSALMARK", "Studierzeichen", "Rehearsalmark", 5, true},
    {"VOLTA", "Taktklammern 1,2", "Endings 1,2", 5, true},
    {"TABLATURE", "Tabulatur", "Tablature", 5, false},
    {"GRIDFINGERS", "Griffbild-Fingersatz", "Fretboard fingering", 5, false},
    {"GRIDFRETNUMBER", "Griffbild-Bundnummer", "Fretboard fretnumber", 5, false},
    {"NOTENAMES", "Notennamen", "Notename", 5, false},
    {"BARREENUM", "Barree-Ziffer", "Barree-number", 6, false},
    {"BARNUMGRAY", "Hilfs-Taktziffer", "Help-Barnumbers", 6, false},
    {"MEASURELABEL", "Abstandsma\xDF", "Distance-Label", 6, false},
    {"DEBUG", "Debug", "Debug", 6, false},
};

// Font by face code and points; a code of 0 keeps the TextFont default.
struct FontRow
{
    char code;
    double points;
    const char* style;
};

const FontRow kFonts[kBuiltinStyleCount] = {
    {'t', 10, ""}, {'t', 10, ""}, {'a', 18, "b"}, {'a', 14, "b"}, {'t', 48, ""}, {'t', 24, ""},
    {'t', 10, "bi"}, {'a', 8, "i"}, {'t', 22, ""}, {'t', 14, ""}, {'t', 10, ""}, {'t', 7, ""},
    {'t', 16, ""}, {'t', 18, ""}, {'t', 10, ""}, {'t', 11, "i"}, {'t', 13, "b"}, {'t', 10, ""},
    {'a', 14, "b"}, {0, 0, ""}, {'t', 12, "b"}, {0, 0, ""}, {'t', 10, ""}, {'t', 10, "i"},
    {0, 0, ""}, {'a', 12, "b"}, {'t', 10, ""}, {'a', 20, "b"}, {'t', 11, ""}, {'a', 9, "b"},
    {'a', 5, "i"}, {0, 0, ""}, {'a', 10, "b"}, {'t', 14, "bi"}, {'a', 10, "b"}, {'a', 10, ""},
    {'a', 8, ""},
};

} // namespace

void TextStyleManager::CreateBuiltinSlots()
{
    _displayOrder.resize(kBuiltinStyleCount);
    for (const BuiltinRow& r : kBuiltins)
        AddBuiltinStyle(r.key, r.nameDe, "", r.nameEn, "", r.group, r.scaled);
}

void TextStyleManager::InitDefaultStyles()
{
    CreateBuiltinSlots();
    for (int n = 0; n < kBuiltinStyleCount; ++n) {
        TextStyleSlot& s = *GetSlot(n);
        const FontRow& f = kFonts[n];
        s.SetFont(f.code ? TextFont::TextFontFromCode(f.points, f.code, f.style) : TextFont());
        TextFrame& fr = s._frame;
        TextParagraph& p = s._paragraph;
        TextRefPos& r = s._refPos;
        switch (n) {
        case 0: case 2: case 3: s._widthMode = -1; break;
        case 1: s._widthMode = -1; p.align = kAlignEnum; p.numindent = static_cast<int8_t>(255); p.parindent = 400; break;
        case 4: case 5: s._widthMode = -1; p.align = kAlignCenter; break;
        case 6: s._widthMode = -1; r.vrefpos = kVRefBottom; break;
        case 7: s._widthMode = -1; r.vrefpos = kVRefTop; break;
        case 8: case 9: case 13: p.align = kAlignCenter; r.hrefpos = kHRefCenter; break;
        case 10: p.align = kAlignCenter; r.hrefpos = kHRefRight; break;
        case 11: p.align = kAlignRight; r.hrefpos = kHRefRight; break;
        case 12: p.align = kAlignCenter; r.hrefpos = kHRefCenter; r.vrefpos = kVRefCenter; break;
        case 14: case 16: case 20: r.hrefpos = kHRefLeft; r.vrefpos = kVRefBottom; break;
        case 15: r.hrefpos = kHRefLeft; r.vrefpos = kVRefBottom; s._anchor = 2; break;
        case 18:
            r.hrefpos = kHRefLeft; r.vrefpos = kVRefTop; p.align = kAlignCenter;
            fr.hmargin = 300; fr.vmargin = 100; fr.SetFrameByName("BOX"); fr.frameline = 20; s._anchor = 3;
            break;
        case 19: r.hrefpos = kHRefLeft; r.vrefpos = kVRefBase; break;
        case 22: case 23: r.vrefpos = kVRefTop; break;
        case 25: r.vrefpos = kVRefBase; break;
        case 26:
            r.hrefpos = kHRefCenter; r.vrefpos = kVRefBottom; p.align = kAlignLeft;
            fr.hmargin = 80; fr.vmargin = 30; fr.SetFrameByName("NOFRAME"); fr.frameline = 20;
            break;
        case 27:
            r.hrefpos = kHRefCenter; r.vrefpos = kVRefBottom; p.align = kAlignCenter;
            fr.hmargin = 120; fr.vmargin = 10; fr.SetFrameByName("BOX"); fr.framed = true; fr.frameline = 20;
            break;
        case 28: r.hrefpos = kHRefLeft; r.vrefpos = kVRefTop; fr.hmargin = 100; break;
        case 32: p.align = kAlignCenter; break;
        case 33: r.hrefpos = kHRefRight; r.vrefpos = kVRefCenter; p.align = kAlignLeft; break;
        case 34:
            r.hrefpos = kHRefCenter; r.vrefpos = kVRefBottom; p.align = kAlignLeft;
            fr.hmargin = 80; fr.vmargin = 30; fr.SetFrameByName("NOFRAME"); s._textColor = 0xC8C8C8;
            break;
        case 35:
            r.hrefpos = kHRefCenter; r.vrefpos = kVRefCenter; fr.hmargin = 100; fr.vmargin = 100;
            fr.SetFrameByName("BOX"); fr.framed = true; fr.frameline = 0; fr.framecolor = 0xC80000;
            fr.filled = true; fr.fillcolor = 0xC8FAFA;
            break;
        case 36: s._textColor = 0x646464; break;
        default: break;
        }
    }
}

namespace {

// The styles made on demand: non-built-in, group 1, unscaled.
TextStyleRef OnDemandStyle(TextStyleManager& m, const char* name, void (*setup)(TextStyleSlot&))
{
    TextStyleRef ref = m.FindStyleRef(name);
    if (ref.slot >= 0)
        return ref;
    std::string n = name;
    ref = m.AddStyle(n, "", 1, false);
    TextStyleSlot& s = *m.GetSlot(ref.slot);
    setup(s);
    s.ComputeFontIDs();
    return ref;
}

} // namespace

TextStyleRef TextStyleManager::GetLinebarsStyle()
{
    return OnDemandStyle(*this, "linebars", [](TextStyleSlot& s) {
        s._font = TextFont::TextFontFromDesc(10, "Arial", "");
        s._textColor = 0x281400;
        s._frame.filled = true;
        s._frame.fillcolor = 0xFFF5E6;
        s._frame.SetFrameByName("BOX");
        s._frame.framed = true;
        s._frame.framecolor = 0xFF9182;
        s._frame.hmargin = 100;
        s._frame.vmargin = 40;
        s._refPos.hrefpos = kHRefLeft;
        s._refPos.vrefpos = kVRefCenter;
    });
}

TextStyleRef TextStyleManager::GetListingStyle()
{
    return OnDemandStyle(*this, "Oxel-Listing", [](TextStyleSlot& s) {
        s._font = TextFont::TextFontFromDesc(10, "Lucida Console", "");
        s._textColor = 0x281400;
        s._frame.filled = true;
        s._frame.fillcolor = 0xFFF5E6;
        s._frame.SetFrameByName("BOX");
        s._frame.framed = true;
        s._frame.framecolor = 0xFFA578;
        s._frame.frameline = 20;
        s._frame.hmargin = 500;
        s._frame.vmargin = 100;
    });
}

TextStyleRef TextStyleManager::GetErrorReportStyle()
{
    return OnDemandStyle(*this, "Fehlerreport", [](TextStyleSlot& s) {
        s._font = TextFont::TextFontFromCode(10, 'c', "");
        s._textColor = 0x0000B4;
        s._frame.hmargin = 500;
        s._frame.vmargin = 100;
    });
}
