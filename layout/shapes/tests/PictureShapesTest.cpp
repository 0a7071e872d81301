#include "layout/shapes/PictureShapes.h"

#include "core/app/AppSettings.h"
#include "core/diag/ProblemList.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "layout/xdc/Bitmap32.h"
#include "layout/xdc/ImageReader.h"
#include "layout/xdc/RecordingDC.h"
#include "platform/UiServices.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// Answers every readable path with a white picture of the size and dpi given for its name.
class FakeImages : public ImageReader
{
public:
    struct Picture {
        int width, height, dpi;
    };
    bool Read(const std::string& path, int imageType, LoadedImage& out) override
    {
        reads.push_back(path);
        types.push_back(imageType);
        auto it = pictures.find(std::filesystem::path(path).filename().string());
        if (it == pictures.end())
            return false;
        out.pixels = Bitmap32(it->second.width, it->second.height);
        out.dpi = it->second.dpi;
        return true;
    }
    std::map<std::string, Picture> pictures;
    std::vector<std::string> reads;
    std::vector<int> types;
};

class PictureTest : public ::testing::Test
{
protected:
    PictureTest() : hook(&images), problemsHook(&problems)
    {
        SetLanguage(kEnglish);
        images.pictures["photo.png"] = {960, 480, 96};
        images.pictures["wide.bmp"] = {4000, 1000, 96};
        TempFolder::Write(folder / "photo.png", "x");
        TempFolder::Write(folder / "wide.bmp", "x");
        TempFolder::Write(folder / "broken.gif", "x");
        TempFolder::Write(folder / "notes.xyz", "x");
    }

    ~PictureTest() override { SetLanguage(language); }

    std::string In(const std::string& name) const { return (folder / name).string(); }

    int language = GetLanguage();
    TempFolder folder;
    FakeImages images;
    ScopedImageReader hook;
    ProblemList problems;
    ScopedProblemList problemsHook;
};

template <class Shape>
std::string PictureShapesBytes(Shape& shape)
{
    std::string bytes;
    BinaryStream s;
    s.OpenWriteMemory(&bytes);
    s._writing = true;
    s._version = BinaryStream::kCurrentVersion;
    shape.Serialize(s);
    return bytes;
}

template <class Shape>
void ReadBytes(Shape& shape, const std::string& bytes)
{
    BinaryStream s;
    s.OpenReadMemory(bytes);
    s._version = BinaryStream::kCurrentVersion;
    shape.Serialize(s);
}

}  // namespace

TEST_F(PictureTest, SizeFollowsPixelsDpiAndScale)
{
    BitmapShape picture;
    picture.SetFileName(In("photo.png"));
    EXPECT_TRUE(picture.HasPicture());
    EXPECT_EQ(picture._resolution, 3779);
    EXPECT_EQ(picture._pixelWidth, 960);
    EXPECT_EQ(picture._a, CPoint(0, 0));
    EXPECT_EQ(picture._e, CPoint(25404, 12702));
    EXPECT_EQ(images.types.back(), kImagePng);

    // Without a known resolution the default of 96 dpi (3780 dots per metre) applies.
    picture._dpi = 0;
    picture._resolution = 0;
    picture.ApplyScale();
    EXPECT_EQ(picture._e, CPoint(25397, 12698));

    picture._dpi = 96;
    picture._resolution = 3779;
    picture._e.x = picture._a.x + 12702;
    picture.EnsureMinSize();
    EXPECT_NEAR(picture.scale, 0.5, 0.001);

    picture.SetScale(0);   // refused
    EXPECT_NEAR(picture.scale, 0.5, 0.001);
    picture.SetScale(2.0f);
    EXPECT_NEAR(picture._e.x, 50808, 1);
    EXPECT_NEAR(picture._e.y, 25404, 1);
}

