// PieceJoinsTest.cpp: pieces appended after and below one another, part layouts taken over, and the one-bar piece.
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/PartExtractionData.h"
#include "document/tests/PieceOxelFixture.h"
#include "files/native/NativeDocument.h"
#include "voices/StaffGrouping.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Notes(int bars, const char* bar)
{
    std::string out;
    for (int i = 0; i < bars; ++i)
        out += std::string(" ") + bar + " |";
    return out;
}

// Saved natively and loaded again, the document writes the same bytes.
void ExpectNativeRoundTrip(Doc& doc)
{
    const std::string bytes = WriteNativeBytes(doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    EXPECT_EQ(loaded.NumPieces(), doc.NumPieces());
    EXPECT_TRUE(WriteNativeBytes(loaded) == bytes);
}

std::vector<int> BarCounts(Piece& piece)
{
    std::vector<int> out;
    for (int b = 0; b < piece.NumBars(); ++b)
        out.push_back(piece.GetBarList().GetBar(static_cast<unsigned>(b))->_barCount);
    return out;
}

} // namespace

TEST(PieceJoins, CompatibilityCodesAndTexts)
{
    SetLanguage(0);
    const std::string three = "Music\nStaff{}\nStaff{}\nStaff{}\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nEnd\n";
    PieceFromOxel f(three + three + "Music\nStaff{}\nVoice\n 1c |\nEnd\nEnd\n");
    Piece& a = f.P(0);
    Piece& b = f.P(1);
    EXPECT_EQ(a.CheckCompatible(b).code, 0);
    EXPECT_EQ(a.CheckCompatible(b).comment, "");

    const CommentedInt staves = a.CheckCompatible(f.P(2));
    EXPECT_EQ(staves.code, 1);
    EXPECT_EQ(staves.comment, "they have a different number of staves");

    // A B-flat clarinet staff against a staff in C.
    b.GetStaff(1)->SetTranspositionRaw(Interval(1, 0, -1));
    const CommentedInt transposed = a.CheckCompatible(b);
    EXPECT_EQ(transposed.code, 2);
    EXPECT_EQ(transposed.comment, "There are Staves with different transposed instruments.");
    // The same sound through the MIDI shift makes them fit again.
    b.GetStaff(1)->_midi.shift = static_cast<int16_t>(b.GetStaff(1)->_midi.shift + 2);
    EXPECT_EQ(a.CheckCompatible(b).code, 0);

    b.GetStaff(2)->ChangeStaffType(2, false);
    const CommentedInt typed = a.CheckCompatible(b);
    EXPECT_EQ(typed.code, 4);
    EXPECT_EQ(typed.comment, "The staff no. 2 has different type in both pieces.");
    SetLanguage(1);
    EXPECT_EQ(a.CheckCompatible(b).comment, "Das System Nr. 2 hat nicht denselben Typ in beiden St\xfc" "cken.");
    SetLanguage(0);
}

TEST(PieceJoins, AppendedPieceKeepsTiesPropertiesJumpsAndVoltas)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4}" + Notes(10, "1e") + "\nEnd\nEnd\n"
                    "Music\nVoice\n Time{3/4} 4c~ c d |" + Notes(7, "2.g") + "\nEnd\nEnd\n");
    Piece& a = f.P(0);
    Piece& b = f.P(1);
    ASSERT_EQ(a.NumBars(), 10);
    ASSERT_EQ(b.NumBars(), 8);
    a.SetBarlineType(10, 2);
    ASSERT_TRUE(b.AddVolta(2, 3, "1."));
    b.GetBarList().GetBar(0)->SetBarlineType(5);
    b.GetBarList().GetBar(4)->SetStep(3);
    ASSERT_TRUE(b.GetBarList().GetBar(5)->AddRehearsalMark());
    b.GetBarList().GetBar(6)->SetJumpListFixed({7, kJumpContinue});
    b.GetBarList().GetEndBar()->SetBarlineType(3);

    ASSERT_EQ(a.AppendPiece(b).code, 0);
    ASSERT_EQ(a.NumBars(), 18);
    EXPECT_EQ(a.GetBarlineType(10), 2);           // the appended bar 0 keeps the barline bar 10 had
    EXPECT_EQ(a.GetBarList().GetEndBar()->_barlineType, 3);           // the other's end barline at the new end
    EXPECT_EQ(a.GetBarList().GetBar(10)->_meter, Meter(1, 3, 4));
    EXPECT_EQ(a.GetBarList().GetBar(9)->_meter, Meter(1, 4, 4));
    ASSERT_EQ(a._voltas.size(), 1u);
    EXPECT_EQ(a._voltas[0]->_fromBar, 12);
    EXPECT_EQ(a._voltas[0]->_toBar, 13);
    EXPECT_TRUE(a.GetBarList().GetBar(14)->_stepGiven);
    EXPECT_EQ(a.GetBarList().GetBar(14)->_step, 3);
    EXPECT_NE(a.GetBarList().GetBar(15)->_rehearsalMark, 0);
    // The fixed jump list of the other piece's bar 6 named its bar 7: now bar 17.
    EXPECT_EQ(a.GetBarList().GetBar(16)->GetJumpCodes(), (std::vector<uint16_t>{17, kJumpContinue}));

    // The tie travels with the notes: the appended bars write as the other piece's bars did.
    const std::string joined = PieceOxel(a);
    EXPECT_NE(joined.find("4c~ c d"), std::string::npos) << joined;
    ExpectNativeRoundTrip(f.doc);
}

