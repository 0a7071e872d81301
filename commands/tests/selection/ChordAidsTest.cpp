// ChordAidsTest.cpp: glissandos, generated texts, colours and chord symbols made by the selection commands.
#include "commands/selection/ChordAids.h"
#include "commands/selection/SLInterpreter.h"

#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/StaffDisplayOptions.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/RectBase.h"
#include "notation/ChordSymbol.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "testing/Golden.h"
#include "text/EventText.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : int {
    kComputeChord = 58, kNoteNames = 80, kAddGlissando = 81, kClearGlissando = 82, kMidiPitch = 140,
    kChordNotes = 141, kColorShapes = 165, kNoteColors = 166, kAutoChords = 168, kBeatNames = 198,
    kDeleteGraphics = 89,
};

struct ChordAidsFixture
{
    ChordAidsFixture()
    {
        EXPECT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    }
    std::unique_ptr<Doc> doc = MakeScore(2, 2);
    Piece& piece = *doc->GetPiece(0);
    Voice& voice = *piece.GetVoice(0);
    MasterStaff& staff = *voice.GetMasterStaff();
    void Select(int from, int to) { piece._selectedRanges.push_back({EventAt(voice, from), EventAt(voice, to)}); }
    SONote& Chord(int n) { return static_cast<SONote&>(*EventAt(voice, n)); }
};

template <class T>
std::vector<T*> AdditionsOf(Event& e)
{
    std::vector<T*> found;
    for (EventAddition* a : e._additions)
        if (auto* t = dynamic_cast<T*>(a))
            found.push_back(t);
    return found;
}

std::vector<const GlissandoLine*> GlissandosOf(Event& e)
{
    std::vector<const GlissandoLine*> found;
    for (EventShape* s : AdditionsOf<EventShape>(e))
        if (auto* g = dynamic_cast<const GlissandoLine*>(s->GetShape()))
            found.push_back(g);
    return found;
}

std::vector<int> StepsOf(const SONote& chord)
{
    std::vector<int> steps;
    for (int i = 0; i < chord.GetNoteCount(); ++i)
        steps.push_back(chord.GetNote(i)._step);
    return steps;
}

} // namespace

TEST(ChordAidOpcodes, AreAllAvailable)
{
    for (int op : {58, 80, 81, 82, 140, 141, 165, 166, 168, 198})
        EXPECT_TRUE(IsSLOpcodeAvailable(op)) << op;
}

TEST(ChordAidOpcodes, AGlissandoRunsFromTheChordToTheNextEventAndIsRemovedAgain)
{
    ChordAidsFixture f;
    // bar 0: C-E chord (top line of e), rest, d, f; the glissando of the last chord ends at the
    // next bar's first chord, that of the chord before the rest at the middle line.
    f.Select(0, 3);
    ExecuteSLCommand(f.piece, kAddGlissando);
    ASSERT_EQ(GlissandosOf(f.Chord(0)).size(), 1u);
    EXPECT_TRUE(GlissandosOf(f.Chord(1)).empty());   // rests get none
    ASSERT_EQ(GlissandosOf(f.Chord(2)).size(), 1u);
    const GlissandoLine& toRest = *GlissandosOf(f.Chord(0))[0];
    // Heights are staff steps of the staff (700 high: 87.5 a step); the offsets are given for a
    // staff 400 high (x 1.75).
    EXPECT_EQ(toRest._a.y, -f.Chord(0).ToStaffUnits(f.Chord(0).GetTopLine()));
    EXPECT_EQ(toRest._e.y, -350);
    const GlissandoLine& toChord = *GlissandosOf(f.Chord(2))[0];
    EXPECT_EQ(toChord._a.y, -f.Chord(2).ToStaffUnits(f.Chord(2).GetTopLine()));
    EXPECT_EQ(toChord._e.y, -f.Chord(2).ToStaffUnits(f.Chord(3).GetTopLine()));
    EventShape& holder = *AdditionsOf<EventShape>(f.Chord(2))[0];
    EXPECT_EQ(holder.xmode, SpannedPosition::LINKED);
    EXPECT_EQ(holder.x, 315);
    EXPECT_EQ(holder.x2, -88);

    ExecuteSLCommand(f.piece, kClearGlissando);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(GlissandosOf(*EventAt(f.voice, i)).empty()) << i;
}

