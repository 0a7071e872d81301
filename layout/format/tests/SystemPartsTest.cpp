// SystemPartsTest.cpp: what formatting cuts at system lines: a voice's slurs, wedges and
// octave lines get one part per system (drawn there) and join again; a volta gets a segment
// per system, drawn by the staves of each; staff rows placed by hand survive formatting and
// a native save and load.
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/SystemClick.h"
#include "files/native/NativeDocument.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PieceLayouter.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/Crescendo.h"
#include "notation/Ottava.h"
#include "notation/Slur.h"
#include "notation/SpannedObject.h"
#include "notation/SymbolTools.h"
#include "testing/Golden.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/LeadRecord.h"
#include "voices/StaffBar.h"
#include "voices/StaffBarLeads.h"
#include "voices/Voice.h"
#include "voices/Volta.h"
#include "voices/VoltaShape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three lines that start in the first bar and end in the second.
const char* kLinesOverTwoBars = "Music\n"
                                "Voice\n Time{4/4} (c Cresc d Ottava{8} e f | g )a EndCresc b EndOttava c |\nEnd\n"
                                "End\n";

const char* kVoltaOverTwoBars = "Music\n"
                                "Voice\n Time{4/4} c d e f | Volta{\"1.\" } g a b c | c d e f EndVolta :| 1c |\nEnd\n"
                                "End\n";

const char* kTwoStaves = "Music\n"
                         "Voice\n Time{4/4} c d e f | g a b c | 1c | 1c |\nEnd\n"
                         "Voice\n Time{4/4} 1c | 1g | 1c | 1c |\nEnd\n"
                         "End\n";

// The piece broken into systems of `bars` bars each and formatted again.
void BreakEvery(Piece& piece, int bars)
{
    piece._lineBreakMode = 2;
    piece._barsPerLine = bars;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.Format();
    piece.FormatToLines();
}

// "from-to" bars of every entry of the voice's span list, "*" before the system parts.
std::string Parts(const Voice& voice)
{
    std::string out;
    const int primary = static_cast<int>(voice._spans.size()) - voice._spanTailCount;
    for (int i = 0; i < static_cast<int>(voice._spans.size()); ++i) {
        const SpannedObject* s = voice._spans[static_cast<size_t>(i)];
        if (!out.empty())
            out += i == primary ? " * " : " ";
        out += std::to_string(s->GetFromBar()) + "-" + std::to_string(s->GetToBar());
    }
    return out;
}

std::string DrawSystems(FormattedPiece& f)
{
    std::string all;
    for (int i = 0; i < f.P().GetLayout().NumSystems(); ++i) {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        f.System(i).Draw(dc, CPoint(1000, 1200), false, false);
        all += "== system " + std::to_string(i) + "\n" + dc.Text();
    }
    return all;
}

std::string DrawBar(Voice& voice, int bar, bool slurs)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    if (slurs)
        voice.DrawSlursOfBar(dc, bar, 0);
    else
        voice.DrawLinesOfBar(dc, bar, 0);
    return dc.Text();
}

}  // namespace

