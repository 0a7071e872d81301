// ChordSymbolLayoutTest.cpp: chord symbols of imported lead sheets as the layout leaves
// them: each over the time the file gives it (also while a note is held), the bar wide
// enough for the symbols to stand apart, every symbol above the staff's top line, and no
// two drawn characters of chord symbols on top of each other.
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/musicxml/XMLParser.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PlacementStore.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "testing/Golden.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string SheetHarmony(const std::string& root, const std::string& kind, const std::string& extra = "")
{
    return "<harmony><root><root-step>" + root.substr(0, 1) + "</root-step>" +
           (root.size() > 1 ? std::string("<root-alter>") + (root[1] == '#' ? "1" : "-1") + "</root-alter>" : "") +
           "</root><kind>" + kind + "</kind>" + extra + "</harmony>";
}

std::string SheetNote(const std::string& step, int octave, int duration, const std::string& type, int staff = 1,
                 int voice = 1)
{
    return "<note><pitch><step>" + step + "</step><octave>" + std::to_string(octave) + "</octave></pitch><duration>" +
           std::to_string(duration) + "</duration><voice>" + std::to_string(voice) + "</voice><type>" + type +
           "</type><staff>" + std::to_string(staff) + "</staff></note>";
}

// One part in 4/4, two divisions to the quarter, with one or two staves.
std::string SheetScore(const std::vector<std::string>& measures, int staves = 1)
{
    std::string s = "<?xml version=\"1.0\"?>\n<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                    "<part-name>Lead</part-name></score-part></part-list><part id=\"P1\">";
    for (size_t i = 0; i < measures.size(); ++i) {
        s += "<measure number=\"" + std::to_string(i + 1) + "\">";
        if (i == 0)
            s += "<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                 "<beat-type>4</beat-type></time><staves>" +
                 std::to_string(staves) +
                 "</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>" +
                 (staves > 1 ? "<clef number=\"2\"><sign>F</sign><line>4</line></clef>" : "") + "</attributes>";
        s += measures[i] + "</measure>";
    }
    return s + "</part></score-partwise>";
}

struct ImportedSheet
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    std::unique_ptr<Doc> doc = std::make_unique<Doc>();
    Piece* piece = nullptr;

    explicit ImportedSheet(const std::string& text)
    {
        SetLanguage(0);
        EXPECT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
        XMLParser parser(text.c_str(), doc.get());
        EXPECT_EQ(parser.Import(), 0);
        piece = parser.GetPiece();
        doc->ReformatDocumentVertical();
    }
};

struct PlacedChord
{
    Event* event;
    EventChord* chord;
    // From the bar's start: where the symbol's box begins and ends.
    int Left() const { return event->_xPos + chord->GetPos().x + chord->GetBounds().left; }
    int Right() const { return event->_xPos + chord->GetPos().x + chord->GetBounds().right; }
    int X() const { return event->_xPos + chord->GetPos().x; }
};

std::vector<PlacedChord> ChordsOf(Piece& piece, int voice, int bar)
{
    std::vector<PlacedChord> out;
    for (Event* e = piece.GetVoice(voice)->GetFirstEvent(); e; e = e->_next)
        if (e->_ibar == bar)
            for (EventAddition* a : e->_additions)
                if (auto* chord = dynamic_cast<EventChord*>(a))
                    out.push_back({e, chord});
    return out;
}

std::vector<Event*> EventsOf(Piece& piece, int voice, int bar)
{
    std::vector<Event*> out;
    for (Event* e = piece.GetVoice(voice)->GetFirstEvent(); e; e = e->_next)
        if (e->_ibar == bar && !e->IsInvisible())
            out.push_back(e);
    return out;
}

// Eight quavers, each with a long chord name: the bar must make room for the names.
const std::vector<std::string> kBusyBar = {
    SheetHarmony("C", "major-seventh") + SheetNote("C", 5, 1, "eighth") + SheetHarmony("F#", "half-diminished") +
    SheetNote("F", 5, 1, "eighth") + SheetHarmony("B", "dominant", "<degree><degree-value>9</degree-value><degree-alter>1"
                                                        "</degree-alter><degree-type>add</degree-type></degree>") +
    SheetNote("B", 4, 1, "eighth") + SheetHarmony("E", "minor-seventh") + SheetNote("E", 5, 1, "eighth") +
    SheetHarmony("A", "minor-ninth") + SheetNote("A", 4, 1, "eighth") + SheetHarmony("D", "dominant-13th") +
    SheetNote("D", 5, 1, "eighth") + SheetHarmony("Bb", "major-seventh") + SheetNote("B", 4, 1, "eighth") +
    SheetHarmony("E", "augmented-seventh") + SheetNote("E", 5, 1, "eighth")};

}  // namespace

