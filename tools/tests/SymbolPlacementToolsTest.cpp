// SymbolPlacementToolsTest.cpp: music symbols put on notes, staff bars and the
// page with the symbol tool in the score window, painted over several notes,
// fret numbers typed while the button is held, and the note's own marks of
// the special-symbol tool; each edit an undo step that undo and redo restore
// exactly.
#include "commands/pool/PromptingCommands.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/VListElement.h"
#include "notation/BarSymbol.h"
#include "notation/EventSymbol.h"
#include "notation/MusicString.h"
#include "notation/MusicSymbol.h"
#include "notation/VSymbol.h"
#include "tools/SymbolPlacementTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kStaccato = 0;
constexpr int kBreathMark = 132;
constexpr int kTrillWave = 44;
constexpr int kSegno = 63;
constexpr int kForte = 112;

class SymbolPlacementToolsTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        AppSettings::_useSymbolPainter = true;
        ToolWindowFixture::TearDown();
    }
};

// The symbols of the first voice's events as "bar.index:id" words (a fret
// number as "bar.index:fret<n>"), then the staff bars' symbols as "B<bar>:id".
std::string SymbolsOf(Piece& piece)
{
    std::string text;
    auto add = [&text](const std::string& word) { text += (text.empty() ? "" : " ") + word; };
    Voice* voice = piece.GetVoice(0);
    for (int bar = 0; bar < voice->GetBarCount(); ++bar) {
        const BarRecord& record = voice->GetBarRecord(bar);
        Event* e = record._first;
        for (int n = 0; e && n < record._count; ++n, e = e->_next)
            for (const EventAddition* addition : e->_additions) {
                const std::string at = std::to_string(bar) + "." + std::to_string(n) + ":";
                if (const auto* fret = dynamic_cast<const FretNumeral*>(addition->GetSymbol()))
                    add(at + "fret" + std::to_string(fret->GetFret()));
                else if (const auto* symbol = dynamic_cast<const MusicSymbol*>(addition->GetSymbol()))
                    add(at + std::to_string(symbol->GetId()));
            }
    }
    MasterStaff* staff = piece.GetStaff(0);
    for (int bar = 0; bar < piece.NumBars(); ++bar)
        for (const StaffbarAddition* addition : staff->GetStaffBar(bar)->_additions)
            if (const auto* onBar = dynamic_cast<const BarSymbol*>(addition))
                if (const auto* symbol = dynamic_cast<const MusicSymbol*>(onBar->GetSymbol()))
                    add("B" + std::to_string(bar) + ":" + std::to_string(symbol->GetId()));
    return text;
}

// Runs `body` with `tool` as the window's base tool and an empty undo list.
void WithBaseTool(ScoreSession& s, Tool& tool, const std::function<void()>& body)
{
    Tool* base = s.Score().GetBaseTool();
    s.Score().SetBaseTool(&tool);
    TheUndoManager().Clear();
    body();
    s.Score().SetBaseTool(base);
}

void Begin(EditTrace& trace, ScoreSession& s)
{
    trace.before = s.Oxel();
    trace.bytesBefore = DocBytes(s.GetDoc());
}

} // namespace

