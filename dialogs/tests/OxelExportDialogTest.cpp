// Tests of the Oxel export dialog: the record each choice sets, the choice
// kept between exports, the backward-compatible switch of the developers.
#include "dialogs/MessageBoxes.h"
#include "dialogs/OxelExportDialog.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

class OxelExportDialogTest : public ProgramDialogFixture
{
protected:
    void SetUp() override
    {
        ProgramDialogFixture::SetUp();
        DlgOxelExport::LastChoice() = 0;
    }
    void TearDown() override
    {
        DlgOxelExport::LastChoice() = 0;
        ProgramDialogFixture::TearDown();
    }
    static QWidget* Radio(ovDialog& d, int index)
    {
        return WidgetOf(GetDlgItem(d.GetWindow().Handle(), d.GetId("set") + index));
    }
};

TEST_F(OxelExportDialogTest, EachChoiceSetsItsFieldsAndIsPreselectedNextTime)
{
    struct Row
    {
        int choice;
        bool incipits, stripDocument, activePiece, piecesOnly, noTitles, layoutOnly;
    } rows[] = {{0, false, false, false, false, false, false}, {1, false, true, false, false, false, false},
                {2, false, true, false, true, false, false},  {3, false, false, true, true, false, false},
                {4, true, true, false, true, true, false},    {5, false, false, false, false, false, true}};
    for (const Row& r : rows) {
        OxelExportOptions o;
        o.noPieceTexts = true;   // every choice sets it
        DlgOxelExport d(o);
        int count = 0;
        bool preselected = false;
        WhileOpen([&] {
            for (int i = 0; i < 8; ++i)
                if (Radio(d, i) && qobject_cast<QAbstractButton*>(Radio(d, i)))
                    ++count;
            preselected = qobject_cast<QAbstractButton*>(Radio(d, DlgOxelExport::LastChoice()))->isChecked();
            QTest::mouseClick(Radio(d, r.choice), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_TRUE(preselected) << r.choice;
        EXPECT_GE(count, 6);
        EXPECT_EQ(d.GetId("bk"), 0);   // no switch without the extended functions
        EXPECT_EQ(DlgOxelExport::LastChoice(), r.choice);
        EXPECT_EQ(o.incipitsOnly, r.incipits) << r.choice;
        EXPECT_EQ(o.stripDocumentSettings, r.stripDocument) << r.choice;
        EXPECT_EQ(o.activePieceOnly, r.activePiece) << r.choice;
        EXPECT_EQ(o.piecesOnly, r.piecesOnly) << r.choice;
        EXPECT_EQ(o.noPieceTexts, r.noTitles) << r.choice;
        EXPECT_EQ(o.layoutOnly, r.layoutOnly) << r.choice;
    }
}

TEST_F(OxelExportDialogTest, DevelopersGetSingleFilesAndTheBackwardSwitchCancelKeepsEverything)
{
    ovGetApp()->_extendedFunctions = true;
    for (bool ok : {false, true}) {
        AppSettings::_oxelstoreBackwardsCompatible = false;
        OxelExportOptions o;
        DlgOxelExport d(o);
        bool selectionEnabled = true;
        WhileOpen([&] {
            selectionEnabled = Radio(d, DlgOxelExport::kSelection)->isEnabled();
            QTest::mouseClick(Radio(d, DlgOxelExport::kSingleFiles), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QTest::mouseClick(WidgetOf(d.GetItem("bk")), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            ClickButton(ok ? "OK" : "Cancel");
        });
        d.DoModal();
        EXPECT_FALSE(selectionEnabled);
        EXPECT_EQ(AppSettings::_oxelstoreBackwardsCompatible, ok);
        EXPECT_EQ(DlgOxelExport::LastChoice(), ok ? DlgOxelExport::kSingleFiles : 0);
        EXPECT_EQ(o.activePieceOnly, ok);
        EXPECT_FALSE(o.stripDocumentSettings);
        EXPECT_FALSE(o.piecesOnly);
    }
    ovGetApp()->_extendedFunctions = false;
}

} // namespace
