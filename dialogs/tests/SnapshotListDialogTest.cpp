// Tests of the snapshot list: its title, and its two sort buttons, which
// order the rows by page and by file.
#include "dialogs/MessageBoxes.h"
#include "dialogs/SnapshotListDialog.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/WinHelpers.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "layout/shapes/ShapeBase.h"
#include "layout/shapes/SnapShapes.h"
#include "layout/shapes/VShape.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

class SnapshotListDialogTest : public ProgramDialogFixture
{
protected:
    void AddSnap(Doc& doc, int page, const char* file)
    {
        auto element = std::make_unique<VShape>(&doc);
        element->SetShape(ShapeFactory::Create(kShapeSnap, nullptr));
        element->SetRect(CPoint(2000, 3000), CPoint(6000, 3000));
        element->SetPlacementMode(VListElement::kFixed);
        element->_pageFrom = page;
        static_cast<SnapShape*>(element->GetShape())->file = file;
        doc.InsertVListElement(std::move(element));
    }
};

TEST_F(SnapshotListDialogTest, TheSortButtonsOrderTheRowsByFileAndByPage)
{
    Doc doc;
    AddSnap(doc, 1, "b.png");
    AddSnap(doc, 2, "a.png");
    DlgSnapTools d(doc);
    std::vector<std::string> byFile, byPage;
    std::string title;
    WhileOpen([&] {
        title = DialogWidget(d)->windowTitle().toStdString();
        ClickButton("sort files");
        byFile = d.Rows();
        ClickButton("sort pages");
        byPage = d.Rows();
        ClickButton("OK");
    });
    d.DoModal();
    EXPECT_EQ(title, "Snapshot-Tools");
    ASSERT_EQ(byFile.size(), 2u);
    EXPECT_NE(byFile[0].find("a.png"), std::string::npos) << byFile[0];
    EXPECT_NE(byFile[1].find("b.png"), std::string::npos);
    ASSERT_EQ(byPage.size(), 2u);
    EXPECT_NE(byPage[0].find("b.png"), std::string::npos) << byPage[0] << " / " << byPage[1];
}

} // namespace