TEST(SystemParts, ASlurAWedgeAndAnOctaveLineGetAPartInEachSystem)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    AppSettings::_dontDrawBarcontent = true;   // the events draw themselves elsewhere
    FormattedPiece f(kLinesOverTwoBars);
    Voice& voice = *f.P().GetVoice(0);
    ASSERT_EQ(voice._spans.size(), 3u);
    // One system holds both bars: nothing to cut.
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 1);
    EXPECT_EQ(Parts(voice), "0-1 0-1 0-1");
    EXPECT_EQ(voice._spanTailCount, 0);

    BreakEvery(f.P(), 1);
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 2);
    EXPECT_EQ(Parts(voice), "0-0 0-0 0-0 * 1-1 1-1 1-1");
    EXPECT_EQ(voice._spanTailCount, 3);
    // Each part is a copy of its kind, chained to the part before it.
    for (int i = 0; i < 3; ++i) {
        SpannedObject* primary = voice._spans[static_cast<size_t>(i)];
        SpannedObject* part = voice._spans[static_cast<size_t>(i + 3)];
        EXPECT_EQ(primary->_next, part);
        EXPECT_EQ(part->_prev, primary);
        EXPECT_EQ(typeid(*primary), typeid(*part));
    }
    int slurs = 0, wedges = 0, octaves = 0;
    for (int i = 0; i < 3; ++i) {
        const SpannedObject* span = voice._spans[static_cast<size_t>(i)];
        slurs += dynamic_cast<const Slur*>(span) ? 1 : 0;
        wedges += dynamic_cast<const Crescendo*>(span) ? 1 : 0;
        octaves += dynamic_cast<const Ottava*>(span) ? 1 : 0;
    }
    EXPECT_EQ(slurs, 1);
    EXPECT_EQ(wedges, 1);
    EXPECT_EQ(octaves, 1);

    // Each bar draws the parts that start in it: the first system does not draw the second's.
    EXPECT_FALSE(DrawBar(voice, 0, true).empty());
    EXPECT_FALSE(DrawBar(voice, 1, true).empty());
    EXPECT_FALSE(DrawBar(voice, 0, false).empty());
    EXPECT_FALSE(DrawBar(voice, 1, false).empty());
    EXPECT_NE(DrawBar(voice, 0, false), DrawBar(voice, 1, false));

    ExpectMatchesGolden(DrawSystems(f), "layout/format/tests/data/lines-over-two-systems.txt");

    // Formatting again makes the same parts, not parts of parts.
    BreakEvery(f.P(), 1);
    EXPECT_EQ(Parts(voice), "0-0 0-0 0-0 * 1-1 1-1 1-1");

    // Joined again: each line ends at its event.
    PieceLayouter(f.P()).PrepareSpans();
    EXPECT_EQ(Parts(voice), "0-1 0-1 0-1");
    EXPECT_EQ(voice._spanTailCount, 0);
    for (SpannedObject* span : voice._spans) {
        EXPECT_EQ(span->_next, nullptr);
        EXPECT_EQ(span->_barto, -1);
    }
    // One system again: nothing is cut.
    BreakEvery(f.P(), 4);
    EXPECT_EQ(Parts(voice), "0-1 0-1 0-1");
}

TEST(SystemParts, AVoltaOverASystemLineHasASegmentAndAShapeInEachSystem)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    AppSettings::_dontDrawBarcontent = true;   // the events draw themselves elsewhere
    FormattedPiece f(kVoltaOverTwoBars);
    Piece& piece = f.P();
    ASSERT_EQ(piece._voltas.size(), 1u);
    Volta& volta = *piece._voltas[0];
    EXPECT_EQ(volta._fromBar, 1);
    EXPECT_EQ(volta._toBar, 2);

    BreakEvery(piece, 2);
    ASSERT_EQ(piece.GetLayout().NumSystems(), 2);
    ASSERT_EQ(volta._segments.size(), 2u);
    const VoltaSegment& first = *volta._segments[0];
    const VoltaSegment& second = *volta._segments[1];
    EXPECT_EQ(first.firstBar, 1);
    EXPECT_EQ(first.lastBar, 1);
    EXPECT_EQ(second.firstBar, 2);
    EXPECT_EQ(second.lastBar, 2);
    EXPECT_FALSE(first.IsContinuation());
    EXPECT_FALSE(first.IsLast());
    EXPECT_TRUE(second.IsContinuation());
    EXPECT_TRUE(second.IsLast());
    EXPECT_LT(first.x1, first.x2);
    EXPECT_LT(second.x1, second.x2);
    // The bar flags of the segments: start and end of the volta, of each segment.
    const MasterBarList& bars = piece.GetBarList();
    EXPECT_EQ(bars.GetBar(1)->_voltaFlags, kInVolta | kVoltaStart | kSegmentStart | kSegmentEnd);
    EXPECT_EQ(bars.GetBar(2)->_voltaFlags, kInVolta | kVoltaEnd | kSegmentStart | kSegmentEnd);
    EXPECT_EQ(bars.GetBar(0)->_voltaFlags, 0);

    // The staff draws a shape for each segment, at the segment's first bar.
    MasterStaff& staff = *piece.GetStaff(0);
    ASSERT_NE(staff.GetStaffBar(1)->_pVoltaShape, nullptr);
    ASSERT_NE(staff.GetStaffBar(2)->_pVoltaShape, nullptr);
    EXPECT_EQ(staff.GetStaffBar(1)->_pVoltaShape->_segment, &first);
    EXPECT_EQ(staff.GetStaffBar(2)->_pVoltaShape->_segment, &second);
    EXPECT_EQ(staff.GetStaffBar(0)->_pVoltaShape, nullptr);
    EXPECT_EQ(volta._shapes.size(), 2u);

    // The text stands in the first system only.
    const std::string drawn = DrawSystems(f);
    const size_t split = drawn.find("== system 1");
    ASSERT_NE(split, std::string::npos);
    EXPECT_NE(drawn.substr(0, split).find("\"1.\""), std::string::npos);
    EXPECT_EQ(drawn.find("\"1.\"", split), std::string::npos);
    ExpectMatchesGolden(drawn, "layout/format/tests/data/volta-over-two-systems.txt");

    // One system: one segment, one shape; the old shapes are gone.
    BreakEvery(piece, 4);
    ASSERT_EQ(volta._segments.size(), 1u);
    EXPECT_NE(staff.GetStaffBar(1)->_pVoltaShape, nullptr);
    EXPECT_EQ(staff.GetStaffBar(2)->_pVoltaShape, nullptr);
    EXPECT_EQ(volta._shapes.size(), 1u);

    // Deleting the volta takes its shape off the staff.
    ASSERT_TRUE(piece.DeleteVoltaAtBar(1));
    EXPECT_EQ(staff.GetStaffBar(1)->_pVoltaShape, nullptr);
    EXPECT_EQ(DrawSystems(f).find("\"1.\""), std::string::npos);
}

