// SymbolPaletteModelTest.cpp: the palette's rows against the symbol table, its groups
// and lookups, what a pick inserts, the mouse and keys, and the pop-ups symbols offer.
#include "notation/SymbolPalette.h"

#include "notation/ChordSymbol.h"
#include "notation/EventGrid.h"
#include "notation/MusicString.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/SymbolTools.h"
#include "notation/tests/NotationTestSupport.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> TableGlyphs(std::initializer_list<std::pair<int, int>> rows, std::vector<int> then = {})
{
    std::vector<int> out;
    for (const auto& [first, last] : rows)
        for (int id = first; id <= last; ++id)
            out.push_back(GetMusicSymbolInfo(id).glyph);
    out.insert(out.end(), then.begin(), then.end());
    return out;
}

}  // namespace

TEST(SymbolPaletteModel, RowsTakenFromTheSymbolTable)
{
    const auto& rows = SymbolPaletteRows();
    ASSERT_EQ(rows.size(), 29u);
    struct Case { size_t row; std::vector<int> glyphs; };
    const Case cases[] = {
        {15, TableGlyphs({{0, 8}}, {164, 166})},
        {16, TableGlyphs({{9, 11}, {13, 16}})},
        {17, TableGlyphs({{132, 135}, {136, 138}, {110, 111}})},
        {18, TableGlyphs({{66, 69}}, {289, 290, 291})},
        {19, TableGlyphs({{17, 24}})},
        {20, TableGlyphs({{25, 28}, {29, 31}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows[c.row].symbols, c.glyphs) << c.row;
    EXPECT_EQ(rows[15].symbols, (std::vector<int>{155, 161, 162, 167, 168, 163, 165, 169, 170, 164, 166}));
}

TEST(SymbolPaletteModel, CaptionsSizesAndLanguages)
{
    const auto& rows = SymbolPaletteRows();
    struct Case { size_t row; const char* english; const char* german; const char* czech; int height; int width; };
    const Case cases[] = {
        {0, "Clefs", "Schl\xFCssel", "Notov\xFD kl\xED\xE8", 60, -1},
        {1, "Dynamics", "Dynamik", "Dynamika", -1, 45},
        {2, "", "", "", -1, 45},
        {6, "Rests", "Pausen", "Pomlky", 40, -1},
        {19, "Bends etc.", "Bends etc.", "Bends etc.", -1, -1},
        {21, "Stringnumbers", "Saitennummern", "\xC8\xEDsla strun", -1, -1},
        {27, "Swing, H, N", "Swing, H, N", "Swing, H, N", -1, 100},
        {28, "Ottava", "Ottava", "Ottava", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const SymbolRow& r = rows[c.row];
        EXPECT_STREQ(r.captions[0], c.english);
        EXPECT_STREQ(r.captions[1], c.german);
        EXPECT_STREQ(r.captions[6], c.czech);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(r.cellWidth, c.width);
    }
    // The French slot is empty in every row with its own captions per language.
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::string(rows[i].captions[0]) != rows[i].captions[1]) {
            EXPECT_STREQ(rows[i].captions[5], "") << i;
        }
    SymbolPalette p("");
    EXPECT_EQ(p.RowHeight(0), 60);
    EXPECT_EQ(p.RowHeight(3), SymbolPalette::kDefaultRowHeight);
    EXPECT_EQ(p.CellWidth(27), 100);
    EXPECT_EQ(p.CellWidth(0), SymbolPalette::kDefaultCellWidth);
}

TEST(SymbolPaletteModel, GroupsAreTheCaptionedRowsWithTheirContinuations)
{
    SymbolPalette p("");
    EXPECT_EQ(p.GroupCount(), 19);
    struct Case { int row; int group; };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {10, 6}, {28, 18}, {29, -1}, {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(p.GroupOf(c.row), c.group) << c.row;
    for (int g = 0; g < p.GroupCount(); ++g) {
        const int first = p.GroupFirstRow(g);
        ASSERT_GE(first, 0) << g;
        EXPECT_EQ(p.GroupOf(first), g);
        EXPECT_STRNE(SymbolPaletteRows()[static_cast<size_t>(first)].captions[0], "");
    }
    EXPECT_EQ(p.GroupFirstRow(2), 3);
    EXPECT_EQ(p.GroupFirstRow(19), -1);
}

TEST(SymbolPaletteModel, LookupsOfGlyphsAndCells)
{
    SymbolPalette p("");
    struct Case { int glyph; SymbolPalette::Cell cell; };
    const Case cases[] = {
        {56, {0, 0}},   {60, {0, 8}},   {132, {1, 0}},  {142, {2, 0}},  {152, {3, 7}},
        {310, {5, 7}},  {216, {28, 0}}, {221, {28, 5}}, {999, {-1, -1}}, {0, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glyph);
        EXPECT_EQ(p.FindGlyph(c.glyph), c.cell);
        if (c.cell.first >= 0) {
            EXPECT_EQ(p.GlyphAt(c.cell), c.glyph);
        }
    }
    EXPECT_EQ(p.GlyphAt({0, 9}), -1);
    EXPECT_EQ(p.GlyphAt({29, 0}), -1);
    EXPECT_EQ(p.GlyphAt({-1, -1}), -1);
    // Every cell finds itself or an earlier cell with the same glyph.
    for (int r = 0; r < p.RowCount(); ++r)
        for (size_t c = 0; c < SymbolPaletteRows()[static_cast<size_t>(r)].symbols.size(); ++c) {
            const SymbolPalette::Cell cell(r, static_cast<int>(c));
            const SymbolPalette::Cell found = p.FindGlyph(p.GlyphAt(cell));
            EXPECT_TRUE(found.first < r || (found.first == r && found.second <= cell.second));
        }
}

TEST(SymbolPaletteModel, APickInsertsTheSymbolOfItsGlyph)
{
    SymbolPalette p("");
    for (int r = 0; r < p.RowCount(); ++r) {
        const auto& symbols = SymbolPaletteRows()[static_cast<size_t>(r)].symbols;
        for (size_t c = 0; c < symbols.size(); ++c) {
            const int glyph = symbols[c];
            SCOPED_TRACE(glyph);
            const SymbolPick pick = SymbolPick::OfGlyph(glyph);
            ASSERT_NE(pick.symbol, nullptr);
            // 164, 166 and 168 stand for the upright form of their rows.
            const bool upright = glyph == 164 || glyph == 166 || glyph == 168;
            EXPECT_EQ(pick.symbol->GetGlyph(), upright ? glyph - 1 : glyph);
            EXPECT_EQ(pick.toStaffBar, GetMusicSymbolInfo(pick.symbol->GetId()).barAnchor == 1);
        }
    }
    struct Case { int glyph; int id; bool toStaffBar; };
    const Case cases[] = {
        {155, 0, false},    // staccato: to the event
        {185, 62, true},    // coda: to the staff's bar
        {79, 70, true},     // bar digit
        {93, 80, false},    // tuplet digit
        {56, 167, true},    // a clef glyph: the free glyph row, placed at the bar
        {226, 163, true},   // accordion register
        {250, 139, false},  // finger letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glyph);
        const SymbolPick pick = SymbolPick::OfGlyph(c.glyph);
        ASSERT_NE(pick.symbol, nullptr);
        EXPECT_EQ(pick.symbol->GetId(), c.id);
        EXPECT_EQ(pick.toStaffBar, c.toStaffBar);
    }
    EXPECT_EQ(SymbolPick::OfGlyph(0).symbol, nullptr);
    EXPECT_EQ(SymbolPick::OfGlyph(-1).symbol, nullptr);
    EXPECT_EQ(SymbolPick::OfGlyph(311).symbol, nullptr);

    int top = 0;
    p.SelectSymbol(185, top, 600);
    const SymbolPick selected = p.PickSelected();
    ASSERT_NE(selected.symbol, nullptr);
    EXPECT_EQ(selected.symbol->GetId(), 62);
    EXPECT_TRUE(selected.toStaffBar);
    p.SelectSymbol(999, top, 600);   // not in the palette: nothing is selected
    EXPECT_EQ(p.GetSelection(), SymbolPalette::Cell(-1, -1));
    EXPECT_EQ(p.GetSelectedSymbol(), -1);
    EXPECT_EQ(p.PickSelected().symbol, nullptr);
}

TEST(SymbolPaletteModel, MouseMovesPressesAndTheirTrace)
{
    SymbolPalette p("");
    {
        TraceRecorder trace;
        EXPECT_EQ(p.HitTest(85, 50, 0), SymbolPalette::Cell(0, 0));
        EXPECT_EQ(trace.Text(), "Mouse x=85, y=50 in Zeile 0, Zelle 0\n");
    }
    TraceRecorder quiet;
    // Moving without the button only remembers the cell under the mouse.
    EXPECT_FALSE(p.MouseMove(80 + 65, 70, 0, false));
    EXPECT_EQ(p.GetHover(), SymbolPalette::Cell(1, 1));
    EXPECT_EQ(p.GetSelection(), SymbolPalette::Cell(-1, -1));
    // With the button held it selects, and the list is painted again on a change only.
    EXPECT_TRUE(p.MouseMove(80 + 65, 70, 0, true));
    EXPECT_EQ(p.GetSelectedSymbol(), 133);
    EXPECT_FALSE(p.MouseMove(80 + 70, 75, 0, true));
    // A double click selects and tells the parent, even on the selected cell.
    EXPECT_TRUE(p.DoubleClick(80 + 70, 75, 0));
    EXPECT_TRUE(p.DoubleClick(5, 100, 0));   // the caption column: cell 0
    EXPECT_EQ(p.GetSelection(), SymbolPalette::Cell(2, 0));
    // The tall clef row moves every row below it: row 1 ends at y 90 (60 + 30).
    EXPECT_EQ(p.HitTest(85, 89, 0).first, 1);
    EXPECT_EQ(p.HitTest(85, 91, 0).first, 2);
    // Below the last row the last row answers.
    EXPECT_EQ(p.HitTest(85, 100000, 0).first, 28);
}

TEST(SymbolPaletteModel, RowsThatFitAndScrolling)
{
    SymbolPalette p("");
    struct Case { int top; int height; int last; };
    const Case cases[] = {
        {0, 100, 1},   // 60 + 30 fit, a third row does not
        {0, 59, 0},    // at least the top row
        {0, 120, 2},
        {1, 90, 3},
        {27, 1000, 28},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.LastFittingRow(c.top, c.height), c.last) << c.top << " " << c.height;
    int top = 0;
    p.SelectSymbol(104, top, 150);   // fingering digits, row 23
    EXPECT_EQ(p.GetSelection().first, 23);
    EXPECT_EQ(p.LastFittingRow(top, 150), 23);   // the selected row is the last one shown
    EXPECT_LT(p.LastFittingRow(top - 1, 150), 23);
    p.SelectSymbol(132, top, 150);   // above the top: it becomes the top
    EXPECT_EQ(top, 1);
}

TEST(SymbolPaletteModel, ShortcutFilesLongerThanNineAndStaleCells)
{
    TempFolder folder;
    const std::string file = (folder.Path() / "SymbolShortcuts.lua").string();
    std::ofstream(file) << "Symbolkeys = { {0,1,57}, {0,2,58}, {0,3,65}, {0,4,66}, {0,5,68}, {0,6,67}, {0,7,59},\n"
                           "{0,8,60}, {1,0,132}, {1,1,133}, {1,2,134} }\n";
    SymbolPalette p(file);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(p.Shortcuts()[static_cast<size_t>(k)], SymbolPalette::Cell(0, k + 1)) << k;
    EXPECT_EQ(p.Shortcuts()[8], SymbolPalette::Cell(1, 0));   // entries after the ninth are not read

    std::ofstream(file) << "Symbolkeys = { {50,0,1}, {0,20,1} }\n";
    SymbolPalette stale(file);
    EXPECT_TRUE(stale.OnDigitKey(1, false));   // recalled, but it selects no glyph
    EXPECT_EQ(stale.GetSelectedSymbol(), -1);
    EXPECT_TRUE(stale.OnDigitKey(2, false));
    EXPECT_EQ(stale.GetSelectedSymbol(), -1);
    EXPECT_FALSE(stale.OnDigitKey(0, false));
    EXPECT_FALSE(stale.OnDigitKey(10, true));
}

TEST(SymbolPaletteModel, ShortcutsThePaletteWritesAreTheOnesSymbolsRead)
{
    TempFolder folder;
    const std::string file = (folder.Path() / "SymbolShortcuts.lua").string();
    SymbolPalette p(file);
    int top = 0;
    p.SelectSymbol(206, top, 600);   // not in the palette: the digit stores no cell
    p.SelectSymbol(201, top, 600);
    p.OnDigitKey(4, true);
    p.SelectSymbol(60, top, 600);
    p.OnDigitKey(9, true);
    EXPECT_EQ(ReadSymbolShortcutGlyph(file, 4), 201);
    EXPECT_EQ(ReadSymbolShortcutGlyph(file, 9), 60);
    EXPECT_EQ(ReadSymbolShortcutGlyph(file, 1), -1);
    EXPECT_EQ(ReadSymbolShortcutGlyph(file, 10), -1);
}

TEST(SymbolPopups, EachSymbolKindOffersItsOwnPopup)
{
    struct Case { const char* name; std::unique_ptr<SymbolBase> symbol; SymbolToolRequest::Kind popup; };
    Case cases[] = {
        {"music symbol", std::make_unique<MusicSymbol>(53), SymbolToolRequest::kSymbolPopup},
        {"free glyph", std::make_unique<MusicSymbol>(kFreeGlyphSymbol, 206), SymbolToolRequest::kSymbolPopup},
        {"fret numeral", std::make_unique<FretNumeral>(5, true), SymbolToolRequest::kFretNumberPopup},
        {"glyph string", std::make_unique<MusicString>(), SymbolToolRequest::kNone},
        {"chord symbol", std::make_unique<ChordSymbol>(), SymbolToolRequest::kNone},
        {"grid", std::make_unique<GridSymbol>(), SymbolToolRequest::kNone},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolToolRequest request = c.symbol->CreatePopupTool(CPoint(120, -340));
        EXPECT_EQ(request.kind, c.popup);
        EXPECT_EQ(static_cast<bool>(request), c.popup != SymbolToolRequest::kNone);
        if (request) {
            EXPECT_EQ(request.position, CPoint(120, -340));   // the click point
        }
        EXPECT_EQ(SymbolPopupKind(*c.symbol), c.popup);
        // A copy offers the same.
        EXPECT_EQ(c.symbol->Clone()->CreatePopupTool(CPoint()).kind, c.popup);
    }
}

TEST(SymbolBaseModel, ReferenceMovesKeepTheUserOffset)
{
    MusicSymbol s(53);
    EXPECT_EQ(s.SizeByte(), 128);
    s.SetPosition(CPoint(150, -420));
    s.SetAnchor(CPoint(100, -400));
    s.MoveRefTo(CPoint(1000, -300));
    EXPECT_EQ(s.GetPos1(), CPoint(1000, -300));
    EXPECT_EQ(s.GetPos(), CPoint(1050, -320));
    s.SetY(-700);
    EXPECT_EQ(s.GetPos(), CPoint(1050, -700));
    EXPECT_EQ(s.GetPos1(), CPoint(1000, -700));
    s.Select();
    const MusicSymbol copy(s);
    EXPECT_FALSE(copy.IsSelected());   // a copy starts unselected
    EXPECT_EQ(copy.GetPos(), s.GetPos());
    EXPECT_EQ(copy.GetPos1(), s.GetPos1());
    // The base answers an empty box, shared and untouched.
    MusicString none;
    EXPECT_EQ(&static_cast<SymbolBase&>(none).SymbolBase::GetBoxRef(), &SymbolBase::EmptyBox());
    EXPECT_EQ(SymbolBase::EmptyBox(), CRect());
}

TEST(SymbolBaseModel, SmallSymbolsTakeTheStaffsSmallFont)
{
    MusicSymbol normal(53);
    MusicSymbol small(53);
    small.SetSize(1);
    normal.Measure(nullptr);
    small.Measure(nullptr);
    ASSERT_GT(normal.GetBoxRef().Width(), 0);
    EXPECT_LT(small.GetBoxRef().Width(), normal.GetBoxRef().Width());
    EXPECT_GT(small.GetBoxRef().Width(), 0);
    FretNumeral bigFret(7);
    FretNumeral smallFret(7);
    smallFret.SetSize(1);
    bigFret.Measure(nullptr);
    smallFret.Measure(nullptr);
    EXPECT_LT(smallFret.GetBoxRef().Width(), bigFret.GetBoxRef().Width());
}