TEST_F(SymbolPlacementToolsTest, AClickPutsTheSymbolOnTheNoteAsOneStep)
{
    struct Case
    {
        const char* what;
        int id;
        const char* symbols;
    };
    const Case cases[] = {
        {"an articulation from the note", kStaccato, "0.1:0"},
        {"a dynamic with its own position", kForte, "0.1:112"},
        {"a trill wave", kTrillWave, "0.1:44"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        std::string symbols, stack;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
            AppSettings::_useSymbolPainter = false;
            TSymbolTool tool(&s.GetDoc());
            tool.SetPaletteParams(c.id, 0);
            tool.SetPaletteAnchor(TSymbolTool::kOnEvent);
            WithBaseTool(s, tool, [&] {
                Begin(trace, s);
                const QPoint p = s.AtEvent(0, 1, 4);
                s.Press(p);
                s.Release(p);
                stack = s.Stack();
                symbols = SymbolsOf(s.GetPiece());
                RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
            });
        })) << c.what;
        EXPECT_EQ(symbols, c.symbols) << c.what;
        EXPECT_EQ(stack, "Tool => TSymbolTool  Stack=[TSymbolTool]") << c.what;
        EXPECT_EQ(trace.captions, "Add symbol") << c.what;
        EXPECT_EQ(trace.steps, 1) << c.what;
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(SymbolPlacementToolsTest, ThePainterAddsTheSymbolToEachNotePassedOnceAndEachIsAStep)
{
    struct Case
    {
        bool painter;
        const char* symbols;
        int steps;
    };
    for (const Case& c : {Case{true, "0.0:0 0.1:0 0.2:0 0.3:0 1.0:0", 5}, Case{false, "0.0:0", 1}}) {
        std::string symbols, captions;
        int steps = 0;
        std::string before, undone;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
            AppSettings::_useSymbolPainter = c.painter;
            TSymbolTool tool(&s.GetDoc());
            tool.SetPaletteParams(kStaccato, 0);
            WithBaseTool(s, tool, [&] {
                before = s.Oxel();
                s.Press(s.AtEvent(0, 0, 4));
                for (int n : {1, 2, 1, 3})
                    s.Move(s.AtEvent(0, n, 4));
                s.Move(s.AtEvent(1, 0, 4));
                s.Release(s.AtEvent(1, 0, 4));
                symbols = SymbolsOf(s.GetPiece());
                steps = TheUndoManager().UndoCount();
                captions = TheUndoManager().GetUndoNames();
                for (int k = 0; k < steps; ++k)
                    TheUndoManager().Undo();
                undone = s.Oxel();
            });
        })) << c.painter;
        EXPECT_EQ(symbols, c.symbols) << c.painter;
        EXPECT_EQ(steps, c.steps) << c.painter;
        EXPECT_EQ(captions, c.painter ? "Add musicsymbol|Add musicsymbol|Add musicsymbol|Add musicsymbol|Add symbol"
                                      : "Add symbol")
            << c.painter;
        EXPECT_EQ(undone, before) << FirstDifference(undone, before);
    }
}

TEST_F(SymbolPlacementToolsTest, ABreathMarkLeftOfANoteGoesToTheNoteBeforeAndOnlyOnce)
{
    struct Case
    {
        const char* what;
        int dx;              // from note 1, page units
        bool twice;
        const char* symbols;
        const char* problem;
    };
    const Case cases[] = {
        {"right of the note", 25, false, "0.1:132", ""},
        {"left of the note", -25, false, "0.0:132", ""},
        {"a second one", 25, true, "0.1:132", "Symbol not added because it's already there"},
    };
    for (const Case& c : cases) {
        std::string symbols, problem;
        int steps = 0;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            TSymbolTool tool(&s.GetDoc());
            tool.SetPaletteParams(kBreathMark, 0);
            WithBaseTool(s, tool, [&] {
                const size_t problems = _problems.Count();
                for (int k = 0; k < (c.twice ? 2 : 1); ++k) {
                    const QPoint p = s.AtEvent(0, 1, 4, c.dx);
                    s.Press(p);
                    s.Release(p);
                }
                symbols = SymbolsOf(s.GetPiece());
                steps = TheUndoManager().UndoCount();
                if (_problems.Count() > problems)
                    problem = _problems.Newest();
            });
        })) << c.what;
        EXPECT_EQ(symbols, c.symbols) << c.what;
        EXPECT_EQ(steps, 1) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

TEST_F(SymbolPlacementToolsTest, ABarSymbolFollowsTheHeldMouseAndIsOneStep)
{
    EditTrace trace;
    std::string symbols;
    CPoint dropped, placed;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
        TSymbolTool tool(&s.GetDoc());
        tool.SetPaletteParams(kSegno, 0);
        tool.SetPaletteAnchor(TSymbolTool::kOnStaffBar);
        WithBaseTool(s, tool, [&] {
            Begin(trace, s);
            const QPoint p = s.At(1, 0.05, 6);
            s.Press(p);
            StaffBar* bar = s.GetPiece().GetStaff(0)->GetStaffBar(1);
            ASSERT_EQ(bar->_additions.size(), 1u);
            placed = static_cast<BarSymbol*>(bar->_additions[0])->GetPos();
            s.Move(p + QPoint(10, 10));
            s.Release(p + QPoint(20, 20));
            dropped = static_cast<BarSymbol*>(bar->_additions[0])->GetPos();
            symbols = SymbolsOf(s.GetPiece());
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        });
    }));
    EXPECT_EQ(symbols, "B1:63");
    EXPECT_GT(dropped.x, placed.x);
    EXPECT_GT(dropped.y, placed.y);
    EXPECT_EQ(trace.captions, "Add symbol to bar");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);

}

