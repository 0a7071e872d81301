// Tests of the line dialogs: the dash styles a line is offered and what OK
// stores of them, the kind, the thickness steps, the glissando's text and
// look, and the pedal line's signs with the defaults they set.
#include "dialogs/LineDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/LineBase.h"
#include "notation/PedalLine.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The radio button checked in a group of `count` buttons with consecutive ids from `first`.
int RadioChoice(ovDialog& d, const char* first, int count)
{
    const int id = d.GetId(first);
    for (int i = 0; i < count; ++i)
        if (IsDlgButtonChecked(d._window.Handle(), id + i) == BST_CHECKED)
            return i;
    return -1;
}

void ChooseRadio(ovDialog& d, const char* first, int count, int index)
{
    const int id = d.GetId(first);
    CheckRadioButton(d._window.Handle(), id, id + count - 1, id + index);
}

class LineDialogsTest : public NotationDialogFixture
{
protected:
    void TearDown() override
    {
        PedalLine::s_defaultStart = PedalLine::SYMBOLP;
        PedalLine::s_defaultEnd = PedalLine::HOOK;
        NotationDialogFixture::TearDown();
    }
};

} // namespace

TEST_F(LineDialogsTest, APlainLineIsOfferedRowZeroAndTheRowsFromFourAndOpensOnItsStyle)
{
    LineBase line;
    line.parm = 0;
    DlgLine d(&line);
    const int rows = TheDashStyleTable().Count();
    ASSERT_EQ(static_cast<int>(d.Styles().size()), 1 + rows - 4);
    EXPECT_EQ(d.Styles()[0].index, 0);
    EXPECT_EQ(d.Styles()[1].index, 4);
    EXPECT_EQ(d.SelectedStyle(), 0);

    LineBase dashed;
    dashed.SetDashStyle(5);
    DlgLine e(&dashed);
    EXPECT_EQ(e.Styles()[static_cast<size_t>(e.SelectedStyle())].index, 5);
    EXPECT_EQ(e.Styles().size(), d.Styles().size());
}

TEST_F(LineDialogsTest, ALinesOwnPatternIsOfferedLastAndOkStoresItAs128)
{
    LineBase line;
    line.SetDashEntry(123, 45, 0, true);
    line.parm = 7;
    DlgLine d(&line);
    ASSERT_EQ(d.Styles().back().index, DlgLine::kOwnStyleIndex);
    EXPECT_EQ(d.SelectedStyle(), static_cast<int>(d.Styles().size()) - 1);
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(static_cast<uint8_t>(line.parm), 128);
    EXPECT_EQ(line._dash, 123);
    EXPECT_EQ(line._gap, 45);
}