TEST(ChordSymbolLayout, AChangeUnderAHeldNoteStandsOverItsTime)
{
    // The melody holds a whole note while the harmony changes on the third beat; the bass
    // staff plays crotchets, so the third beat has a column of its own.
    ImportedSheet s(SheetScore({SheetHarmony("C", "major") + SheetHarmony("G", "dominant", "<offset>4</offset>") +
                               SheetNote("E", 5, 8, "whole", 1, 1) + "<backup><duration>8</duration></backup>" +
                               SheetNote("C", 3, 2, "quarter", 2, 2) + SheetNote("E", 3, 2, "quarter", 2, 2) +
                               SheetNote("G", 3, 2, "quarter", 2, 2) + SheetNote("C", 3, 2, "quarter", 2, 2)},
                          2));
    ASSERT_TRUE(s.piece);
    Piece& p = *s.piece;
    const std::vector<PlacedChord> chords = ChordsOf(p, 0, 0);
    ASSERT_EQ(chords.size(), 2u);
    const std::vector<Event*> bass = EventsOf(p, 1, 0);
    ASSERT_EQ(bass.size(), 4u);
    EXPECT_EQ(chords[0].X(), chords[0].event->_xPos);
    EXPECT_EQ(chords[1].X(), bass[2]->_xPos);
    // Both on the chord line: the change stands beside the first chord, not on top of it.
    EXPECT_EQ(chords[0].chord->GetPos().y, chords[1].chord->GetPos().y);
}

TEST(ChordSymbolLayout, AChangeUnderAWholeNoteAloneGetsAColumnOfItsOwn)
{
    ImportedSheet s(SheetScore({SheetHarmony("C", "major") + SheetHarmony("G", "dominant", "<offset>4</offset>") +
                               SheetNote("E", 5, 8, "whole"),
                           SheetHarmony("F", "major") + SheetNote("F", 5, 8, "whole")}));
    ASSERT_TRUE(s.piece);
    Piece& p = *s.piece;
    const std::vector<PlacedChord> chords = ChordsOf(p, 0, 0);
    ASSERT_EQ(chords.size(), 2u);
    const MasterBar& bar = *p.GetBarList().GetBar(0);
    EXPECT_LT(chords[0].Right(), chords[1].Left());
    EXPECT_LT(chords[1].Right(), bar._endX - bar._xPos);
}

TEST(ChordSymbolLayout, ChordsOfOneTimeStandOneAboveTheOther)
{
    ImportedSheet s(SheetScore({SheetHarmony("C", "major") + SheetHarmony("F#", "minor-sixth") + SheetNote("A", 4, 4, "half") +
                           SheetHarmony("D", "minor-seventh") + SheetHarmony("G", "dominant") + SheetNote("G", 4, 4, "half")}));
    ASSERT_TRUE(s.piece);
    const std::vector<PlacedChord> chords = ChordsOf(*s.piece, 0, 0);
    ASSERT_EQ(chords.size(), 4u);
    for (int i : {0, 2}) {
        const EventChord& lower = *chords[static_cast<size_t>(i)].chord;
        const EventChord& upper = *chords[static_cast<size_t>(i + 1)].chord;
        EXPECT_EQ(chords[static_cast<size_t>(i)].event, chords[static_cast<size_t>(i + 1)].event);
        EXPECT_EQ(lower.GetPos().x, upper.GetPos().x);
        EXPECT_LT(upper.GetPos().y + upper.GetBounds().bottom, lower.GetPos().y + lower.GetBounds().top);
    }
}

TEST(ChordSymbolLayout, TheBarMakesRoomForLongChordNames)
{
    ImportedSheet s(SheetScore(kBusyBar));
    ASSERT_TRUE(s.piece);
    const std::vector<PlacedChord> chords = ChordsOf(*s.piece, 0, 0);
    ASSERT_EQ(chords.size(), 8u);
    for (size_t i = 0; i + 1 < chords.size(); ++i) {
        SCOPED_TRACE(chords[i].chord->Symbol()._chord.GetText());
        EXPECT_LT(chords[i].Right(), chords[i + 1].Left());
    }
    const MasterBar& bar = *s.piece->GetBarList().GetBar(0);
    EXPECT_LE(chords.back().Right(), bar._endX - bar._xPos);
}

TEST(ChordSymbolLayout, LongChordNamesWidenTheBarsLeastWidth)
{
    // The same bar without its chords: the names' room is in the bar's springs, not only in
    // the stretch a line happens to give it.
    ImportedSheet with(SheetScore(kBusyBar));
    ImportedSheet without(SheetScore({std::regex_replace(kBusyBar.front(), std::regex("<harmony>.*?</harmony>"), "")}));
    ASSERT_TRUE(with.piece && without.piece);
    ASSERT_EQ(ChordsOf(*without.piece, 0, 0).size(), 0u);
    EXPECT_GT(with.piece->GetBarList().GetBar(0)->_totalSpring._min,
              without.piece->GetBarList().GetBar(0)->_totalSpring._min);
}

