// MasterStaffContextTest.cpp: accidentals and alterations by context, clef changes and octave lines of a staff.
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/tests/PieceOxelFixture.h"
#include "notation/Ottava.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// "step:alteration:accidental" of every head of the first voice.
std::vector<std::string> Heads(Piece& piece)
{
    std::vector<std::string> out;
    for (const Event* e = piece.GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        if (const auto* chord = dynamic_cast<const SONote*>(e))
            for (int i = 0; i < chord->GetNoteCount(); ++i) {
                const Note& n = chord->GetNote(i);
                out.push_back(std::to_string(n._step) + ":" + std::to_string(n._alter) + ":" + std::to_string(n._acc));
            }
    return out;
}

const Note& Head(Piece& piece, int index)
{
    int i = 0;
    for (Event* e = piece.GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e)) {
            if (i == index)
                return chord->GetNote(0);
            ++i;
        }
    throw std::out_of_range("no such chord");
}

void ProcessAll(Piece& piece)
{
    for (int s = 0; s < piece.NumStaves(); ++s) {
        piece.GetStaff(s)->SetUpdateFlags(MasterStaff::kAlterations);
        piece.GetStaff(s)->ProcessUpdates();
    }
}

} // namespace

TEST(AccidentalsByContext, ASharpHoldsForItsStepUntilTheBarEnds)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} Note{f1 acc=#} Note{f1} Note{f2} Note{g1} | Note{f1} |\nEnd\nEnd\n");
    ProcessAll(*f.piece);
    EXPECT_EQ(Head(*f.piece, 0)._alter, 1);
    EXPECT_EQ(Head(*f.piece, 1)._alter, 1);   // same step, same bar
    EXPECT_EQ(Head(*f.piece, 2)._alter, 0);   // an octave away
    EXPECT_EQ(Head(*f.piece, 3)._alter, 0);
    EXPECT_EQ(Head(*f.piece, 4)._alter, 0);   // the next bar starts from the key
    EXPECT_EQ(Head(*f.piece, 1).GetMidiKey(), Head(*f.piece, 0).GetMidiKey());
}

TEST(AccidentalsByContext, TheKeyGivesTheBarStart)
{
    PieceFromOxel f("Music\nVoice\n Key 2 Time{4/4} Note{f1} Note{c1} Note{f1 acc=\xA7} Note{f1} |\nEnd\nEnd\n");
    ProcessAll(*f.piece);
    EXPECT_EQ(Head(*f.piece, 0)._alter, 1);
    EXPECT_EQ(Head(*f.piece, 1)._alter, 1);
    EXPECT_EQ(Head(*f.piece, 2)._alter, 0);
    EXPECT_EQ(Head(*f.piece, 3)._alter, 0);

    // A staff without key starts every bar in C.
    PieceFromOxel g("Music\nVoice\n Key 2 Time{4/4} Note{f1} |\nEnd\nEnd\n");
    g.piece->GetStaff(0)->_noKey = true;
    ProcessAll(*g.piece);
    EXPECT_EQ(Head(*g.piece, 0)._alter, 0);
}

TEST(AccidentalsByContext, WrittenAccidentalsFollowThePitches)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} Note{f1 acc=#} Note{f1 acc=#} Note{f1} Note{h1} |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    ProcessAll(p);
    // The second sharp is redundant: kept as cautionary by the context pass ...
    EXPECT_EQ(Head(p, 1)._acc, 2);
    EXPECT_NE(Head(p, 1)._accFlags & 0x20, 0);
    MasterStaff& s = *p.GetStaff(0);
    s.SetAccidentalsByContext(0);
    EXPECT_EQ(Head(p, 1)._acc, 2);
    // ... and dropped when the accidentals are reset strictly.
    s.ResetAccidentalsByContext(0);
    EXPECT_EQ(Heads(p), (std::vector<std::string>{"38:1:2", "38:1:0", "38:1:0", "41:0:0"}));
    // A pitch changed behind the accidentals' back gets its sign.
    SONote& last = dynamic_cast<SONote&>(*p.GetVoice(0)->GetLastEvent());
    last.GetNote(0)._alter = -1;
    s.SetAccidentalsByContext(0);
    EXPECT_EQ(last.GetNote(0)._acc, 4);
}

