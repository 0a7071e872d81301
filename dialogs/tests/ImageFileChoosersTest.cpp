// Tests of the picture-file choosers: the filters each offers, the path it
// gives back or empties, and the picture shape made of the answer.
#include "dialogs/ImageFileChoosers.h"

#include "core/files/FileDialog.h"
#include "dialogs/ShapeDialogs.h"
#include "dialogs/tests/AnsweringFileDialogs.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "layout/shapes/PictureShapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ImageFileChoosersTest : public NotationDialogFixture
{
protected:
    AnsweringFileDialogs answers;
    ScopedFileDialogService service{&answers};
};

TEST_F(ImageFileChoosersTest, TheChooserGivesBackThePathOrEmptiesIt)
{
    answers.chosen = "/pictures/Logo.PNG";
    std::string path = "old";
    EXPECT_TRUE(SelectImageFile(ovWindow(), path));
    EXPECT_EQ(path, "/pictures/Logo.PNG");
    EXPECT_EQ(answers.title, "Select image-file");

    answers.chosen.clear();
    EXPECT_FALSE(SelectImageFile(ovWindow(), path));
    EXPECT_EQ(path, "") << "a cancelled chooser empties the path";
}

// Every picture chooser, opened where the user opens it, with the filters it
// offers in their order and the patterns each filter must and must not hold.
// Names are matched by case here: the capitals a camera writes are found too.
TEST_F(ImageFileChoosersTest, EachChooserListsWhatEachPictureKindReads)
{
    struct Filter
    {
        const char* name;
        std::vector<const char*> found;
        std::vector<const char*> notFound;
    };
    struct Case
    {
        const char* chooser;
        std::function<void()> open;
        std::vector<Filter> filters;
    };
    const Filter allFiles{"All files", {"*.*"}, {}};
    const Filter metafiles{"Windows-Metafile (Cliparts)", {"*.wmf", "*.emf", "*.EMF"}, {"*.bmp"}};
    BitmapShape bitmap;
    MetafileShape metafile;
    const auto pictureDialog = [this](DlgImage& d) {
        answers.chosen.clear();
        WhileOpen([&] {
            Click(d, "sel");
            ClickButton("Cancel");
        });
        d.DoModal();
    };
    const Case cases[] = {
        {"open-file chooser",
         [] {
             std::string path;
             SelectImageFile(ovWindow(), path);
         },
         {{"All graphic formats",
           {"*.bmp", "*.gif", "*.jpg", "*.jpeg", "*.png", "*.PNG", "*.tif", "*.tiff", "*.wmf", "*.emf"},
           {}},
          {"Bitmap", {"*.bmp", "*.BMP"}, {}},
          {"GIF", {"*.gif"}, {}},
          {"PNG-Format", {"*.png"}, {}},
          {"JPEG-Format", {"*.jpg", "*.jpeg"}, {}},
          {"TIFF-Format", {"*.tif", "*.tiff"}, {}},
          metafiles,
          allFiles}},
        {"picture-shape chooser (JPEG before PNG)",
         [] {
             std::unique_ptr<ShapeBase> shape;
             InsertImageShape(ovWindow(), shape, 100, 200);
         },
         {{"All graphic formats", {"*.bmp", "*.png", "*.tiff", "*.wmf", "*.emf"}, {}},
          {"Bitmap", {"*.bmp"}, {}},
          {"GIF", {"*.gif"}, {}},
          {"JPEG-Format", {"*.jpg", "*.jpeg"}, {}},
          {"PNG-Format", {"*.png"}, {}},
          {"TIFF-Format", {"*.tif", "*.tiff"}, {}},
          metafiles,
          allFiles}},
        {"picture dialog of a pixel picture",
         [&] {
             DlgImage d(&bitmap);
             pictureDialog(d);
         },
         {{"All graphic-formats", {"*.bmp", "*.gif", "*.jpg", "*.png", "*.PNG", "*.tif", "*.tiff"}, {"*.wmf"}},
          {"Bitmap", {"*.bmp", "*.BMP"}, {}},
          {"GIF", {"*.gif"}, {}},
          {"PNG-Format", {"*.png"}, {}},
          {"JPEG-Format", {"*.jpg", "*.jpeg"}, {}},
          {"TIFF-Format", {"*.tif", "*.tiff", "*.TIF"}, {"*.tif?"}},
          allFiles}},
        {"picture dialog of a metafile",
         [&] {
             DlgImage d(&metafile);
             pictureDialog(d);
         },
         {metafiles, {"All graphic-formats", {"*.bmp", "*.png", "*.tiff", "*.wmf", "*.emf"}, {}}, allFiles}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chooser);
        answers.filters.clear();
        answers.title.clear();
        c.open();
        EXPECT_EQ(answers.title, "Select image-file");
        ASSERT_EQ(answers.filters.size(), c.filters.size());
        for (size_t i = 0; i < c.filters.size(); ++i) {
            const auto& [name, pattern] = answers.filters[i];
            EXPECT_EQ(name, c.filters[i].name);
            const std::string patterns = ";" + pattern + ";";
            for (const char* p : c.filters[i].found)
                EXPECT_NE(patterns.find(std::string(";") + p + ";"), std::string::npos) << name << ": " << p;
            for (const char* p : c.filters[i].notFound)
                EXPECT_EQ(patterns.find(std::string(";") + p + ";"), std::string::npos) << name << ": " << p;
        }
    }
}

TEST_F(ImageFileChoosersTest, TheShapeChooserMakesABitmapOrAMetafileShapeAtThePoint)
{
    std::unique_ptr<ShapeBase> shape;
    answers.chosen.clear();
    EXPECT_FALSE(InsertImageShape(ovWindow(), shape, 100, 200));
    EXPECT_EQ(shape, nullptr);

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
