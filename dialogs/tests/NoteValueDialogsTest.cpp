// Tests of the note-value, note-symbol and note-head choosers: what they
// select on opening, what OK hands back, that Cancel keeps the caller's
// value, and the head names by language.
#include "dialogs/NoteValueDialogs.h"

#include "commands/pool/ArgumentPrompts.h"
#include "core/text/Language.h"
#include "dialogs/Prompts.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class NoteValueDialogsTest : public NotationDialogFixture
{
};

TEST_F(NoteValueDialogsTest, ADottedQuarterOpensOnTheQuarterAndComesBackPlain)
{
    NoteValue value(NVQuarter, 1, 3, 2);
    DlgNoteValue d(&value);
    int selected = -1;
    WhileOpen([&] {
        selected = d.GetGroupSelection("nwgrp");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(selected, NVQuarter - 3);
    EXPECT_EQ(value, NoteValue(NVQuarter, 0, 1, 1));
}

TEST_F(NoteValueDialogsTest, AClickedValueIsTakenOnOkAndCancelKeepsTheCallers)
{
    struct Case { const char* button; const char* close; int nominal; };
    for (const Case& c : {Case{"nw7", "OK", 10}, Case{"nw0", "OK", 3}, Case{"nw4", "Cancel", NVEighth}}) {
        NoteValue value(NVEighth, 2, 1, 1);
        DlgNoteValue d(&value);
        WhileOpen([&] {
            Click(d, c.button);
            ClickButton(c.close);
        });
        d.DoModal();
        EXPECT_EQ(value._nominalValue, c.nominal) << c.button << " " << c.close;
        EXPECT_EQ(value._augmentation, std::string(c.close) == "OK" ? 0 : 2) << c.button;
    }
}

TEST_F(NoteValueDialogsTest, ABreveOpensWithNoValueSelectedAndOkKeepsIt)
{
    NoteValue value(2, 0, 1, 1);
    DlgNoteValue d(&value);
    int selected = 0;
    WhileOpen([&] {
        selected = d.GetGroupSelection("nwgrp");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_LT(selected, 0);
    EXPECT_EQ(value._nominalValue, 2);
}

TEST_F(NoteValueDialogsTest, TheNoteSymbolStartsOnTheQuarterAndRemembersTheChoice)
{
    EXPECT_EQ(InsertNoteCode(), 4);
    {
        DlgInsertNote d;
        int selected = -1;
        WhileOpen([&] {
            selected = d.GetGroupSelection("notegrp");
            Click(d, "note5");   // the eighth rest
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(selected, 1);
        EXPECT_EQ(InsertNoteCode(), 9);
    }
    {
        DlgInsertNote d;
        int selected = -1;
        WhileOpen([&] {
            selected = d.GetGroupSelection("notegrp");
            Click(d, "type");
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(selected, 5);
        EXPECT_EQ(InsertNoteCode(), 9);
    }
    for (int position = 0; position < DlgInsertNote::kChoiceCount; ++position)
        EXPECT_EQ(DlgInsertNote::PositionOfCode(DlgInsertNote::CodeOfPosition(position)), position);
    InsertNoteCode() = 4;
}

TEST_F(NoteValueDialogsTest, TheHeadChooserOpensOnTheKindAndOkTakesTheClickedRow)
{
    struct Case { int start; const char* row; const char* close; int result; int returned; };
    for (const Case& c : {Case{0, nullptr, "OK", 0, 1}, Case{3, "head5", "OK", 5, 1},
                          Case{2, "head7", "Cancel", 2, 0}}) {
        std::uint8_t kind = static_cast<std::uint8_t>(c.start);
        DlgNotehead d(&kind);
        int selected = -1;
        WhileOpen([&] {
            selected = d.GetGroupSelection("list");
            if (c.row)
                Click(d, c.row);
            ClickButton(c.close);
        });
        EXPECT_EQ(d.DoModal(), c.returned) << c.start;
        EXPECT_EQ(selected, c.start);
        EXPECT_EQ(kind, c.result);
    }
}

TEST_F(NoteValueDialogsTest, TheCommandsPromptForAHeadThroughTheChooser)
{
    InstallDialogPrompts();
    int shape = 1;
    WhileOpen([&] {
        QTest::mouseClick(NamedControl("head6"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ClickButton("OK");
    });
    EXPECT_TRUE(ThePrompts().ChooseNotehead(shape));
    EXPECT_EQ(shape, 6);
    WhileOpen([&] { ClickButton("Cancel"); });
    EXPECT_FALSE(ThePrompts().ChooseNotehead(shape));
    EXPECT_EQ(shape, 6);
    SetPrompts(nullptr);
}

TEST_F(NoteValueDialogsTest, HeadNamesFollowTheLanguage)
{
    EXPECT_EQ(DlgNotehead::HeadName(4), "Cross (thick)");
    SetLanguage(1);
    EXPECT_EQ(DlgNotehead::HeadName(4), "Kreuz (dick)");
    EXPECT_EQ(DlgNotehead::HeadName(7), "Gregor");
    SetLanguage(2);
    EXPECT_EQ(DlgNotehead::HeadName(7), "Gregorian");
    SetLanguage(0);
}

} // namespace