// A sharp tied over the barline and on again within the next bar: the heads the ties continue
// sound as the sharp and show no accidental, while the next untied head starts from the key.
TEST(AccidentalsByContext, TiedHeadsShowNoAccidental)
{
    PieceFromOxel f(
        "Music\nVoice\n Time{4/4} Note{c1} Note{c1} Note{c1} Note{f1 acc=#} | Note{f1} Note{f1} Note{f1} Note{c1} |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    ProcessAll(p);
    const auto tie = [&](int index, uint8_t flags) {
        Note& n = const_cast<Note&>(Head(p, index));
        n._flags |= flags;
        if (flags & Note::kTieEnd)
            n._alter = 1;
    };
    tie(3, Note::kTieStart);
    tie(4, Note::kTieEnd | Note::kTieStart);
    tie(5, Note::kTieEnd);
    p.GetStaff(0)->SetAccidentalsByContext(1);
    EXPECT_EQ(Heads(p), (std::vector<std::string>{"35:0:0", "35:0:0", "35:0:0", "38:1:2", "38:1:0", "38:1:0",
                                                  "38:0:0", "35:0:0"}));
}

// Bars spelled in one walk, as a key change spells them: a chord respelled in one bar marks
// for a new layout the chords sounding with it in its own bar, never those at the same time of
// the next bar.
TEST(AccidentalsByContext, ARespelledChordMarksOnlyItsOwnBar)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} Note{f1} Note{c1} Note{c1} Note{c1} | Note{f1} Note{c1} Note{c1} Note{c1} |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    ProcessAll(p);
    for (Event* e = p.GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        e->_fmtflags &= static_cast<uint8_t>(~kFmtHorizontal);
    Note& first = const_cast<Note&>(Head(p, 0));
    first._alter = 1;   // f sharp now, written without its sign
    p.GetStaff(0)->SetAccidentalsByContext(0, 1);
    EXPECT_EQ(Head(p, 0)._acc, 2);
    std::vector<bool> marked;
    for (const Event* e = p.GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        if (dynamic_cast<const SONote*>(e))
            marked.push_back((e->_fmtflags & kFmtHorizontal) != 0);
    EXPECT_EQ(marked, (std::vector<bool>{true, false, false, false, false, false, false, false}));
}

TEST(AccidentalsByContext, TheContextAtATime)
{
    PieceFromOxel f("Music\nVoice\n Key -1 Time{4/4} Note{f1 acc=#} Note{h1 acc=\xA7} Note{c1} Note{d1} |\nEnd\nEnd\n");
    ProcessAll(*f.piece);
    MasterStaff& s = *f.piece->GetStaff(0);
    const AlterationContext start = s.GetAlterationsAt(0, 0);
    EXPECT_EQ(start.table.GetAt(41), -1);   // b flat from the key
    EXPECT_EQ(start.table.GetAt(38), 0);
    const AlterationContext later = s.GetAlterationsAt(0, 1920);
    EXPECT_EQ(later.table.GetAt(38), 1);
    EXPECT_EQ(later.table.GetAt(41), 0);
    EXPECT_EQ(later.table.GetAt(45), 0);    // f an octave up keeps the key's
}

TEST(ClefChanges, ClefsAtPositionsAndOverStretches)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} 1c | 1c | 1c | 1c |\nEnd\nEnd\n");
    MasterStaff& s = *f.piece->GetStaff(0);
    EXPECT_EQ(s.GetClefAt(BarTime{2, 100}), s._startClef);
    s.SetClefAt(Clef(2), BarTime{3, 0});
    EXPECT_EQ(s.GetClefAt(BarTime{3, 0}).Kind(), 2);
    EXPECT_EQ(s.GetClefAt(BarTime{2, 1920}), s._startClef);
    EXPECT_EQ(s.FindClefChange(BarTime{3, 0}), 0);
    EXPECT_EQ(s.FindClefChange(BarTime{3, 1}), -1);
    // The clef already in force adds nothing.
    s.SetClefAt(Clef(2), BarTime{3, 960});
    EXPECT_EQ(s._clefChanges.size(), 1u);

    s.UpdateBarClefs();
    EXPECT_EQ(s.GetStaffBar(3)->GetClef(), 2);
    EXPECT_TRUE(s.GetStaffBar(3)->IsClefChangeAtBarline());
    EXPECT_TRUE(s._clefChanges[0].atBar);
    EXPECT_EQ(s.GetStaffBar(1)->GetClef(), s._startClef.Kind());

    // A stretch in the middle: the old clef comes back after it.
    s.SetClefForRange(Clef(3), BarTime{1, 0}, BarTime{1, 3840});
    EXPECT_EQ(s.GetClefAt(BarTime{1, 960}).Kind(), 3);
    EXPECT_EQ(s.GetClefAt(BarTime{2, 0}), s._startClef);
    auto [first, end] = s.ClefChangesInBar(1);
    EXPECT_EQ(end - first, 1);
    EXPECT_EQ(s.FirstClefChangeFrom(2), 1);
    // A stretch ending in the last bar leaves the new clef in force.
    s.SetClefForRange(Clef(4), BarTime{3, 960}, BarTime{3, 3840});
    EXPECT_EQ(s.GetClefAt(BarTime{3, 3000}).Kind(), 4);

    // Setting the start clef to the first change's clef removes that change.
    PieceFromOxel g("Music\nVoice\n Time{4/4} 1c | 1c |\nEnd\nEnd\n");
    MasterStaff& t = *g.piece->GetStaff(0);
    t.SetClefAt(Clef(2), BarTime{1, 0});
    EXPECT_EQ(t.SetStartClef(Clef(2)), 0);
    EXPECT_TRUE(t._clefChanges.empty());
    EXPECT_EQ(t.SetStartClef(Clef(2)), -1);
}