TEST(ChordSymbolLayout, ChordsStandAboveTheStaffsTopLine)
{
    ImportedSheet s(SheetScore(kBusyBar));
    ASSERT_TRUE(s.piece);
    for (const PlacedChord& c : ChordsOf(*s.piece, 0, 0)) {
        SCOPED_TRACE(c.chord->Symbol()._chord.GetText());
        const MasterStaff& staff = *c.event->GetMasterStaff();
        const int topLine = -c.event->ToStaffUnits(staff._topStep);
        const int quarterSpace = c.event->ToStaffUnits(1) / 2;
        EXPECT_LE(c.chord->GetPos().y + c.chord->GetBounds().bottom, topLine - quarterSpace);
    }
}

TEST(ChordSymbolLayout, NoTwoDrawnChordCharactersOverprint)
{
    // Superscripts ("7b5", "7#9", "13") beside long names, and chords that change under a
    // held note: drawn as printed, no character of a chord symbol stands on another's place.
    ImportedSheet s(SheetScore({kBusyBar[0], SheetHarmony("C", "major") + SheetHarmony("G", "dominant", "<offset>4</offset>") +
                                           SheetNote("E", 5, 8, "whole")}));
    ASSERT_TRUE(s.piece);
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    PaintingScale painting(1.0f);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    s.piece->GetLayout().GetSystem(0)->Draw(dc, CPoint(1000, 1000), false, false);
    // The chord symbols' characters: bold text on a baseline.
    struct Char
    {
        std::string text;
        int x, y, h;
    };
    std::vector<Char> drawn;
    const std::regex line(R"re(^text "([^"]*)" at (-?\d+),(-?\d+) font="[^"]*" h=(-?\d+) bold)re");
    std::istringstream in(dc.Text());
    std::string l;
    while (std::getline(in, l)) {
        std::smatch m;
        if (std::regex_search(l, m, line))
            drawn.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), std::abs(std::stoi(m[4]))});
    }
    ASSERT_GE(drawn.size(), 30u) << dc.Text();
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const Char& a = drawn[i];
            const Char& b = drawn[j];
            const bool sameRow = std::abs(a.y - b.y) < std::max(a.h, b.h) / 2;
            EXPECT_FALSE(sameRow && std::abs(a.x - b.x) < std::min(a.h, b.h) / 4)
                << "\"" << a.text << "\" at " << a.x << "," << a.y << " and \"" << b.text << "\" at " << b.x << ","
                << b.y;
        }
}

TEST(ChordSymbolLayout, FretboardGridsStandAboveTheirChordNames)
{
    // Chords with their frames, over notes high and low: each grid stands on one line above
    // the chord names, clear of its own name and of the staff, and each name keeps its place
    // above the staff.
    const std::string frame = "<frame><frame-strings>6</frame-strings><frame-frets>4</frame-frets>"
                              "<frame-note><string>5</string><fret>3</fret></frame-note>"
                              "<frame-note><string>4</string><fret>2</fret></frame-note>"
                              "<frame-note><string>2</string><fret>1</fret></frame-note></frame>";
    ImportedSheet s(SheetScore({SheetHarmony("C", "major", frame) + SheetNote("C", 4, 4, "half") +
                                SheetHarmony("C", "major", frame) + SheetNote("A", 5, 4, "half")}));
    ASSERT_TRUE(s.piece);
    int gridLine = 0;
    int grids = 0;
    for (Event* e : EventsOf(*s.piece, 0, 0)) {
        const EventChord* chord = nullptr;
        const EventGrid* grid = nullptr;
        for (EventAddition* a : e->_additions) {
            if (auto* c = dynamic_cast<EventChord*>(a))
                chord = c;
            if (auto* g = dynamic_cast<EventGrid*>(a))
                grid = g;
        }
        ASSERT_TRUE(chord && grid);
        const int chordTop = chord->GetPos().y + ThePlacementStore().AdditionShift(*chord).y + chord->GetBounds().top;
        const int gridBottom = grid->GetPos().y + ThePlacementStore().AdditionShift(*grid).y + grid->GetBounds().bottom;
        const int topLine = -e->ToStaffUnits(e->GetMasterStaff()->_topStep);
        EXPECT_LT(gridBottom, chordTop);
        EXPECT_LT(chordTop, topLine);
        if (grids++ == 0)
            gridLine = gridBottom;
        EXPECT_EQ(gridBottom, gridLine);
    }
    EXPECT_EQ(grids, 2);
}