TEST_F(PictureTest, HighResolutionPicturesKeepTheirSize)
{
    images.pictures["scan.png"] = {2400, 1200, 1200};
    TempFolder::Write(folder / "scan.png", "x");
    BitmapShape picture;
    picture.SetFileName(In("scan.png"));
    // 2400 pixels at 1200 dpi are two inches: 5080 hundredths of a millimetre.
    EXPECT_NEAR(picture._e.x, 5080, 1);
    EXPECT_NEAR(picture._e.y, 2540, 1);
    EXPECT_EQ(picture._resolution, 32767);   // the stored field holds no more
}

TEST_F(PictureTest, FitIntoShrinksOnlyWhatIsTooBig)
{
    BitmapShape picture;
    picture.SetFileName(In("wide.bmp"));
    picture.SetScale(static_cast<float>(40000.0 / picture._box.Width()));
    const float before = picture.scale;
    EXPECT_NEAR(picture._box.Width(), 40000, 2);
    picture.FitInto(20000, 20000);
    EXPECT_NEAR(picture.scale / before, 0.25, 0.0001);

    const float kept = picture.scale;
    picture.FitInto(100000, 100000);
    EXPECT_EQ(picture.scale, kept);
}

TEST_F(PictureTest, UnreadableFilesKeepTheirNameAndGetTheDefaultSize)
{
    struct Case {
        const char* name;
        int code;
    } cases[] = {{"missing.png", 110}, {"notes.xyz", 120}, {"broken.gif", 130}};
    for (const Case& c : cases) {
        BitmapShape picture;
        picture._a = CPoint(100, 100);
        const std::string name = c.name == std::string("missing.png") ? c.name : In(c.name);
        EXPECT_EQ((picture.file = name, picture.Load()), c.code) << c.name;
        picture.file.clear();
        picture.SetFileName(name);
        EXPECT_EQ(picture.file, name);   // never rewritten
        EXPECT_FALSE(picture.HasPicture());
        EXPECT_EQ(picture._e, CPoint(5100, 600));
    }
}

TEST_F(PictureTest, PictureFolderRelativeToTheDocument)
{
    std::filesystem::create_directories(folder / "D" / "pics");
    images.pictures["p.png"] = {10, 10, 96};
    TempFolder::Write(folder / "D" / "pics" / "p.png", "x");
    Doc doc;
    doc._path = In("D/score.tvn");
    doc._imagePath = ".\\pics\\";
    BitmapShape picture;
    picture._pDoc = &doc;
    picture.file = "C:\\Users\\someone\\p.png";
    EXPECT_EQ(picture.ResolveFile(false), BitmapShape::kPictureFolder);
    EXPECT_EQ(picture._loadName, In("D/") + "pics\\p.png");
    EXPECT_EQ(picture.Load(), 0);
    EXPECT_EQ(images.reads.back(), In("D/pics/p.png"));
    // For printing the print folder comes first; empty, the screen folder is taken.
    doc._imagePathPrint = In("elsewhere/");
    EXPECT_EQ(picture.ResolveFile(true), BitmapShape::kNotFound);
    picture.file = In("photo.png");
    EXPECT_EQ(picture.ResolveFile(true), BitmapShape::kAsGiven);
}

TEST_F(PictureTest, BinaryRoundTrips)
{
    BitmapShape picture;
    picture._a = CPoint(10, 20);
    picture._e = CPoint(3010, 2020);
    picture.file = "pictures/a.png";
    picture.scale = 0.75f;
    picture._resolution = 3779;
    picture._hasExtra = true;
    picture._extra = "kept";
    const std::string bytes = PictureShapesBytes(picture);
    BitmapShape back;
    ReadBytes(back, bytes);
    EXPECT_EQ(PictureShapesBytes(back), bytes);
    EXPECT_EQ(back.file, "pictures/a.png");
    EXPECT_EQ(back._extra, "kept");
    EXPECT_FLOAT_EQ(back.scale, 0.75f);

    MetafileShape meta;
    meta.file = "";
    meta._reserved = 3;
    const std::string metaBytes = PictureShapesBytes(meta);
    MetafileShape metaBack;
    ReadBytes(metaBack, metaBytes);
    EXPECT_EQ(PictureShapesBytes(metaBack), metaBytes);
    EXPECT_EQ(metaBack._reserved, 3);
    EXPECT_EQ(metaBack.PlaceholderText(), "# KEIN DATEINAMEN ANGEGEBEN");
    EXPECT_EQ(metaBack.file, "");   // the empty name is not rewritten
}