TEST(ClefChanges, CopiedChangesAllArrive)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 1c | 1c | 1c | 1c | 1c |\nEnd\n"
                    "Voice\n Time{4/4} 1c | 1c | 1c | 1c | 1c | 1c |\nEnd\nEnd\n");
    MasterStaff& a = *f.piece->GetStaff(0);
    MasterStaff& b = *f.piece->GetStaff(1);
    a.SetClefAt(Clef(2), BarTime{0, 960});
    a.SetClefAt(Clef(3), BarTime{1, 0});
    a.SetClefAt(Clef(1), BarTime{1, 1920});
    b.SetClefAt(Clef(4), BarTime{5, 0});
    b.CopyClefChanges(a, 0, 1, 3);
    EXPECT_EQ(b.GetClefAt(BarTime{3, 960}).Kind(), 2);
    EXPECT_EQ(b.GetClefAt(BarTime{4, 0}).Kind(), 3);
    EXPECT_EQ(b.GetClefAt(BarTime{4, 1920}).Kind(), 1);
    EXPECT_EQ(b.GetClefAt(BarTime{5, 0}).Kind(), 4);   // what follows keeps its clef
}

TEST(OctaveLines, ShiftInsideUpToTheEnd)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} 4c d e f | 4g a h c |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    Voice& v = *p.GetVoice(0);
    MasterStaff& s = *p.GetStaff(0);
    Event* first = v.GetFirstEvent()->_next;   // d
    Event* last = first->_next;                // e
    Ottava* line = v.CreateOttava(first, last, 1);
    ASSERT_NE(line, nullptr);
    if (std::find(s._octChange.begin(), s._octChange.end(), line) == s._octChange.end())
        s.AddOttava(line);
    EXPECT_EQ(s.GetOttavaShiftAt(BarTime{0, 0}), 0);
    EXPECT_EQ(s.GetOttavaShiftAt(BarTime{0, 960}), 1);
    EXPECT_EQ(s.GetOttavaShiftAt(BarTime{0, 2000}), 1);
    EXPECT_EQ(s.GetOttavaShiftAt(BarTime{0, 2880}), 0);   // exactly at its end
    EXPECT_NE(s.DumpOttavasText().find("[8]"), std::string::npos);

    // Notes under the line stand 7 positions lower.
    const int before = dynamic_cast<SONote&>(*v.GetFirstEvent()).GetNote(0)._line;
    ProcessAll(p);
    const int under = dynamic_cast<SONote&>(*first).GetNote(0)._line;
    const int step0 = dynamic_cast<SONote&>(*v.GetFirstEvent()).GetNote(0)._step;
    const int step1 = dynamic_cast<SONote&>(*first).GetNote(0)._step;
    EXPECT_EQ(under - before, step1 - step0 - 7);

    s.RemoveOctChange(line);
    EXPECT_EQ(s.GetOttavaShiftAt(BarTime{0, 960}), 0);
    EXPECT_EQ(s.DumpOttavasText(), "\n     Keine Ottavas.");
}

TEST(AccidentalsByContext, RecordedNotesAreSpelledInTheContext)
{
    PieceFromOxel f("Music\nVoice\n Key -1 Time{4/4} Note{f1 acc=#} 2. p | 1p |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    ProcessAll(p);
    const int fSharp = Head(p, 0).GetMidiKey();
    Voice& v = *p.GetVoice(0);
    // Later in the bar the sharp is in force: no sign of its own.
    std::unique_ptr<SONote> later(v.MakeChordFromKeys({fSharp, fSharp + 4}, 0, 1920, nullptr));
    EXPECT_EQ(later->GetNote(0)._step, Head(p, 0)._step);
    EXPECT_EQ(later->GetNote(0)._alter, 1);
    EXPECT_EQ(later->GetNote(0)._acc, 0);
    EXPECT_EQ(later->GetNote(1)._alter, -1);   // b flat from the key
    EXPECT_EQ(later->GetNote(1)._acc, 0);
    // In the next bar only the key holds: it spells the key as step entry does (F sharp
    // in F major), with its sign.
    std::unique_ptr<SONote> next(v.MakeChordFromKeys({fSharp}, 1, 0, nullptr));
    EXPECT_EQ(next->GetNote(0)._step, Head(p, 0)._step);
    EXPECT_EQ(next->GetNote(0)._alter, 1);
    EXPECT_EQ(next->GetNote(0)._acc, 2);
}
