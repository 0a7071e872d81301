// Tests of the picture list: the rows of found and missing pictures, the
// totals, the missing-only filter, the list file, and the developer command
// that opens it.
#include "dialogs/PictureListDialog.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/QtImageReader.h"
#include "Lib/WinHelpers.h"
#include "commands/pool/DeveloperCommands.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/xdc/ImageReader.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class PictureListDialogTest : public ProgramDialogFixture
{
protected:
    // A picture of 1000 x 500 pixels at 200 dpi, shown 2540 (1/100 mm) wide.
    void AddPicture(const fs::path& path)
    {
        if (!fs::exists(path)) {
            QImage image(1000, 500, QImage::Format_RGB32);
            image.fill(Qt::white);
            image.setDotsPerMeterX(7874);
            image.setDotsPerMeterY(7874);
            ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
        }
        doc.AppendPicture(path.string());
    }
    std::vector<BitmapShape*> Pictures()
    {
        ImageCollector1 collector;
        DocWalks::VisitShapes(doc, collector);
        std::vector<BitmapShape*> pictures;
        for (const auto& entry : collector.Images())
            pictures.push_back(entry.second);
        return pictures;
    }

    QtImageReader reader;
    ScopedImageReader useReader{&reader};
    Doc doc;
};

TEST_F(PictureListDialogTest, RowsShowFoundAndMissingPicturesWithTheirTotals)
{
    const fs::path logo = Root() / "Logo.png";
    AddPicture(logo);
    doc.AppendPicture((Root() / "gone.png").string());
    for (BitmapShape* picture : Pictures())
        picture->_e.x = picture->_a.x + 2540;
    doc._path = (Root() / "Mass.tvn").string();
    doc.Reformat();   // the pictures find their page
    const auto logoSize = fs::file_size(logo);

    DlgImageTools d(doc);
    std::vector<std::string> rows, missing;
    std::string title, files, memory;
    WhileOpen([&] {
        title = DialogWidget(d)->windowTitle().toStdString();
        rows = d.Rows();
        files = GetWindowText(d.GetItem("filsize"));
        memory = GetWindowText(d.GetItem("memsize"));
        ClickButton("filter missing");
        missing = d.Rows();
        ClickButton("filter missing");
        ClickButton("Save full");
        ClickButton("OK");
    });
    d.DoModal();
    EXPECT_EQ(title, "Image-List");
    ASSERT_EQ(rows.size(), 2u);
    char expected[160];
    std::snprintf(expected, sizeof expected, " 0 ,  200 dpi, 1000 x  500 Pixel , 1000 effdpi %5d kB ",
                  static_cast<int>(logoSize / 1000));
    EXPECT_EQ(rows[0].rfind(expected, 0), 0u) << rows[0];
    EXPECT_EQ(rows[0].substr(std::strlen(expected)), std::string(62, ' ') + "Logo.png " + Root().string() + "/")
        << rows[0];
    EXPECT_EQ(rows[1].rfind(" 0 ??         ", 0), 0u) << rows[1];
    EXPECT_EQ(files, std::to_string(logoSize / 1000) + " kB (Dat.)");
    EXPECT_EQ(memory, "1500 kB (Mem.)");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("gone.png"), std::string::npos);

    std::ifstream list(Root() / "Mass-Bilderliste.txt");
    std::stringstream text;
    text << list.rdbuf();
    std::snprintf(expected, sizeof expected, " 0 : %5d kB Logo.png\n 0 : ??         gone.png\n",
                  static_cast<int>(logoSize / 1000));
    EXPECT_EQ(text.str(), expected);
    ASSERT_FALSE(recording.boxes.empty());
    EXPECT_NE(recording.boxes.back().find((Root() / "Mass-Bilderliste.txt").string() + " was generated"),
              std::string::npos)
        << recording.boxes.back();
}

TEST_F(PictureListDialogTest, TotalsAndLongNamesAreShownAsTheListSays)
{
    EXPECT_EQ(DlgImageTools::TotalText(123456789), "123 MB");
    EXPECT_EQ(DlgImageTools::TotalText(99999999), "99999 kB");
    const std::string longName(80, 'x');
    const std::string shown = DlgImageTools::NameColumn(longName.substr(0, 40) + std::string(40, 'y'));
    EXPECT_EQ(shown.size(), 70u);
    EXPECT_EQ(shown, std::string(32, 'x') + "..." + std::string(35, 'y'));
    EXPECT_EQ(DlgImageTools::NameColumn("a.png"), std::string(65, ' ') + "a.png");
}

TEST_F(PictureListDialogTest, TheDeveloperCommandsOpenThePictureAndSnapshotLists)
{
    InstallDocumentListDialogs();
    std::string first, second;
    WhileOpen([&] {
        first = OpenDialog()->windowTitle().toStdString();
        ClickButton("OK");
    });
    ShowPictureList(doc);
    WhileOpen([&] {
        second = OpenDialog()->windowTitle().toStdString();
        ClickButton("OK");
    });
    ShowSnapshotList(doc);
    SetPictureListDialog({});
    SetSnapshotListDialog({});
    EXPECT_EQ(first, "Image-List");
    EXPECT_EQ(second, "Snapshot-Tools");
}

} // namespace