TEST_F(PictureTest, MetafileSizeComesFromItsHeaderFrame)
{
    unsigned char header[108] = {};
    auto put = [&](int offset, int32_t v) { std::memcpy(header + offset, &v, 4); };
    put(0, 1);
    put(4, 108);
    put(24, 0);
    put(28, 0);
    put(32, 4000);
    put(36, 2000);
    put(40, 0x464D4520);
    TempFolder::Write(folder / "drawing.emf", std::string(reinterpret_cast<char*>(header), sizeof header));
    TempFolder::Write(folder / "fake.emf", std::string(108, 'x'));
    MetafileShape meta;
    meta.SetFileName(In("drawing.emf"));
    EXPECT_TRUE(meta.IsLoaded());
    EXPECT_EQ(meta._e, CPoint(4000, 2000));
    meta._e.x = 2000;
    meta.EnsureMinSize();
    EXPECT_FLOAT_EQ(meta.scale, 0.5f);

    MetafileShape fake;
    fake.SetFileName(In("fake.emf"));
    EXPECT_FALSE(fake.IsLoaded());
    EXPECT_EQ(problems.Newest(), "Error on loading file " + In("fake.emf"));
    EXPECT_EQ(fake._e, CPoint(5000, 500));

    MetafileShape missing;
    missing.SetFileName("nowhere/x.emf");
    EXPECT_EQ(missing.PlaceholderText(), "#FILE NOT FOUND: nowhere/x.emf");
}

TEST_F(PictureTest, DraggingACornerKeepsTheAspectUnlessShiftIsHeld)
{
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    BitmapShape picture;
    picture._e = CPoint(2000, 1000);
    picture.DragHandle(3000, 1700, 2);
    EXPECT_EQ(picture._e, CPoint(3000, 1500));
    ui.SetModifiers(true, false);
    picture.DragHandle(4000, 1700, 2);
    EXPECT_EQ(picture._e, CPoint(4000, 1700));
}

TEST_F(PictureTest, DrawsPicturesAndPlaceholders)
{
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    const bool keptDontShow = AppSettings::_dontShowPics;
    RecordingDC dc;
    dc.SetScaleFromDevice(0.1f);
    CPoint origin(1000, 1000);

    BitmapShape photo;
    photo.SetFileName(In("photo.png"));
    dc.Note("a picture on the screen, selected, with guides");
    photo.Select();
    dc._showGuides = true;
    photo.Draw(dc, origin);
    photo.Deselect();
    dc._showGuides = false;

    BitmapShape missing;
    missing.file = "gone.png";
    missing._e = CPoint(5000, 500);
    dc.Note("a missing picture");
    missing.Draw(dc, origin);

    BitmapShape unknown;
    unknown.file = In("notes.xyz");
    unknown._e = CPoint(5000, 500);
    unknown.Draw(dc, origin);

    AppSettings::_dontShowPics = true;
    dc.Note("pictures switched off");
    photo.Draw(dc, origin);
    AppSettings::_dontShowPics = keptDontShow;

    dc._printing = true;
    dc.Note("printing a missing picture");
    missing.Draw(dc, origin);
    dc.Note("printing a picture at full resolution");
    photo.Draw(dc, origin);
    dc._printing = false;

    MetafileShape meta;
    meta._e = CPoint(3000, 2000);
    dc.Note("a metafile without a name");
    meta.Draw(dc, origin);

    std::string text = dc.Text();
    // The temporary folder differs from run to run.
    for (size_t at; (at = text.find(folder.Path().string())) != std::string::npos;)
        text.replace(at, folder.Path().string().size(), "<folder>");
    ExpectMatchesGolden(text, "layout/shapes/tests/data/pictures-ref.draw");
    ASSERT_GE(problems.Count(), 1u);
    EXPECT_EQ(problems.Messages()[0], "Bild-Datei exisitiert nicht:\nfilename=gone.png\nloadfilename=");
}
