// NoteTest.cpp: keys and spelling of a head, accidental glyphs, the binary record across versions, Oxel text.
#include "voices/Note.h"

#include "core/stream/BinaryStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Bytes(Note n, int version)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._version = static_cast<int16_t>(version);
    n.Serialize(s);
    s.Close();
    return out.str();
}

Note ReadBack(const std::string& bytes, int version)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = static_cast<int16_t>(version);
    Note n;
    n.Serialize(s);
    return n;
}

std::string NoteText(const Note& n, bool omitPlay = false, bool tab = false, bool percussion = false)
{
    std::string out;
    n.WriteText(out, omitPlay, tab, percussion);
    return out;
}

}  // namespace

TEST(Note, NewHeadHasNoKeyUntilComputed)
{
    Note n(0, 35, 0);
    EXPECT_EQ(n.GetMidiKey(), 255);
    EXPECT_EQ(n._vel, 100);
    EXPECT_EQ(n._string, -1);
    EXPECT_EQ(n._fret, -1);
    EXPECT_EQ(n.CalcMidiKey(), 60);
    EXPECT_EQ(n.GetMidiKey(), 60);
}

TEST(Note, EnharmonicSpellingsShareTheKey)
{
    Note c(0, 35, 0, 0);
    Note bSharp(0, 34, 1, 2);
    EXPECT_EQ(c.CalcMidiKey(), 60);
    EXPECT_EQ(bSharp.CalcMidiKey(), 60);
}

TEST(Note, SpellsAKeyByTheDefaultTable)
{
    Note n(0, 0);
    n._acc = 3;
    n._state = 1;
    n.SetFromMidiKey(70);
    EXPECT_EQ(n._step, 41);
    EXPECT_EQ(n._alter, -1);
    EXPECT_EQ(n._acc, 3);   // the accidental is left as it was
    EXPECT_EQ(n._state & 1, 0);
}

TEST(Note, PackedPitchAndStepMoves)
{
    Note n;
    n.SetPitch((0xff << 8) | 36);   // D flat
    EXPECT_EQ(n._step, 36);
    EXPECT_EQ(n._alter, -1);
    EXPECT_EQ(n.GetMidiKey(), 61);
    n.MoveSteps(2);
    EXPECT_EQ(n._step, 38);
    EXPECT_EQ(n._line, 2);
    EXPECT_EQ(n._state & 1, 1);
    EXPECT_FALSE(n.SetLineFromStep(-36));
    EXPECT_TRUE(n.SetLineFromStep(-30));
    EXPECT_EQ(n._line, 8);
}