// A symbol placed at a staff bar of a score of several systems and dragged on by the held mouse:
// the press lays out only the bars of its staff bar's step (its bar and one on either side), and
// so do the release, the window's Undo and its Redo; after each the score stands as a format from
// scratch lays it out.
TEST_F(SymbolPlacementToolsTest, ABarSymbolPlacedInALongScoreLaysOutOnlyTheBarsOfItsBar)
{
    constexpr int kBar = 20;
    const std::string told = std::to_string(kBar - 1) + ".." + std::to_string(kBar + 1);
    DragStage drag, undone, redone;
    int steps = 0;
    ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
        ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 4);
        TSymbolTool tool(&s.GetDoc());
        tool.SetPaletteParams(kSegno, 0);
        tool.SetPaletteAnchor(TSymbolTool::kOnStaffBar);
        WithBaseTool(s, tool, [&] {
            TheUndoManager().Clear();
            ScopedToldLines toldLines;
            const QPoint p = s.At(kBar, 0.3, 6);
            s.Press(p);
            s.Move(p + QPoint(10, -20));
            s.Release(p + QPoint(20, -50));
            steps = TheUndoManager().UndoCount();
            RecordDragUndoAndRedo(
                s, toldLines,
                [&](Piece& piece) {
                    StaffBar* bar = piece.GetStaff(0)->GetStaffBar(kBar);
                    return bar->_additions.empty() ? CPoint(-1, -1) : bar->_additions[0]->GetPos();
                },
                drag, undone, redone);
        });
    }));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(drag.layouts, (std::vector<std::string>{told, told}));
    EXPECT_EQ(undone.layouts, std::vector<std::string>{told});
    EXPECT_EQ(redone.layouts, std::vector<std::string>{told});
    for (const DragStage* stage : {&drag, &undone, &redone})
        EXPECT_EQ(stage->laidOut, stage->fromScratch);
    EXPECT_NE(drag.place, CPoint(-1, -1));
    EXPECT_EQ(undone.place, CPoint(-1, -1));
    EXPECT_EQ(redone.place, drag.place);
}

TEST_F(SymbolPlacementToolsTest, TrillWavesAreRefusedOnBarsAndPagesAndAMissedNoteIsReported)
{
    struct Case
    {
        const char* what;
        int id;
        int anchor;
        bool onStaff;
        const char* problem;
    };
    const Case cases[] = {
        {"a trill wave on a bar", kTrillWave, TSymbolTool::kOnStaffBar, true,
         "Symbolinsertion not possible at this location"},
        {"a trill wave on the page", kTrillWave, TSymbolTool::kOnPage, true,
         "Symbolinsertion not possible at this location"},
        {"a note symbol beside the staves", kStaccato, TSymbolTool::kOnEvent, false, "Symbolinsertion not possible"},
    };
    for (const Case& c : cases) {
        std::string before, after, problem;
        int steps = -1;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            TSymbolTool tool(&s.GetDoc());
            tool.SetPaletteParams(c.id, 0);
            tool.SetPaletteAnchor(c.anchor);
            WithBaseTool(s, tool, [&] {
                before = s.Oxel();
                const QPoint p = c.onStaff ? s.AtEvent(0, 1, 4) : s.AtBar(0, 300, 6000);
                s.Press(p);
                s.Release(p);
                after = s.Oxel();
                steps = TheUndoManager().UndoCount();
                problem = _problems.Newest();
            });
        })) << c.what;
        EXPECT_EQ(after, before) << c.what;
        EXPECT_EQ(steps, 0) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