TEST(SystemParts, AStaffRowPlacedByHandStaysThroughFormattingAndANativeSaveAndLoad)
{
    FormattedPiece f(kTwoStaves);
    BreakEvery(f.P(), 2);
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 2);
    ASSERT_EQ(f.System(1).NumRows(), 2);
    const int automatic = f.System(1).GetRow(1).offset;
    const int placed = automatic + 700;
    // The top row is the reference; rows outside the system are refused.
    EXPECT_FALSE(f.P().MoveStaffRow(1, 0, 300));
    EXPECT_FALSE(f.P().MoveStaffRow(1, 2, 300));
    EXPECT_FALSE(f.P().MoveStaffRow(5, 1, 300));
    ASSERT_TRUE(f.P().MoveStaffRow(1, 1, placed));
    EXPECT_EQ(f.System(1).GetRow(1).offset, placed);
    ASSERT_TRUE(f.P()._staffPositions.Contains(1));
    EXPECT_FALSE(f.P()._staffPositions.Contains(0));
    const StoredStaffPositions::Entry& entry = f.P()._staffPositions.Entries().at(1);
    EXPECT_EQ(entry.y, (std::vector<int32_t>{0, placed}));
    EXPECT_EQ(entry.firstBar, 2);
    EXPECT_EQ(entry.lastBar, 3);
    EXPECT_EQ(entry.staffCount, 2);

    // Formatting makes new systems: the stored row goes back where the user put it.
    BreakEvery(f.P(), 2);
    EXPECT_EQ(f.System(1).GetRow(1).offset, placed);
    EXPECT_EQ(f.System(0).GetRow(1).offset, automatic);

    // Saved and loaded: the loaded piece formats to the same rows.
    const std::string bytes = WriteNativeBytes(*f.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, {}).code, 0);
    Piece& piece = *loaded.GetPiece(0);
    ASSERT_TRUE(piece._staffPositions.Contains(1));
    BreakEvery(piece, 2);
    ASSERT_EQ(piece.GetLayout().NumSystems(), 2);
    EXPECT_EQ(piece.GetLayout().GetSystem(1)->GetRow(1).offset, placed);
    EXPECT_EQ(piece.GetLayout().GetSystem(0)->GetRow(1).offset, automatic);

    // A system that no longer holds the same bars forgets its positions.
    BreakEvery(piece, 1);
    EXPECT_FALSE(piece._staffPositions.Contains(1));
    EXPECT_NE(piece.GetLayout().GetSystem(1)->GetRow(1).offset, placed);
}

TEST(SystemParts, AClickOnTheStaffAreaReachesTheLinesOfTheVoice)
{
    FormattedPiece f("Music\nVoice\n Time{4/4} c Cresc d e EndCresc f | g a b c |\nEnd\nEnd\n");
    SystemLine& s = f.System(0);
    Voice& voice = *f.P().GetVoice(0);
    ASSERT_EQ(voice._spans.size(), 1u);
    const auto* wedge = dynamic_cast<const Crescendo*>(voice._spans[0]);
    ASSERT_NE(wedge, nullptr);
    // The wedge's start, on the page.
    SystemClick click;
    click.point = CPoint(s._x + wedge->_start.x, s._y + s.GetRow(0).offset + wedge->_start.y);
    click.tolerance = 40;
    const SystemToolRequest located = s.ToolForClick(click);
    ASSERT_EQ(located.kind, SystemToolRequest::kStaffObjects);
    EXPECT_EQ(located.bar, 0);
    const SymbolToolRequest r = s.VoiceObjectToolForClick(click, located.row, located.bar);
    EXPECT_EQ(r.kind, SymbolToolRequest::kMover);
    EXPECT_EQ(r.holder, static_cast<const IMoveable*>(wedge));
    EXPECT_STREQ(r.undoCaption, "Change lineobject");
    EXPECT_TRUE(voice.IsActiveVoice());
    // The same point in the next bar, or in a row that is not there: nothing.
    EXPECT_FALSE(s.VoiceObjectToolForClick(click, located.row, 1));
    EXPECT_FALSE(s.VoiceObjectToolForClick(click, 3, located.bar));
}