TEST_F(LineDialogsTest, OkStoresTipsKindStyleColourAndTheTypedThickness)
{
    LineBase line;
    line.linethickness = 30;
    DlgLine d(&line);
    bool tipsShown = false, tipsHiddenAfter = true;
    WhileOpen([&] {
        tipsShown = IsWindowVisible(d.GetItem("lft3"));
        Click(d, "lft3");
        Click(d, "rgt4");
        d.PickStyle(2);
        SetField(d, "thk", "0,45");
        Click(d, "t+");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(tipsShown);
    EXPECT_EQ(line.start, 3);
    EXPECT_EQ(line.end, 4);
    EXPECT_EQ(line.shape, LineBase::SIMPLELINE);
    EXPECT_EQ(line.parm, d.Styles()[2].index);
    EXPECT_EQ(line._dash, d.Styles()[2].pattern.dash);
    EXPECT_EQ(line.linethickness, 55);

    // Another kind hides the tips and the style and keeps the pattern.
    LineBase other;
    other.SetDashStyle(5);
    const int dash = other._dash;
    DlgLine k(&other);
    WhileOpen([&] {
        ChooseRadio(k, "type", 9, 1);
        // Any command of the dialog shows or hides by the kind.
        Click(k, "t-");
        tipsHiddenAfter = IsWindowVisible(k.GetItem("lft0"));
        ClickButton("OK");
    });
    EXPECT_EQ(k.DoModal(), 1);
    EXPECT_FALSE(tipsHiddenAfter);
    EXPECT_EQ(other.shape, LineBase::BEAMLINE);
    EXPECT_EQ(other._dash, dash);
}

TEST_F(LineDialogsTest, ThicknessStepsDownStopAtZeroAndCancelChangesNothing)
{
    LineBase line;
    line.linethickness = 5;
    DlgLine d(&line);
    std::string shown;
    WhileOpen([&] {
        Click(d, "t-");
        shown = FieldText(d, "thk");
        ChooseRadio(d, "type", 9, 2);
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(shown, "0");
    EXPECT_EQ(line.linethickness, 5);
    EXPECT_EQ(line.shape, LineBase::SIMPLELINE);
}

TEST_F(LineDialogsTest, TheGlissandoDialogSetsTextAndLook)
{
    GlissandoLine line;
    line.SetType(LineBase::GLISSANDO);
    line._glissText = GlissandoLine::AUTOTEXT;
    DlgGlissandoLine d(&line);
    int text = -1, look = -1;
    WhileOpen([&] {
        text = RadioChoice(d, "text", 5);
        look = RadioChoice(d, "line", 2);
        ChooseRadio(d, "text", 5, 3);
        ChooseRadio(d, "line", 2, 1);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(text, 1);
    EXPECT_EQ(look, 0);
    EXPECT_EQ(line._glissText, GlissandoLine::GLISS);
    EXPECT_EQ(line.shape, LineBase::BEAMLINE);
}

TEST_F(LineDialogsTest, ThePedalSignsMapBothWaysAndOkSetsTheDefaults)
{
    const int starts[] = {3, 2, 1, 5, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(DlgPedalLine::StartSignOf(i), starts[i]);
        EXPECT_EQ(DlgPedalLine::StartIndexOf(starts[i]), i);
    }
    EXPECT_EQ(DlgPedalLine::StartIndexOf(PedalLine::SYMBOLSTAR), 0);
    const int ends[] = {4, 1, 5, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(DlgPedalLine::EndSignOf(i), ends[i]);
        EXPECT_EQ(DlgPedalLine::EndIndexOf(ends[i]), i);
    }
    EXPECT_EQ(DlgPedalLine::EndIndexOf(PedalLine::SYMBOLPED), 0);

    PedalLine line(nullptr);
    line._startSymbol = PedalLine::SYMBOLSTAR;
    line._endSymbol = PedalLine::WEDGE;
    DlgPedalLine d(&line);
    int start = -1;
    WhileOpen([&] {
        start = RadioChoice(d, "sta", 5);
        ChooseRadio(d, "end", 4, 1);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(line._startSymbol, PedalLine::SYMBOLP);
    EXPECT_EQ(line._endSymbol, PedalLine::HOOK);
    EXPECT_EQ(PedalLine::s_defaultStart, PedalLine::SYMBOLP);
    EXPECT_EQ(PedalLine::s_defaultEnd, PedalLine::HOOK);

    PedalLine other(nullptr);
    other._startSymbol = PedalLine::WEDGE;
    DlgPedalLine cancelled(&other);
    PedalLine::s_defaultStart = PedalLine::SYMBOLPED;
    WhileOpen([&] {
        ChooseRadio(cancelled, "sta", 5, 4);
        ClickButton("Cancel");
    });
    EXPECT_EQ(cancelled.DoModal(), 0);
    EXPECT_EQ(other._startSymbol, PedalLine::WEDGE);
    EXPECT_EQ(PedalLine::s_defaultStart, PedalLine::SYMBOLPED);
}

TEST_F(LineDialogsTest, TheDashLineDialogHasOnlyOkAndCancel)
{
    DlgDashLine d(nullptr);
    std::string title;
    WhileOpen([&] {
        title = OpenDialog()->windowTitle().toStdString();
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(title, "Dashline TODO");
}