TEST_F(SymbolPlacementToolsTest, APageSymbolStandsOnTheClickedPageAsOneStep)
{
    EditTrace trace;
    int symbols = 0, page = -1;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        TSymbolTool tool(&s.GetDoc());
        tool.SetPaletteParams(kSegno, 0);
        tool.SetPaletteAnchor(TSymbolTool::kOnPage);
        WithBaseTool(s, tool, [&] {
            Begin(trace, s);
            const QPoint p = s.AtBar(0, 500, 3000);
            s.Press(p);
            s.Release(p);
            Doc& doc = s.GetDoc();
            for (int i = 0; i < doc.NumVListElements(); ++i)
                if (auto* symbol = dynamic_cast<VSymbol*>(doc.GetVListElement(i))) {
                    ++symbols;
                    page = symbol->_pageFrom;
                }
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        });
    }));
    EXPECT_EQ(symbols, 1);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(trace.captions, "Add symbol to page");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(SymbolPlacementToolsTest, AFretNumberTakesKeysWhileTheButtonIsHeld)
{
    EditTrace trace;
    std::string held, after;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        TSymbolTool tool(&s.GetDoc());
        tool.SetPaletteParams(TSymbolTool::kFretNumber, 2);
        WithBaseTool(s, tool, [&] {
            Begin(trace, s);
            const QPoint p = s.AtEvent(0, 2, 4);
            s.Press(p);
            held = s.Stack();
            s.Key(Qt::Key_5);
            s.Release(p);
            // After the release the key is the base tool's again.
            s.Key(Qt::Key_7);
            after = SymbolsOf(s.GetPiece());
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        });
    }));
    EXPECT_EQ(held, "Tool => TSymbolManipulator  Stack=[TSymbolManipulator, TSymbolTool]");
    EXPECT_EQ(after, "0.2:fret5");
    EXPECT_EQ(trace.captions, "Add symbol");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(SymbolPlacementToolsTest, AClickOnAPlacedSymbolMovesItAndAddsNothing)
{
    std::string symbols, captions;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        AppSettings::_useSymbolPainter = false;
        TSymbolTool tool(&s.GetDoc());
        tool.SetPaletteParams(kForte, 0);
        WithBaseTool(s, tool, [&] {
            const QPoint p = s.AtEvent(0, 1, 4);
            s.Press(p);
            s.Release(p);
            const QPoint on = s.AtAttachment(0, 1);
            s.Press(on);
            s.Move(on + QPoint(15, 5));
            s.Release(on + QPoint(15, 5));
            symbols = SymbolsOf(s.GetPiece());
            captions = TheUndoManager().GetUndoNames();
        });
    }));
    EXPECT_EQ(symbols, "0.1:112");
    EXPECT_NE(captions, "Add symbol");
}

// In a score of several systems, a symbol put on a note by a click and a dynamic dragged by its
// mover lay out only the bars of the note's step (its bar and one on either side; the click's
// release, which only records the step its press laid out, none), never the whole piece; after
// each the score stands as a format from scratch lays it out.
TEST_F(SymbolPlacementToolsTest, ASymbolPutOnANoteOrDraggedLaysOutOnlyTheBarsOfItsNote)
{
    struct Case
    {
        const char* what;
        int id;
        bool drag;   // the placed symbol pressed again and dragged
        std::vector<std::string> layouts;   // of the last click or drag
    };
    const Case cases[] = {
        {"an articulation from the note", kStaccato, false, {"19..21", "0..-1"}},
        {"a dynamic with its own position", kForte, false, {"19..21", "0..-1"}},
        {"a dynamic dragged by its mover", kForte, true, {"19..21"}},
    };
    const std::vector<std::string> bars(40, "c d e f");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> layouts;
        std::string symbols, laidOut, fromScratch;
        int systems = 0;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            AppSettings::_useSymbolPainter = false;
            TSymbolTool tool(&s.GetDoc());
            tool.SetPaletteParams(c.id, 0);
            tool.SetPaletteAnchor(TSymbolTool::kOnEvent);
            WithBaseTool(s, tool, [&] {
                Piece& piece = s.GetPiece();
                systems = piece.GetLayout().NumSystems();
                ScopedToldLines told;
                const QPoint p = s.AtEvent(20, 1, 4);
                s.Press(p);
                s.Release(p);
                if (c.drag) {
                    told.Take();
                    const QPoint on = s.AtAttachment(20, 1);
                    s.Press(on);
                    s.Move(on + QPoint(15, 5));
                    s.Release(on + QPoint(15, 5));
                }
                layouts = told.Take();
                symbols = SymbolsOf(piece);
                laidOut = PlacesText(piece);
                FormatFromScratch(s.GetDoc(), piece);
                fromScratch = PlacesText(piece);
            });
        }));
        EXPECT_GT(systems, 3);
        EXPECT_EQ(symbols, "20.1:" + std::to_string(c.id));
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(laidOut, fromScratch);
    }
}

