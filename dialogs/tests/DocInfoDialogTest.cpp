// Tests of the document information dialog: OK without typing leaves no
// step, a typed keyword is one step that undo takes back, Cancel changes
// nothing (not even the offered title), and the statistics texts.
#include "dialogs/DocInfoDialog.h"

#include "commands/undo/UndoManager.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <gtest/gtest.h>

namespace {

const char* const kInfoTitledPiece = "Music\nSet title \"Gigue\"\nVoice\n Time{3/4} g a b | c' d' e' |\nEnd\nEnd\n";

class DocInfoDialogTest : public NotationDialogFixture
{
};

TEST_F(DocInfoDialogTest, StatisticTriplesShowTheirSpread)
{
    EXPECT_EQ(DlgDocInfo::StatisticText(4, 6, 14), "14 (per piece 4 to 6)");
    EXPECT_EQ(DlgDocInfo::StatisticText(5, 5, 10), "10 (per piece 5)");
    EXPECT_EQ(DlgDocInfo::StatisticText(3, 3, 3), "3");
}

TEST_F(DocInfoDialogTest, CancelKeepsTheDocumentAndOkWithoutTypingLeavesNoStep)
{
    Read(kInfoTitledPiece);
    doc->_docTitle = "Suite";
    TheUndoManager().Clear();
    const std::string before = Text();
    for (const char* close : {"Cancel", "OK"}) {
        DlgDocInfo d(doc.get());
        std::string pieces;
        WhileOpen([&] {
            pieces = FieldText(d, "pie");
            if (std::string(close) == "Cancel")
                SetField(d, "key", "dance");
            ClickButton(close);
        });
        d.DoModal();
        EXPECT_EQ(pieces, "1");
        EXPECT_EQ(Text(), before) << close;
        EXPECT_EQ(UndoNames(), "") << close;
    }
}

TEST_F(DocInfoDialogTest, ATypedKeywordIsOneStepThatUndoTakesBack)
{
    Read(kInfoTitledPiece);
    doc->_docTitle = "Suite";
    TheUndoManager().Clear();
    const std::string before = Text();
    DlgDocInfo d(doc.get());
    WhileOpen([&] {
        SetField(d, "key", "dance");
        SetField(d, "rem", "first line");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(doc->_docKeywords, "dance");
    EXPECT_EQ(doc->_docComment, "first line");
    EXPECT_EQ(UndoNames(), "Change document-infos");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(DocInfoDialogTest, TheFirstPiecesTitleIsOfferedAndTakenOnlyByOk)
{
    Read(kInfoTitledPiece);
    doc->_docTitle.clear();
    const std::string before = Text();
    {
        DlgDocInfo d(doc.get());
        std::string offered;
        WhileOpen([&] {
            offered = FieldText(d, "tit");
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(offered, "Gigue");
        EXPECT_EQ(doc->_docTitle, "");
        EXPECT_EQ(Text(), before);
    }
    DlgDocInfo d(doc.get());
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(doc->_docTitle, "Gigue");
    EXPECT_EQ(UndoNames(), "Change document-infos");
    Undo();
    EXPECT_EQ(Text(), before);
}

} // namespace
