// Tests of the picture-file chooser: the filters it offers, the path it gives
// back or empties, and the picture shape made of the answer.
#include "dialogs/ImageFileChoosers.h"

#include "core/files/FileDialog.h"
#include "core/text/Language.h"
#include "layout/shapes/PictureShapes.h"
#include "testing/AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AnsweringFileDialogs : public FileDialogService
{
public:
    FileDialogAnswer Run(const FileDialog& dialog, ovWindow*) override
    {
        title = dialog._title;
        filters = dialog._filters;
        FileDialogAnswer answer;
        if (!chosen.empty()) {
            answer.outcome = FileDialogAnswer::Chosen;
            answer.paths = {chosen};
        }
        return answer;
    }
    bool ChooseFolder(std::string&, const std::string&, const std::string&, ovWindow*) override { return false; }

    std::string chosen;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;
};

class ImageFileChoosersTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
        SetLanguage(0);
    }
    AnsweringFileDialogs answers;
    ScopedFileDialogService service{&answers};
};

TEST_F(ImageFileChoosersTest, TheChooserOffersEveryPictureKindAndGivesBackThePath)
{
    answers.chosen = "/pictures/Logo.PNG";
    std::string path = "old";
    EXPECT_TRUE(SelectImageFile(ovWindow(), path));
    EXPECT_EQ(path, "/pictures/Logo.PNG");
    EXPECT_EQ(answers.title, "Select image-file");
    std::vector<std::string> names;
    for (const auto& filter : answers.filters)
        names.push_back(filter.first);
    ASSERT_GE(names.size(), 8u);
    const std::vector<std::string> expected = {"All graphic formats", "Bitmap", "GIF", "PNG-Format", "JPEG-Format",
                                               "TIFF-Format", "Windows-Metafile (Cliparts)"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7), expected);
    // Names are matched by case here: the capitals a camera writes are found too.
    EXPECT_NE(answers.filters[0].second.find("*.PNG"), std::string::npos) << answers.filters[0].second;
    EXPECT_NE(answers.filters[5].second.find("*.tif"), std::string::npos);
    EXPECT_NE(answers.filters[5].second.find("*.tiff"), std::string::npos);

    answers.chosen.clear();
    EXPECT_FALSE(SelectImageFile(ovWindow(), path));
    EXPECT_EQ(path, "") << "a cancelled chooser empties the path";
}

TEST_F(ImageFileChoosersTest, TheShapeChooserMakesABitmapOrAMetafileShapeAtThePoint)
{
    std::unique_ptr<ShapeBase> shape;
    answers.chosen.clear();
    EXPECT_FALSE(InsertImageShape(ovWindow(), shape, 100, 200));
    EXPECT_EQ(shape, nullptr);
    EXPECT_EQ(answers.filters[3].first, "JPEG-Format") << "the shape chooser lists JPEG before PNG";

    const struct { const char* path; int type; } cases[] = {
        {"/clips/Rose.wmf", kShapeMetafile}, {"/clips/Rose.EMF", kShapeMetafile},
        {"/clips/Rose.gif", kShapeBitmap}, {"/clips/noextension", kShapeBitmap}};
    for (const auto& c : cases) {
        answers.chosen = c.path;
        ASSERT_TRUE(InsertImageShape(ovWindow(), shape, 100, 200)) << c.path;
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetType(), c.type) << c.path;
        EXPECT_EQ(shape->GetPos(), CPoint(100, 200)) << c.path;
    }
    EXPECT_EQ(dynamic_cast<BitmapShape&>(*shape).GetFileName(), "/clips/noextension");
}

} // namespace