TEST(Note, AccidentalKindsAlterationsAndGlyphs)
{
    struct Case { int kind; int alteration; int normal; int parenthesis; int small; };
    const Case cases[] = {{0, 0, 0, 0, 0},     {1, 0, 40, 45, 276}, {2, 1, 38, 43, 274}, {3, 2, 41, 46, 277},
                          {4, -1, 39, 44, 275}, {5, -2, 42, 47, 278}, {6, 1, 48, 52, 48},  {7, 1, 50, 54, 50},
                          {8, -1, 49, 53, 49},  {9, -1, 51, 55, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Note n(0, c.kind);
        EXPECT_EQ(n.GetAccidentalAlteration(), c.alteration);
        EXPECT_EQ(n.GetAccidentalGlyph(), c.normal);
        n._accFlags = Note::kAccParenthesis;
        EXPECT_EQ(n.GetAccidentalGlyph(), c.parenthesis);
        n._accFlags = Note::kAccSmall | Note::kAccParenthesis;
        EXPECT_EQ(n.GetAccidentalGlyph(), c.small);
    }
}

TEST(Note, AccidentalFromAlteration)
{
    const int expected[5] = {5, 4, 1, 2, 3};
    for (int alter = -2; alter <= 2; ++alter) {
        Note n;
        n._alter = static_cast<int8_t>(alter);
        n.SetAccidentalFromAlteration();
        EXPECT_EQ(n._acc, expected[alter + 2]);
    }
    Note odd;
    odd._alter = 3;
    odd.SetAccidentalFromAlteration();
    EXPECT_EQ(odd._acc, 0);
}

TEST(Note, RecordIs23BytesAndRoundTrips)
{
    Note n(3, 30, -1, 4);
    n._flags = 0x35;
    n._accFlags = 0x40;
    n._head = 0x1000 | 305;
    n._headX = -12;
    n._accX = -240;
    n._accShift = 7;
    n._dta = -30;
    n._dte = 45;
    n._string = 2;
    n._fret = 5;
    n._state = 1;
    n._vel = 77;
    n._midiKey = 51;
    const std::string bytes = Bytes(n, BinaryStream::kCurrentVersion);
    ASSERT_EQ(bytes.size(), 23u);
    const Note back = ReadBack(bytes, BinaryStream::kCurrentVersion);
    EXPECT_EQ(Bytes(back, BinaryStream::kCurrentVersion), bytes);
    EXPECT_EQ(back._head, n._head);
    EXPECT_EQ(back._vel, 77);
}

TEST(Note, OldVersionsReadShortRecords)
{
    // Version 111: one byte of head shape, velocity and key present.
    Note n(2, 30, 0, 0);
    n._head = 3;
    n._vel = 90;
    n._midiKey = 50;
    std::string bytes = Bytes(n, BinaryStream::kCurrentVersion);
    std::string v111 = bytes.substr(0, 6) + bytes.substr(6, 1) + bytes.substr(8);
    Note back = ReadBack(v111, 111);
    EXPECT_EQ(back._head, 3);
    EXPECT_EQ(back._vel, 90);
    // Version 101: no velocity and no key at the end.
    std::string v101 = v111.substr(0, v111.size() - 2);
    back = ReadBack(v101, 101);
    EXPECT_EQ(back._vel, 100);
    EXPECT_EQ(back._midiKey, 255);
}

TEST(Note, PitchNamesByOctave)
{
    EXPECT_EQ(Note::PitchName(35), "c1");
    EXPECT_EQ(Note::PitchName(28), "c");
    EXPECT_EQ(Note::PitchName(21), "C");
    EXPECT_EQ(Note::PitchName(14), "C1");
    EXPECT_EQ(Note::PitchName(34), "h");
    EXPECT_EQ(Note::PitchName(43), "d2");
}

TEST(Note, OxelText)
{
    Note plain(0, 35, 0);
    EXPECT_EQ(NoteText(plain), " Note{c1}");

    Note sharp(0, 36, 2);
    sharp._accFlags = Note::kAccSmall | Note::kAccParenthesis;
    EXPECT_EQ(NoteText(sharp), " Note{d1 acc={# small=1 parenthesis=1}}");

    Note natural(0, 28, 1);
    EXPECT_EQ(NoteText(natural), " Note{c acc=\xA7}");

    Note played(0, 29, 0);
    played._dta = -20;
    played._dte = 30;
    played._vel = 80;
    played._flags = Note::kUserSide | Note::kShifted | Note::kSmall;
    played._head = 3;
    EXPECT_EQ(NoteText(played), " Note{d family=CROSS dta=-20 dte=30 vel=80 small=1 shift=1}");
    EXPECT_EQ(NoteText(played, true), " Note{d family=CROSS vel=80 small=1 shift=1}");

    Note drum(0, 0);
    EXPECT_EQ(NoteText(drum, false, false, true), " Note{40 vel=100}");

    Note tab(0, 30, 0);
    tab._string = 1;
    tab._fret = 3;
    EXPECT_EQ(NoteText(tab, false, true, false), " Note{ string=2 fret=3}");
}

TEST(Note, PlainnessDecidesTheShortForm)
{
    Note n(0, 30, 2);
    EXPECT_TRUE(n.IsPlain());
    n._dta = 10;
    EXPECT_FALSE(n.IsPlain());
    EXPECT_TRUE(n.IsPlainIgnoringPlay());
    n._accFlags = Note::kAccSmall;
    EXPECT_FALSE(n.IsPlainIgnoringPlay());
}

TEST(Note, DumpColumns)
{
    Note n(4, 32, 1, 2);
    n._headX = 10;
    n._head = 3;
    n._midiKey = 54;
    EXPECT_EQ(Note::DumpHeader(), "step acc  dstp alt  shft xhead head start end vel cstep flgs  \n");
    EXPECT_EQ(n.Dump(), "  4    2  32    1    0     10  0003   0     0  100    54   0  \n");
}