TEST(SystemParts, AVoltaStandsOverTheHighestNotesOfItsBarsAfterOneFormatting)
{
    // The same volta over notes in the staff and over a run that climbs far above
    // it (each note is written nearest to the one before): the first formatting
    // already lifts the second one, as voltas are cut over the bars' extents.
    FormattedPiece low("Music\nVoice\n Time{4/4} c d e f | Volta{\"1.\" } 4c d e f | c d e f EndVolta :| 1c |\n"
                       "End\nEnd\n");
    FormattedPiece high("Music\nVoice\n Time{4/4} c d e f | Volta{\"1.\" } 8c e g h d f a c | c d e f EndVolta :| "
                        "1c |\nEnd\nEnd\n");
    const StaffBar& under = *low.P().GetStaff(0)->GetStaffBar(1);
    const StaffBar& over = *high.P().GetStaff(0)->GetStaffBar(1);
    ASSERT_NE(under._pVoltaShape, nullptr);
    ASSERT_NE(over._pVoltaShape, nullptr);
    EXPECT_LT(over._extentTop, under._extentTop);
    EXPECT_LE(over._pVoltaShape->_y, over._extentTop);
    EXPECT_LT(over._pVoltaShape->_y, under._pVoltaShape->_y);
}

TEST(SystemParts, AClosedVoltaHooksDownAtItsBarLineClearOfWhatStartsAfterIt)
{
    // A closed volta ends over its closing bar line; the next volta, or the bar after it,
    // starts after that line: the two hooks stand apart, not on one spot where they read
    // as a single volta running on.
    struct Case
    {
        const char* name;
        const char* bars;   // after a first bar of c d e f
        bool closed;        // the first volta ends with a hook
        bool nextVolta;     // a second volta starts at the bar after it
    };
    const Case cases[] = {
        {"a first volta and a second", "Volta{\"1.\" } g a b c EndVolta :| Volta{\"2.\" } c d e f EndVolta | 1c |",
         true, true},
        {"a first volta and a plain bar", "Volta{\"1.\" } g a b c EndVolta :| 1c | 1c |", true, false},
        {"an open volta and a plain bar", "Volta{\"1.\"  open=1} g a b c EndVolta :| 1c | 1c |", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormattedPiece f(std::string("Music\nVoice\n Time{4/4} c d e f | ") + c.bars + "\nEnd\nEnd\n");
        Piece& piece = f.P();
        ASSERT_EQ(piece.GetLayout().NumSystems(), 1);
        ASSERT_EQ(piece._voltas.size(), c.nextVolta ? 2u : 1u);
        const Volta& first = *piece._voltas[0];
        ASSERT_EQ(first._toBar, 1);
        ASSERT_EQ(first._openEnd, !c.closed);
        ASSERT_EQ(first._segments.size(), 1u);
        const VoltaSegment& segment = *first._segments[0];
        const int barLine = piece.GetBarList().GetBar(2)->_xPos;   // where the bar after it starts
        const int halfSpace = piece.GetStaff(0)->_size / 8;
        if (c.closed)
            EXPECT_LE(segment.x2, barLine - halfSpace);
        else
            EXPECT_EQ(segment.x2, barLine);
        if (c.nextVolta) {
            ASSERT_EQ(piece._voltas[1]->_segments.size(), 1u);
            EXPECT_EQ(piece._voltas[1]->_segments[0]->x1, barLine);
        }
    }
}

TEST(SystemParts, AVoltasTextStandsAboveTheStaffOfAnySize)
{
    // Notes low in the staff leave the volta at its own distance above the staff: its text,
    // which hangs below its line, stays above the top line on a staff of the default size
    // and on one the size of the usual imported staves.
    for (const int size : {400, 700}) {
        SCOPED_TRACE(size);
        FormattedPiece f("Music\nVoice\n Time{4/4} c d e f | Volta{\"1.\" } 4c d e f | c d e f EndVolta :| 1c |\n"
                         "End\nEnd\n");
        MasterStaff& staff = *f.P().GetStaff(0);
        staff.SetSizeSimple(size);
        FormatWithBarsPerLine(f.P(), 0);
        const StaffBar& bar = *staff.GetStaffBar(1);
        ASSERT_NE(bar._pVoltaShape, nullptr);
        ASSERT_GT(staff._voltaLayout._fontHeight, 0);
        EXPECT_LE(bar._pVoltaShape->_y + staff._voltaLayout._fontHeight, -staff._height);
    }
}

TEST(SystemParts, NotesHighAboveTheFirstStaffStayBelowTheTitle)
{
    // A run that climbs far above the staff in the first system: the system
    // moves down so that its highest notes end below the piece's header; with
    // "topcollision" off the staff keeps its place and the notes reach into it.
    const std::string run = "Music\nSet title \"Plain\"\nVoice\n Time{4/4} 8c e g h d f a c | c d e f g a h c |\nEnd\nEnd\n";
    FormattedPiece high(run);
    const SystemLine& first = high.System(0);
    ASSERT_LT(first._boundsTop, first.GetStaffBoxTop());
    EXPECT_GE(first._topSpace + first._boundsTop, high.P()._topMinGap);

    FormattedPiece off("Music\nSet title \"Plain\"\nSet topcollision 0\nVoice\n Time{4/4} 8c e g h d f a c | "
                       "c d e f g a h c |\nEnd\nEnd\n");
    EXPECT_LT(off.System(0)._topSpace, first._topSpace);
}

TEST(SystemParts, KeySignaturesOfTheFirstSystemStayBelowTheTitle)
{
    // Notes inside the staff, but accidentals of a key signature above its top line (the
    // third sharp stands above it, a flat's stem rises high): the first system below a
    // title keeps them clear of it, at the start of the line and at a change of key within it
    // (a key takes effect at the next bar line).
    struct Case
    {
        const char* what;
        const char* music;
        int highestStep;   // the highest accidental's step above the bottom line
    };
    const Case cases[] = {
        {"four sharps at the start", "Key 4 Time{4/4} 4e f g a | e f g a |", 9},
        {"seven flats at the start", "Key -7 Time{4/4} 4e f g a | e f g a |", 7},
        {"six sharps from the second bar", "Time{4/4} 4e f g a Key 6 | e f g a |", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormattedPiece f(std::string("Music\nSet title \"Keys\"\nVoice\n ") + c.music + "\nEnd\nEnd\n");
        Piece& p = f.P();
        ASSERT_GT(p._header.height, 0);
        const SystemLine& first = f.System(0);
        ASSERT_GE(first.GetLastBar(), 1);
        const SystemRow& top = first.GetRow(0);
        const int space = -top.upperStaff / 4;
        // The accidental's top (a flat's stem rises a space and three quarters above its
        // step), measured from the system's top.
        const int accidentalTop = first._topSpace + top.offset + top.upperStaff * c.highestStep / 8 - space * 7 / 4;
        EXPECT_GE(accidentalTop, p._topMinGap);
    }
}

TEST(SystemParts, NewLineBreaksOfTheActivePiecePlaceItsSystemsOnThePagesAgain)
{
    std::string text = "Music\nStaff{}\nStaff{}\nStaff{}\n";
    for (int v = 0; v < 3; ++v) {
        text += "Voice\n Time{4/4}";
        for (int b = 0; b < 150; ++b)
            text += " 1c |";
        text += "\nEnd\n";
    }
    FormattedPiece f(text + "End\n");
    f.doc->Reformat();
    auto places = [&] {
        std::vector<std::pair<int, int>> out;
        const PieceLayout& layout = f.P().GetLayout();
        for (int i = 0; i < layout.NumSystems(); ++i)
            out.emplace_back(layout.GetSystem(i)->_pageIndex, layout.GetSystem(i)->_y);
        return out;
    };
    const auto whole = places();
    ASSERT_GE(whole.size(), 4u);
    // What a tool asks after an edit that may move line breaks.
    f.P()._keepLineBreaks = false;
    f.P().SetUpdateFlags(Piece::kAllFormatting);
    f.doc->ReformatActivePiece();
    EXPECT_EQ(places(), whole);
}

TEST(SystemParts, AClefChangeInsideABarIsDrawnBeforeItsNote)
{
    FormattedPiece f("Music\nVoice\n Time{4/4} c d Clef{F} c, d, | 1e, |\nEnd\nEnd\n");
    const MasterStaff& staff = *f.P().GetStaff(0);
    ASSERT_EQ(staff._clefChanges.size(), 1u);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    f.System(0).Draw(dc, CPoint(1000, 1200), false, false);
    const std::string text = dc.Text();
    // The F clef (U+E062), smaller than the line start's clef, between the bar's second note
    // and its third.
    const size_t clef = text.find("glyph U+E062 at ");
    ASSERT_NE(clef, std::string::npos) << text;
    const int x = std::stoi(text.substr(clef + 16));
    EXPECT_NE(text.find("size=560", clef), std::string::npos);
    const Event* second = f.P().GetStaff(0)->_voices[0]->GetBarRecord(0)._first->_next;
    ASSERT_TRUE(second && second->_next);
    const int barX = 1000 + f.P().GetBarList().GetBar(0)->_xPos;
    EXPECT_GT(x, barX + second->_xPos);
    EXPECT_LT(x, barX + second->_next->_xPos);
}

// Clef changes set or removed after the piece was formatted, as the clef tools and menus do
// (the staff's own list changes, nothing else): the next formatting draws them with their
// room, and a formatting after that changes no byte of the document.
TEST(SystemParts, AClefChangeEditedAfterFormattingIsDrawnAtTheNextFormatting)
{
    FormattedPiece f("Music\nVoice\n Time{4/4} c d e f | g a b c' | c d e f |\nEnd\nEnd\n");
    Piece& piece = f.P();
    MasterStaff& staff = *piece.GetStaff(0);
    Voice& voice = *staff._voices[0];
    const Event* third = voice.GetBarRecord(2)._first->_next->_next;
    const int roomBefore = third->_xLeft;
    auto format = [&] {
        piece.SetUpdateFlags(Piece::kAllFormatting);
        piece.Format();
        piece.FormatToLines();
    };
    auto drawnClefs = [&] {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        f.System(0).Draw(dc, CPoint(1000, 1200), false, false);
        const std::string text = dc.Text();
        std::vector<int> xs;
        for (size_t at = text.find("glyph U+E062 at "); at != std::string::npos;
             at = text.find("glyph U+E062 at ", at + 1))
            xs.push_back(std::stoi(text.substr(at + 16)) - 1000);
        return xs;
    };
    ASSERT_TRUE(drawnClefs().empty());

    // At the barline before the second bar, and before the third note of the third bar.
    piece.SetClefChange(0, Clef(2), BarTime{1, 0});
    piece.SetClefChange(0, Clef(1), BarTime{2, 1920});
    format();
    const StaffBar& second = *staff.GetStaffBar(1);
    EXPECT_TRUE(second.HasClefChange());
    EXPECT_TRUE(second.IsClefChangeAtBarline());
    EXPECT_GT(second._leads[kBarLead][LeadRecord::kClefChangeX], 0);
    EXPECT_TRUE(third->GetAuxFlag());
    EXPECT_LT(third->_xLeft, roomBefore);   // the clef's room before the note
    const int bar1 = piece.GetBarList().GetBar(1)->_xPos;
    const int bar2 = piece.GetBarList().GetBar(2)->_xPos;
    std::vector<int> xs = drawnClefs();
    ASSERT_EQ(xs.size(), 1u);   // the G clef back in the third bar is another glyph
    EXPECT_LT(xs[0], bar1);
    EXPECT_GT(xs[0], piece.GetBarList().GetBar(0)->_xPos + voice.GetBarRecord(0)._first->_next->_next->_next->_xPos);
    EXPECT_GT(bar2 - bar1, 0);
    const std::string once = WriteNativeBytes(*f.doc);
    format();
    EXPECT_TRUE(WriteNativeBytes(*f.doc) == once) << "a second formatting changed the document";

    // Removed again: the clefs and their room go.
    piece.RemoveClefChange(0, BarTime{1, 0});
    piece.RemoveClefChange(0, BarTime{2, 1920});
    format();
    EXPECT_FALSE(staff.GetStaffBar(1)->HasClefChange());
    EXPECT_FALSE(third->GetAuxFlag());
    EXPECT_EQ(third->_xLeft, roomBefore);
    EXPECT_TRUE(drawnClefs().empty());
    const std::string removed = WriteNativeBytes(*f.doc);
    format();
    EXPECT_TRUE(WriteNativeBytes(*f.doc) == removed) << "a second formatting changed the document";
}