TEST(PieceJoins, AppendingPastTheBarLimitChangesNothing)
{
    SetLanguage(0);
    PieceFromOxel f("Music\nVoice\n 1c |\nEnd\nEnd\nMusic\nSet title \"Second\"\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    Piece& a = f.P(0);
    a.AppendBars(Piece::kMaxBars - a.NumBars() - 1);
    const int bars = a.NumBars();
    EXPECT_EQ(a.AppendPiece(f.P(1)).code, 3);
    EXPECT_EQ(a.NumBars(), bars);
    EXPECT_TRUE(f.P(1).HasPieceText(PieceHeader::kTitle));
    EXPECT_EQ(f.P(1).GetBarList().GetBar(0)->NumAdditions(), 0);
}

TEST(PieceJoins, StackedStavesResolveDifferentMultiRestsAndCopyTheirMusic)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} 1c | P | P | P | P | 1c |\nEnd\nEnd\n"
                    "Music\nStaff{name=\"Low\"}\nStaff{}\nVoice\n Time{4/4} 1c | 1d | 1e | 1f | 1g | 1a |\nEnd\n"
                    "Voice\n 4c~ c d e | P | P | P | P | 1c |\nEnd\nEnd\n");
    Piece& a = f.P(0);
    Piece& b = f.P(1);
    a.CombineRestBars(2, 0, 0, -1);
    ASSERT_EQ(BarCounts(a), (std::vector<int>{1, 4, 1}));

    ASSERT_TRUE(a.AppendStavesOf(b).ok);
    EXPECT_EQ(BarCounts(a), (std::vector<int>(6, 1)));
    ASSERT_EQ(a.NumStaves(), 3);
    EXPECT_EQ(a.GetStaff(1)->_name, "Low");
    EXPECT_EQ(a.GetStaff(1)->NumVoices(), 1);
    EXPECT_EQ(a.GetStaff(2)->NumVoices(), 1);
    EXPECT_FALSE(a.HasSelection());
    EXPECT_FALSE(b.HasSelection());
    EXPECT_FALSE(a._midiTracksValid);
    const std::string stacked = PieceOxel(a);
    EXPECT_NE(stacked.find("4c~ c d e"), std::string::npos) << stacked;
    ExpectNativeRoundTrip(f.doc);
}

TEST(PieceJoins, StackingPastTheStaffLimitIsRefusedWhole)
{
    SetLanguage(0);
    PieceFromOxel f("Music\nVoice\n 1c |\nEnd\nEnd\nMusic\nStaff{}\nStaff{}\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nEnd\n");
    Piece& a = f.P(0);
    while (a.NumStaves() < Piece::kMaxStaves - 1)
        a.AppendNewStaff(1);
    const CommentedBool refused = f.doc.JoinPiecesVertically(0, 1);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.comment, "Maximum 128 staves possible!");
    EXPECT_EQ(a.NumStaves(), Piece::kMaxStaves - 1);
    EXPECT_EQ(f.doc.NumPieces(), 2);
}

