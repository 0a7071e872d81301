// NoteRecordTest.cpp: decoding packed note data: heads, blocks, markers, and damaged data.
#include "zok2oxel/DataError.h"
#include "zok2oxel/NoteRecord.h"
#include "zok2oxel/tests/ZokBuilder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zoktest;
using namespace zoktest::block;

namespace {

QMB::NoteRecord Decode(const std::string& data, std::string* console = nullptr)
{
    QMB::NoteRecord note;
    std::ostringstream out;
    QMB::DecodeNoteData(data, note, out);
    if (console)
        *console = out.str();
    return note;
}

std::vector<int> Positions(const QMB::NoteRecord& note)
{
    std::vector<int> positions;
    for (const QMB::NoteHead& head : note.heads)
        positions.push_back(head.position);
    return positions;
}

} // namespace

TEST(NoteDecoder, HeadsAndDurations)
{
    // A rest with code 27 (a whole-note triplet by the code rule) and no heads.
    NoteSpec rest;
    rest.code = 27;
    rest.heads = {};
    rest.restPosition = 47;
    QMB::NoteRecord note = Decode(rest.Bytes());
    EXPECT_TRUE(note.IsRest());
    EXPECT_EQ(note.restPosition, 47);
    EXPECT_TRUE(note.heads.empty());
    EXPECT_EQ(note.ValueExponent(), 0);
    EXPECT_TRUE(note.Triplet());

    // A head byte of 105 is position 5 with the position flag.
    NoteSpec flagged;
    flagged.heads = {105};
    note = Decode(flagged.Bytes());
    ASSERT_EQ(note.heads.size(), 1u);
    EXPECT_EQ(note.heads[0].position, 5);
    EXPECT_TRUE(note.heads[0].positionFlag);

    // A head count byte of 23 followed by 0: three heads with extra byte 1 only.
    note = Decode(Bytes({0, 0, 1, 8, 0, 23, 0, 30, 31, 32, 4, 2, 1}));
    EXPECT_EQ(Positions(note), (std::vector<int>{30, 31, 32}));
    EXPECT_TRUE(note.extra1Present);
    EXPECT_FALSE(note.extra2Present);
    EXPECT_EQ(note.heads[0].extra1, 4);
    EXPECT_EQ(note.heads[2].extra1, 1);

    // Heads come sorted, lowest first, with their attributes.
    NoteSpec chord;
    chord.heads = {30, 20, 25};
    chord.attributes = {0x10, 0x20 | 2, 3};
    note = Decode(chord.Bytes());
    EXPECT_EQ(Positions(note), (std::vector<int>{20, 25, 30}));
    EXPECT_TRUE(note.heads[0].tieBefore);
    EXPECT_EQ(note.heads[0].shape, 2);
    EXPECT_EQ(note.heads[1].shape, 3);
    EXPECT_TRUE(note.heads[2].tieAfter);
}

TEST(NoteDecoder, DurationCodes)
{
    const struct { int code; int exponent; bool dotted; bool triplet; int length; } cases[] = {
        {1, 0, true, false, 4608}, {2, 0, false, false, 3072}, {3, 0, false, true, 3072},
        {8, 2, false, false, 768}, {10, 3, true, false, 576},  {12, 3, false, true, 384},
        {24, 7, false, true, 24},  {26, 0, false, false, 3072}, {35, 3, false, false, 384},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        NoteSpec input;
        input.code = c.code;
        const QMB::NoteRecord note = Decode(input.Bytes());
        EXPECT_EQ(note.ValueExponent(), c.exponent);
        EXPECT_EQ(note.Dotted(), c.dotted);
        EXPECT_EQ(note.Triplet(), c.triplet);
        EXPECT_EQ(note.Length(), c.length);
    }
}

TEST(NoteDecoder, Blocks)
{
    NoteSpec input;
    input.flagsA = 1;
    input.tail = Ext(1 | 4 | 8 | 16 | 32 | 64, Byte(7) + Slur(3, 4) + Hairpin(251, 1, -2, 3, 4)
                                                  + Symbols({{84, 2, -3}}) + Grids({Grid({11, 3, 2, 10, 1, 10}, 1, 6, 3, 3, "Am7", 2, -1)})
                                                  + Texts({{2, 12, "la"}}))
                + Extended(2 | 4 | 8 | 16 | 32 | 64, MultiRest(3) + Ottava(5) + Jump(-1) + Bytes({0xF1}) + Pair(5000) + Pair(5000)
                                                         + Chord(6, -6, "Am") + More(1 | 2 | 4 | 8 | 16 | 32, Tremolo(2, 3) + Trill(1) + Grace(1) + DoubleDot() + Midi(5, 90, 120, -3) + Bytes({0xE9, 50})))
                + Last(1 | 2 | 4 | 16 | 32 | 64, Arpeggio(-4) + Shape(2, 1, 2, 3, 4) + Bytes({0xE3})
                                                     + HeadFlags(1 | 2 | 4 | 8 | 16 | 32, Bytes({0xE4}) + HeadSymbol(143) + Tuplet(256, 3, 6) + Byte(0xE0) + Pair(3) + "abc"));
    const QMB::NoteRecord note = Decode(input.Bytes());
    EXPECT_TRUE(note.hasSlur);
    EXPECT_EQ(note.slurValues[1], 3);
    EXPECT_EQ(note.slurValues[2], 4);
    EXPECT_EQ(note.hairpinKind, 251);
    EXPECT_EQ(note.hairpin[1], -2);
    ASSERT_EQ(note.symbols.size(), 1u);
    EXPECT_EQ(note.symbols[0].x, 2);
    EXPECT_EQ(note.symbols[0].y, -3);
    ASSERT_EQ(note.grids.size(), 1u);
    EXPECT_EQ(note.grids[0].name, "Am7");
    EXPECT_EQ(note.grids[0].y, -1);
    ASSERT_EQ(note.texts.size(), 1u);
    EXPECT_EQ(note.texts[0].text, "la");
    EXPECT_EQ(note.texts[0].y, 12);
    EXPECT_EQ(note.texts[0].style, 2);
    EXPECT_TRUE(note.multiRest);
    EXPECT_EQ(note.multiRestCounter, 3);
    EXPECT_EQ(note.ottavaCode, 5);
    EXPECT_EQ(note.staffJump, -1);
    EXPECT_EQ(note.chordText, "Am");
    EXPECT_EQ(note.chordY, -6);
    EXPECT_EQ(note.tremoloKind, 2);
    EXPECT_EQ(note.tremoloStrokes, 3);
    EXPECT_TRUE(note.trillWavy);
    EXPECT_EQ(note.graceKind, 1);
    EXPECT_TRUE(note.doubleDot);
    EXPECT_EQ(note.program, 5);
    EXPECT_EQ(note.tempo, 120);
    EXPECT_EQ(note.transpose, -3);
    EXPECT_EQ(note.arpeggioOffset, -4);
    EXPECT_TRUE(note.dottedSlur);
    EXPECT_TRUE(note.beamBreak);
    EXPECT_EQ(note.shapeCode, 2);
    EXPECT_EQ(note.shapeCorners[3], 4);
    EXPECT_TRUE(note.hideStem);
    EXPECT_EQ(note.headSymbol, 143);
    EXPECT_TRUE(note.invisibleRest);
    EXPECT_TRUE(note.TupletFirst());
    EXPECT_TRUE(note.TupletLast());
    EXPECT_EQ(note.tupletValue, 256);
    EXPECT_EQ(note.tupletTotal, 6);
    EXPECT_EQ(note.freeText, "abc");
}