TEST(ChordAidOpcodes, DeleteGraphicsRemovesTheShapesAtTheEvents)
{
    ChordAidsFixture f;
    f.Select(0, 3);
    ExecuteSLCommand(f.piece, kAddGlissando);
    ExecuteSLCommand(f.piece, kColorShapes);
    ASSERT_FALSE(AdditionsOf<EventShape>(f.Chord(0)).empty());
    ExecuteSLCommand(f.piece, kDeleteGraphics);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(AdditionsOf<EventShape>(*EventAt(f.voice, i)).empty()) << i;
}

TEST(ChordAidOpcodes, NoteNamesMidiPitchesAndCountingBecomeGeneratedTexts)
{
    struct Row
    {
        int opcode;
        std::string firstText;   // of the C-E chord at the start of bar 0
        std::string lastText;    // of the F quarter at beat 4
    };
    const Row rows[] = {
        {kNoteNames, "e\\\\c", "f"},
        {kMidiPitch, "64@100\\\\60@100", "65@100"},
        {kBeatNames, "1", "4"},
    };
    for (const Row& row : rows) {
        ChordAidsFixture f;
        for (int i = 0; i < 4; ++i)
            if (auto* chord = dynamic_cast<SONote*>(EventAt(f.voice, i)))
                for (int k = 0; k < chord->GetNoteCount(); ++k)
                    chord->GetNote(k)._vel = 100;
        f.Select(0, 3);
        ExecuteSLCommand(f.piece, row.opcode);
        const std::vector<EventText*> first = AdditionsOf<EventText>(f.Chord(0));
        ASSERT_EQ(first.size(), 1u) << row.opcode;
        EXPECT_EQ(first[0]->GetMarkupText(), row.firstText) << row.opcode;
        EXPECT_TRUE(AdditionsOf<EventText>(f.Chord(1)).empty()) << row.opcode;
        const std::vector<EventText*> last = AdditionsOf<EventText>(f.Chord(3));
        ASSERT_EQ(last.size(), 1u) << row.opcode;
        EXPECT_EQ(last[0]->GetMarkupText(), row.lastText) << row.opcode;
        // Run again: the texts are brought up to date, not doubled.
        ExecuteSLCommand(f.piece, row.opcode);
        EXPECT_EQ(AdditionsOf<EventText>(f.Chord(0)).size(), 1u) << row.opcode;
    }
}

TEST(ChordAidOpcodes, MidiPitchTextsLeaveTheStaffsNoteNameSettingsAlone)
{
    ChordAidsFixture f;
    f.Select(0, 0);
    ExecuteSLCommand(f.piece, kMidiPitch);
    EXPECT_EQ(f.staff._noteNames.actionMode, 0);
    EXPECT_EQ(f.staff._noteNames.mode, 0);
    ExecuteSLCommand(f.piece, kNoteNames);
    EXPECT_EQ(f.staff._noteNames.actionMode, 2);
    EXPECT_EQ(AdditionsOf<EventText>(f.Chord(0))[0]->GetMarkupText(), "e\\\\c");
}

TEST(ChordAidOpcodes, NoteColoursFollowTheStepOfTheFirstHead)
{
    ChordAidsFixture f;
    f.Select(0, 3);
    ExecuteSLCommand(f.piece, kNoteColors);
    EXPECT_EQ(f.Chord(0)._color, ColorShapesOption::StepColor(0));   // c
    EXPECT_EQ(f.Chord(1)._color, 0u);                                 // the rest keeps its colour
    EXPECT_EQ(f.Chord(2)._color, ColorShapesOption::StepColor(1));   // d
    EXPECT_EQ(f.Chord(3)._color, ColorShapesOption::StepColor(3));   // f
}

