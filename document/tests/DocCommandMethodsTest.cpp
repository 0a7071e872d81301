// DocCommandMethodsTest.cpp: the document operations behind named commands, on documents read from Oxel text.
#include "document/DocCommandMethods.h"

#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "testing/RecordingUi.h"
#include "voices/StaffGrouping.h"

#include <gtest/gtest.h>

namespace {

struct DocCommandMethodsLoaded
{
    AnsweringUi recording;
    ScopedUi ui{&recording};
    Doc doc;

    explicit DocCommandMethodsLoaded(const std::string& text)
    {
        EXPECT_EQ(ReadOxelText(doc, text, true), DocParser::kReadToEnd);
        if (doc.NumPieces() > 0)
            doc.SetActivePiece(0);
    }
    Piece& P() { return *doc.GetActivePiece(); }
};

const char* const kTwoStaves = "Music\nVoice\n 1c |\nEnd\nVoice\n 1e |\nEnd\nEnd\n";

} // namespace

TEST(DocCommandMethods, AddBarStopsAtTheLimit)
{
    DocCommandMethodsLoaded g("Music\nVoice\n 1c |\nEnd\nEnd\n");
    ASSERT_NE(g.doc.GetActivePiece(), nullptr);
    const int before = g.P().NumBars();
    DocCommands::AddBar(g.doc);
    EXPECT_EQ(g.P().NumBars(), before + 1);

    ASSERT_TRUE(g.P().AppendBars(Piece::kMaxBars - 1 - g.P().NumBars()));
    ASSERT_EQ(g.P().NumBars(), Piece::kMaxBars - 1);
    DocCommands::AddBar(g.doc);
    EXPECT_EQ(g.P().NumBars(), Piece::kMaxBars);
    EXPECT_TRUE(g.recording.boxes.empty());
    DocCommands::AddBar(g.doc);
    EXPECT_EQ(g.P().NumBars(), Piece::kMaxBars);
    ASSERT_EQ(g.recording.boxes.size(), 1u);
    EXPECT_NE(g.recording.boxes[0].find("10000"), std::string::npos) << g.recording.boxes[0];
}

TEST(DocCommandMethods, AddAndDeleteTheLastStaff)
{
    DocCommandMethodsLoaded g("Music\nVoice\n 1c |\nEnd\nEnd\n");
    DocCommands::DeleteLastStaff(g.doc);   // the only staff stays
    EXPECT_EQ(g.P().NumStaves(), 1);

    DocCommands::AddStaff(g.doc);
    ASSERT_EQ(g.P().NumStaves(), 2);
    DocCommands::DeleteLastStaff(g.doc);   // empty: no question
    EXPECT_EQ(g.P().NumStaves(), 1);
    EXPECT_TRUE(g.recording.boxes.empty());

    DocCommandMethodsLoaded full(kTwoStaves);
    ASSERT_EQ(full.P().NumStaves(), 2);
    DocCommands::DeleteLastStaff(full.doc);   // asked, answered no
    EXPECT_EQ(full.P().NumStaves(), 2);
    ASSERT_EQ(full.recording.boxes.size(), 1u);
    EXPECT_NE(full.recording.boxes[0].find("Delete last staff?"), std::string::npos);
    full.recording.answer = MessageAnswer::Yes;
    DocCommands::DeleteLastStaff(full.doc);
    EXPECT_EQ(full.P().NumStaves(), 1);
    EXPECT_EQ(full.P()._bracketGroup->Size(), 0);
}

TEST(DocCommandMethods, ImplodeOrExplodeGoesBothWays)
{
    DocCommandMethodsLoaded g("Music\nStaff{}\nVoice\n 1c |\nEnd\nVoice\n 1e |\nEnd\nEnd\n");
    // Two voices of one staff, when the reader gives them one staff; else two staves stay two.
    const int staves = g.P().NumStaves();
    DocCommands::ImplodeOrExplode(g.doc);
    EXPECT_TRUE(g.P()._splitIntoStaves);
    DocCommands::ImplodeOrExplode(g.doc);
    EXPECT_FALSE(g.P()._splitIntoStaves);
    EXPECT_EQ(g.P().NumStaves(), staves);
}

TEST(DocCommandMethods, JoinWithTheNextPiece)
{
    DocCommandMethodsLoaded g("Music\nVoice\n 1c |\nEnd\nEnd\nMusic\nVoice\n 1d | 1e |\nEnd\nEnd\n");
    ASSERT_EQ(g.doc.NumPieces(), 2);
    const int bars = g.doc.GetPiece(0)->NumBars() + g.doc.GetPiece(1)->NumBars();
    DocCommands::JoinWithNextPieceH(g.doc);
    ASSERT_EQ(g.doc.NumPieces(), 1);
    EXPECT_EQ(g.doc.GetPiece(0)->NumBars(), bars);
    DocCommands::JoinWithNextPieceH(g.doc);   // nothing follows
    EXPECT_EQ(g.doc.NumPieces(), 1);

    DocCommandMethodsLoaded v("Music\nVoice\n 1c |\nEnd\nEnd\nMusic\nVoice\n 1d |\nEnd\nEnd\n");
    DocCommands::JoinWithNextPieceV(v.doc);
    ASSERT_EQ(v.doc.NumPieces(), 1);
    EXPECT_EQ(v.doc.GetPiece(0)->NumStaves(), 2);

    DocCommandMethodsLoaded refused("Music\nVoice\n 1c |\nEnd\nEnd\nMusic\nVoice\n 1d |\nEnd\nVoice\n 1d |\nEnd\nEnd\n");
    DocCommands::JoinWithNextPieceH(refused.doc);   // other staff count
    EXPECT_EQ(refused.doc.NumPieces(), 2);
    ASSERT_EQ(refused.recording.boxes.size(), 1u);
    EXPECT_NE(refused.recording.boxes[0].find("Pieces cannot be linked! Reason:\n"), std::string::npos);
}

TEST(DocCommandMethods, CopyPieceAndDiscardSelections)
{
    DocCommandMethodsLoaded g("Music\nVoice\n 1c |\nEnd\nEnd\n");
    DocCommands::CopyPiece(g.doc);
    ASSERT_EQ(g.doc.NumPieces(), 2);
    for (int i = 0; i < 2; ++i)
        g.doc.GetPiece(i)->_selectedBlocks.push_back(SelectedBlock{});
    DocCommands::SLDiscardSelections(g.doc);
    EXPECT_TRUE(g.doc.GetPiece(0)->_selectedBlocks.empty());
    EXPECT_TRUE(g.doc.GetPiece(1)->_selectedBlocks.empty());
}

TEST(DocCommandMethods, PieceViewStretch)
{
    DocCommandMethodsLoaded g("Music\nVoice\n 1c |\nEnd\nEnd\n");
    DocCommands::ResetRoleStretch(g.doc);
    EXPECT_FLOAT_EQ(g.doc._roleStretch, 0.0f);
    DocCommands::IncRoleStretch(g.doc);
    EXPECT_FLOAT_EQ(g.doc._roleStretch, 0.06f);
    for (int i = 0; i < 40; ++i)
        DocCommands::DecRoleStretch(g.doc);
    EXPECT_FLOAT_EQ(g.doc._roleStretch, DocCommands::kMinRoleStretch);

    Doc empty;   // no active piece: the value still changes, nothing else happens
    DocCommands::IncRoleStretch(empty);
    DocCommands::AddBar(empty);
    DocCommands::DeleteLastStaff(empty);
    EXPECT_EQ(empty.NumPieces(), 0);
}