// A symbol block without 0xF9 has no symbols, and the grid test still reads the next byte.
TEST(NoteDecoder, SymbolBlockWithoutItsMarkerStillChecksForGrids)
{
    NoteSpec input;
    input.tail = Ext(4, Grids({Grid({0, 0, 0, 0, 0, 0}, 0, 0, 0, 2, "G", 0, 0)}));
    const QMB::NoteRecord note = Decode(input.Bytes());
    EXPECT_TRUE(note.symbols.empty());
    EXPECT_EQ(note.grids.size(), 1u);
}

// Damage: the message names the expected marker; after the heads the error
// only costs the voice (abort flag clear), before them it is fatal.
TEST(NoteDecoder, DamagedData)
{
    NoteSpec missingF6;
    missingF6.flagsA = 1;
    missingF6.tail = Bytes({0x00, 0x00});
    NoteSpec missingFC;
    missingFC.tail = Ext(16, Bytes({0x00}));
    NoteSpec missingF8;
    missingF8.tail = Ext(32, Bytes({0x00}));
    NoteSpec longText;
    longText.tail = Ext(32, Byte(0xF8) + Byte(1) + Pair(201));
    NoteSpec shortText;
    shortText.tail = Ext(32, Byte(0xF8) + Byte(1) + Pair(3));
    NoteSpec missingE5;
    missingE5.tail = Ext(1, Last(64, Bytes({0x00})));
    NoteSpec badCode;
    badCode.code = 49;
    NoteSpec cutInBlock;
    cutInBlock.tail = Ext(8, Bytes({250, 1}));

    const struct { const char* name; std::string data; int code; bool abort; } cases[] = {
        {"F6 missing", missingF6.Bytes(), 246, false},
        {"FC missing", missingFC.Bytes(), 252, false},
        {"F8 missing", missingF8.Bytes(), 248, false},
        {"text longer than 200", longText.Bytes(), 0, false},
        {"text shorter than 4", shortText.Bytes(), 0, false},
        {"E5 missing", missingE5.Bytes(), 229, false},
        {"duration code 49", badCode.Bytes(), 0, false},
        {"cut inside a block", cutInBlock.Bytes(), 0, false},
        {"cut before the heads", Bytes({0, 0, 1, 8, 0, 3, 30}), 0, true},
        {"empty", "", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMB::NoteRecord note;
        std::ostringstream out;
        try {
            QMB::DecodeNoteData(c.data, note, out);
            ADD_FAILURE() << "no error";
        } catch (const QMB::DataError& e) {
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Abort(), c.abort);
            EXPECT_EQ(out.str(), "Lesefehler " + std::to_string(c.code) + ", Tondaten defekt!\n");
        }
    }
}

// The output decoding keeps a note whose 0xF1 or 0xFC marker is missing.
TEST(NoteDecoder, OutputDecodingKeepsNotesWithMissingF1OrFC)
{
    NoteSpec missingF1;
    missingF1.flagsA = 1;
    missingF1.tail = Extended(16, Bytes({0x00, 0, 0, 0, 0}));
    NoteSpec missingFC;
    missingFC.heads = {33};
    missingFC.tail = Ext(16, Bytes({0x00}));
    for (const NoteSpec& input : {missingF1, missingFC}) {
        QMB::NoteRecord note;
        std::ostringstream out;
        EXPECT_NO_THROW(QMB::DecodeNoteForOutput(input.Bytes(), note, out));
        EXPECT_EQ(note.heads.size(), 1u);
        EXPECT_NE(out.str().find("Tondaten defekt!"), std::string::npos);
    }
    NoteSpec missingF6;
    missingF6.flagsA = 1;
    QMB::NoteRecord note;
    std::ostringstream out;
    EXPECT_THROW(QMB::DecodeNoteForOutput(missingF6.Bytes(), note, out), QMB::DataError);
}