TEST(ChordAidOpcodes, ColourShapesAreMadeOnceAndTakeTheColourOfThePitchClass)
{
    ChordAidsFixture f;
    f.Select(0, 3);
    ExecuteSLCommand(f.piece, kColorShapes);
    EXPECT_EQ(f.staff._colorShapes.actionMode, 3);   // switched on with its defaults
    const std::vector<EventShape*> shapes = AdditionsOf<EventShape>(f.Chord(0));
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->generatorid, f.staff._colorShapes.shapeKind);
    const auto* rect = dynamic_cast<const RectBase*>(shapes[0]->GetShape());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->fillcolor, ColorShapesOption::DefaultColor(0));
    EXPECT_TRUE(rect->filled);
    EXPECT_TRUE(rect->framed);
    EXPECT_EQ(rect->linecolor, 0x969696u);
    EXPECT_EQ(rect->linethickness, 10);
    EXPECT_EQ(rect->edgeradius, 200);
    EXPECT_EQ(rect->shape, 1);
    // The option's size is given for a staff 400 high; this staff is 700 high.
    EXPECT_EQ(rect->_box.Width(), 525);
    EXPECT_EQ(rect->_box.Height(), 525);
    EXPECT_TRUE(AdditionsOf<EventShape>(f.Chord(1)).empty());

    // A new colour for C is taken by the shape that is there.
    f.staff._colorShapes.colors[0] = 0x123456;
    ExecuteSLCommand(f.piece, kColorShapes);
    ASSERT_EQ(AdditionsOf<EventShape>(f.Chord(0)).size(), 1u);
    EXPECT_EQ(static_cast<const RectBase*>(AdditionsOf<EventShape>(f.Chord(0))[0]->GetShape())->fillcolor, 0x123456u);
}

TEST(ChordAidOpcodes, AChordIsNamedFromItsNotes)
{
    for (int op : {kComputeChord, kAutoChords}) {
        ChordAidsFixture f;
        f.Chord(0).AddHead(Note(8, 39, 0));   // c e g
        f.Select(0, 2);
        ExecuteSLCommand(f.piece, op);
        const std::vector<EventChord*> named = AdditionsOf<EventChord>(f.Chord(0));
        ASSERT_EQ(named.size(), 1u) << op;
        EXPECT_EQ(named[0]->Symbol()._chord.GetText(), "C") << op;
        EXPECT_TRUE(AdditionsOf<EventChord>(f.Chord(2)).empty()) << op;   // a single note names no chord
    }
}

TEST(ChordAidOpcodes, AChordSymbolGivesTheChordItsNotes)
{
    ChordAidsFixture f;
    f.Chord(2).AddAddition(new EventChord(ChordBase("Am")));   // on the d quarter
    f.Chord(3).AddAddition(new EventChord(ChordBase("G7")));   // on the f quarter
    f.Select(0, 3);
    ExecuteSLCommand(f.piece, kChordNotes);
    EXPECT_EQ(StepsOf(f.Chord(0)), (std::vector<int>{35, 37}));   // no symbol: unchanged
    // The root at or above the lowest head: a from d4 up, g from f4 up.
    EXPECT_EQ(StepsOf(f.Chord(2)), (std::vector<int>{40, 42, 44}));
    EXPECT_EQ(StepsOf(f.Chord(3)), (std::vector<int>{39, 41, 43, 45}));
    EXPECT_EQ(f.Chord(3).GetNote(0)._line, f.Chord(3).GetNote(1)._line - 2);
}

TEST(ChordAidOpcodes, ChordsWithTiesKeepTheirNotes)
{
    ChordAidsFixture f;
    f.Chord(2).AddAddition(new EventChord(ChordBase("Am")));
    f.Chord(2)._tieStarts = 1;
    EXPECT_FALSE(CreateNotesFromChordSymbol(f.Chord(2)));
    EXPECT_EQ(StepsOf(f.Chord(2)), (std::vector<int>{36}));
}