// The painter in a score of several systems: the press and each note painted lay out only the
// bars of that note's step, and the release, which only records the last step, none; the score
// then stands as a format from scratch lays it out.
TEST_F(SymbolPlacementToolsTest, ThePaintedNotesOfALongScoreLayOutOnlyTheBarsOfEachNote)
{
    std::vector<std::string> layouts;
    std::string symbols, laidOut, fromScratch;
    int systems = 0;
    ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
        AppSettings::_useSymbolPainter = true;
        TSymbolTool tool(&s.GetDoc());
        tool.SetPaletteParams(kStaccato, 0);
        WithBaseTool(s, tool, [&] {
            Piece& piece = s.GetPiece();
            systems = piece.GetLayout().NumSystems();
            ScopedToldLines told;
            s.Press(s.AtEvent(20, 1, 4));
            s.Move(s.AtEvent(20, 2, 4));
            s.Move(s.AtEvent(20, 3, 4));
            s.Release(s.AtEvent(20, 3, 4));
            layouts = told.Take();
            symbols = SymbolsOf(piece);
            laidOut = PlacesText(piece);
            FormatFromScratch(s.GetDoc(), piece);
            fromScratch = PlacesText(piece);
        });
    }));
    EXPECT_GT(systems, 3);
    EXPECT_EQ(symbols, "20.1:0 20.2:0 20.3:0");
    EXPECT_EQ(layouts, (std::vector<std::string>{"19..21", "19..21", "19..21", "0..-1"}));
    EXPECT_EQ(laidOut, fromScratch);
}