TEST(PieceJoins, PartLayoutSettingsAreTakenOver)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | P | P | P | 1c |\nEnd\n"
                    "Voice\n 1c | P | P | P | 1c |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    p._bracketGroup = std::make_unique<StaffGrouping>();
    p._bracketGroup->Add(1, 1);
    p._braceGroup = std::make_unique<StaffGrouping>();
    p._braceGroup->Add(0, 1);
    p._midiTracksValid = true;

    PartExtractionSettings layout;
    layout.changeHeight = true;
    layout.normalHeight = 600;
    layout.flag = true;
    layout.startJoinFrom = 2;
    layout.oldStyleMultiRests = false;
    layout.meterDisplay.simpleForm = 2;
    layout.autoIndent = false;
    layout.firstName = 1;
    layout.restName = 0;
    layout.spareByte = 2;
    layout.formatFlag = true;
    layout.formatValue = 5;
    layout.pos1[0] = 11;
    layout.pos1[1] = -22;
    layout.pos2[0] = 33;
    layout.pos2[1] = -44;
    layout.autoSystemDist = false;
    layout.autoStaffDist = false;
    layout.systemDist = 1234;
    layout.systemMinSep = 77;
    layout.titleSkip = 5;
    layout.topSkip = 6;
    layout.topDist = 7;
    layout.topCollision = false;
    layout.topMinGap = 8;
    layout.botDist = 9;
    layout.botCollision = false;
    layout.botMinGap = 10;
    layout.postMinGapStaff = 11;
    layout.postMinGap = 12;
    layout.titleSpacing = 1;
    layout.postSpacing = 2;
    layout.yFirstSys = 13;
    p.ApplyPartLayout(layout);

    EXPECT_EQ(p._normalStaff, 600);
    EXPECT_EQ(p.GetStaff(0)->_size, 600);
    EXPECT_EQ(p.GetStaff(1)->_size, 600);
    EXPECT_EQ(BarCounts(p), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(p._meterDisplay.simpleForm, 2);
    EXPECT_FALSE(p._autoIndent);
    EXPECT_EQ(p._firstName, 1);
    EXPECT_EQ(p._restName, 0);
    EXPECT_EQ(p._systemSeparator, 2);
    EXPECT_TRUE(p._barNumbersAtLine);
    EXPECT_EQ(p._barNumbersAtBar, 5);
    EXPECT_EQ(p._startBarNumPos, CPoint(11, -22));
    EXPECT_EQ(p._barNumPos, CPoint(33, -44));
    EXPECT_FALSE(p._detectSystemCollision);
    EXPECT_FALSE(p._detectStaffCollision);
    EXPECT_EQ(p._systemDist, 1234);
    EXPECT_EQ(p._systemMinSep, 77);
    EXPECT_EQ(p._titleSkip, 5);
    EXPECT_EQ(p._topSkip, 6);
    EXPECT_EQ(p._topDist, 7);
    EXPECT_FALSE(p._topCollision);
    EXPECT_EQ(p._topMinGap, 8);
    EXPECT_EQ(p._botDist, 9);
    EXPECT_FALSE(p._botCollision);
    EXPECT_EQ(p._botMinGap, 10);
    EXPECT_EQ(p._postMinGapStaff, 11);
    EXPECT_EQ(p._postMinGap, 12);
    EXPECT_EQ(p._titleSpacing, 1);
    EXPECT_EQ(p._postSpacing, 2);
    EXPECT_EQ(p._yFirstSys, 13);
    EXPECT_TRUE(p._bracketGroup->Empty());       // one group over a single staff goes
    EXPECT_EQ(p._braceGroup->Size(), 1);         // a group over two staves stays
    EXPECT_FALSE(p._midiTracksValid);

    // The settings survive Oxel and the native record.
    PieceFromOxel back(PieceOxel(p));
    EXPECT_EQ(back.piece->_systemDist, 1234);
    EXPECT_EQ(back.piece->GetStaff(0)->_size, 600);
    ExpectNativeRoundTrip(f.doc);
}

TEST(PieceJoins, PartLayoutWithoutHeightLeavesStavesAndAdditions)
{
    PieceFromOxel f("Music\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    ASSERT_TRUE(p.GetBarList().GetBar(1)->AddRehearsalMark());
    const std::string before = PieceOxel(p);
    PartExtractionSettings layout;
    layout.changeHeight = false;
    layout.normalHeight = 350;
    layout.flag = false;
    layout.systemDist = p._systemDist;
    const int size = p.GetStaff(0)->_size;
    p.ApplyPartLayout(layout);
    EXPECT_EQ(p.GetStaff(0)->_size, size);
    EXPECT_NE(p._normalStaff, 350);
    // The rehearsal mark stays where it was.
    const std::string after = PieceOxel(p);
    const auto mark = [](const std::string& s) { return s.substr(s.find("RehearsalMark"), 40); };
    ASSERT_NE(after.find("RehearsalMark"), std::string::npos);
    EXPECT_EQ(mark(after), mark(before));
}

TEST(PieceJoins, OneBarPieceSizeClasses)
{
    struct Case
    {
        int height;
        int size;
        int kind;
    };
    for (const Case c : {Case{-1, 700, 0}, Case{700, 700, 0}, Case{500, 500, 1}, Case{620, 620, 2}}) {
        Doc doc;
        Piece& piece = *doc.AppendNewPiece();
        piece.SetupSingleBar(Key(-1), Meter(1, 6, 8), c.height);
        ASSERT_EQ(piece.NumStaves(), 1) << c.height;
        EXPECT_EQ(piece.GetStaff(0)->_size, c.size) << c.height;
        EXPECT_EQ(piece.GetStaff(0)->_sizeKind, c.kind) << c.height;
        EXPECT_EQ(piece.GetStaff(0)->_startClef.Kind(), 1);
        EXPECT_EQ(piece.GetBarList().GetBar(0)->_meter, Meter(1, 6, 8));
        EXPECT_EQ(piece._clefIndication, 0);
        EXPECT_EQ(piece._meterIndication, 0);
        EXPECT_EQ(piece._wmode, 2);
        EXPECT_EQ(piece._lineBreakMode, 3);
        EXPECT_EQ(piece._lineBreak.stretch, 0);
    }
}