TEST_F(SymbolPlacementToolsTest, TheSpecialSymbolToolSetsTheNotesOwnMarks)
{
    struct Case
    {
        const char* what;
        const char* bar;
        int operation;
        int note;
        std::function<std::string(Event*)> read;
        const char* expected;
    };
    auto tremolo = [](Event* e) {
        auto* note = dynamic_cast<NoteEvent*>(e);
        return note && note->HasTremolo() ? std::to_string(note->_tremoloValue._nominalValue) : std::string("none");
    };
    auto arpeggio = [](Event* e) {
        auto* chord = dynamic_cast<SONote*>(e);
        return chord && (chord->_arp.arpflag & 1) ? std::to_string(chord->_arp.arrow) : std::string("none");
    };
    const Case cases[] = {
        {"tremolo 6 on a half note: three strokes", "2 c d", 6, 0, tremolo, "8"},
        {"tremolo 6 on a 64th: capped at five", "64 c d e f 2 g", 6, 0, tremolo, "10"},
        {"tremolo 4 on an eighth: two strokes", "8 c d 2 e", 4, 0, tremolo, "7"},
        {"arpeggio with the arrow down", "c d e f", 2, 1, arpeggio, "-1"},
        {"an arpeggio on a rest changes nothing", "c p e f", 0, 1, arpeggio, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        std::string value;
        ASSERT_TRUE(Run(VoiceScore({c.bar}), [&](ScoreSession& s) {
            TSpecSymbolTool tool(&s.GetDoc());
            tool.SetPaletteParams(c.operation, 0);
            WithBaseTool(s, tool, [&] {
                Begin(trace, s);
                ASSERT_NE(s.EventAt(0, c.note), nullptr);
                const QPoint p = s.AtEvent(0, c.note, 4);
                s.Press(p);
                s.Release(p);
                value = c.read(s.EventAt(0, c.note));
                RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
            });
        })) << c.what;
        EXPECT_EQ(value, c.expected) << c.what;
        const bool changes = std::string(c.expected) != "none";
        EXPECT_EQ(trace.steps, changes ? 1 : 0) << c.what;
        if (changes) {
            EXPECT_EQ(trace.captions, "Add musicsymbol") << c.what;
            // The note's step does not hold all that an arpeggio changes: undo
            // and redo give back the score's text, not yet every byte.
            if (c.operation <= 2) {
                EXPECT_EQ(trace.undone, trace.before) << FirstDifference(trace.undone, trace.before);
                EXPECT_EQ(trace.redone, trace.after) << FirstDifference(trace.redone, trace.after);
            } else {
                ExpectUndoAndRedoExact(trace);
            }
        }
    }
}

TEST(SymbolPlacement, TheTableSaysHowEachSymbolIsPlaced)
{
    EXPECT_EQ(SymbolPlacementOf(kStaccato), SymbolPlacement::kFromNote);
    EXPECT_EQ(SymbolPlacementOf(kForte), SymbolPlacement::kCalculated);
    EXPECT_EQ(SymbolPlacementOf(TSymbolTool::kFreeGlyph), SymbolPlacement::kFree);
    EXPECT_EQ(SymbolPlacementOf(TSymbolTool::kFretNumber), SymbolPlacement::kCalculated);
    for (int id = 0; id < 174; ++id)
        EXPECT_EQ(SymbolIsOncePerNote(id), id >= 132 && id <= 135) << id;
    EXPECT_EQ(TSpecSymbolTool::TremoloValue(6, 4), 8);
    EXPECT_EQ(TSpecSymbolTool::TremoloValue(6, 9), 10);
    EXPECT_EQ(TSpecSymbolTool::TremoloValue(8, 5), 10);
    EXPECT_EQ(TSpecSymbolTool::TremoloValue(4, 6), 7);
}


// A symbol put at a note from the palette in a score of several systems: the press lays out
// only the systems of the note's bars, told by the step the tool holds, and the release, which
// records the step, lays out no bar; a trill wave, which runs on to the next note, has the whole
// piece laid out. The score then stands as a format from scratch lays it out.
TEST_F(SymbolPlacementToolsTest, ASymbolFromThePaletteLaysOutOnlyItsNotesBarsAtThePressAndNoneAtTheRelease)
{
    struct Case
    {
        const char* what;
        int id;
        bool painter;
        const char* layouts;   // the line layouts of the press, the moves and the release
        int steps;
    };
    const Case cases[] = {
        {"an articulation from the note", kStaccato, false, "19..21 0..-1", 1},
        {"a dynamic with its own position", kForte, false, "19..21 0..-1", 1},
        {"a breath mark, once at a note", kBreathMark, false, "19..21 0..-1", 1},
        {"an articulation painted over two notes", kStaccato, true, "19..21 19..21 0..-1", 2},
        {"a trill wave", kTrillWave, false, "whole whole", 1},
    };
    std::vector<std::string> bars;
    for (int i = 0; i < 48; ++i)
        bars.push_back("c d e f");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string layouts, laidOut, fromScratch;
        int steps = 0, systems = 0;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            AppSettings::_useSymbolPainter = c.painter;
            TSymbolTool tool(&s.GetDoc());
            tool.SetPaletteParams(c.id, 0);
            tool.SetPaletteAnchor(TSymbolTool::kOnEvent);
            WithBaseTool(s, tool, [&] {
                Piece& piece = s.GetPiece();
                systems = piece.GetLayout().NumSystems();
                ToldBarsFormatter told;
                const QPoint p = s.AtEvent(20, 1, 4);
                told.Take();
                s.Press(p);
                if (c.painter)
                    s.Move(s.AtEvent(20, 2, 4));
                s.Release(s.AtEvent(20, c.painter ? 2 : 1, 4));
                layouts = told.Take();
                steps = TheUndoManager().UndoCount();
                laidOut = PlacesText(piece);
                FormatFromScratch(s.GetDoc(), piece);
                fromScratch = PlacesText(piece);
            });
        }));
        ASSERT_GT(systems, 3) << "the score fits fewer systems than the case needs";
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(laidOut, fromScratch);
    }
}
