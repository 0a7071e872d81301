#include "layout/shapes/SnapShapes.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/Bitmap32.h"
#include "layout/xdc/ImageReader.h"
#include "layout/xdc/RecordingDC.h"
#include "platform/UiServices.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A rendered page: every region grabbed is a white bitmap of its size.
class PageDC : public RecordingDC
{
public:
    Bitmap32 GrabPixels(const CRect& area) const override { return Bitmap32(area.Width(), area.Height()); }
};

class FakeWriter : public ImageWriter
{
public:
    bool Write(const Bitmap32& pixels, const std::string& path, int, bool colour, int) override
    {
        written.push_back(path + " " + std::to_string(pixels.Width()) + "x" + std::to_string(pixels.Height()) +
                          (colour ? " colour" : " mono"));
        return true;
    }
    std::vector<std::string> written;
};

class SnapTest : public ::testing::Test
{
protected:
    SnapTest() : writerHook(&writer), ui(&recording)
    {
        registry().ClearAll();
        registry()._usePattern = false;
        registry().SetBaseFolder((folder.Path() / "export").string() + "/");
        registry().SetDocumentFolder((folder.Path() / "doc").string() + "/");
    }
    ~SnapTest() override
    {
        registry().ClearAll();
        registry().SetBaseFolder("");
        registry().SetDocumentFolder("");
        SnapshotRegistry::_snapshotPass = false;
    }
    static SnapshotRegistry& registry() { return TheSnapshotRegistry(); }

    TempFolder folder;
    FakeWriter writer;
    ScopedImageWriter writerHook;
    RecordingUi recording;
    ScopedUi ui;
};

}  // namespace

TEST_F(SnapTest, NewFramesRegisterTheirScaleOnce)
{
    SnapShape a, b, c;
    EXPECT_EQ(registry().NumScales(), 1);
    EXPECT_EQ(registry()._scales[0], 103);
    c.SetScale(200);
    EXPECT_EQ(registry().NumScales(), 2);
    EXPECT_EQ(a.linecolor, 0xE6C837u);
    EXPECT_FALSE(a.filled);
    EXPECT_EQ(a.linethickness, 1);
}

TEST_F(SnapTest, RecordAndParameters)
{
    SnapShape snap;
    snap.file = "shots/a.png";
    snap.scale = 150;
    snap.colored = true;
    std::string bytes;
    BinaryStream w;
    w.OpenWriteMemory(&bytes);
    w._writing = true;
    w._version = BinaryStream::kCurrentVersion;
    snap.Serialize(w);
    SnapShape back;
    BinaryStream r;
    r.OpenReadMemory(bytes);
    r._version = BinaryStream::kCurrentVersion;
    back.Serialize(r);
    EXPECT_EQ(back.file, "shots/a.png");
    EXPECT_EQ(back.scale, 150);
    EXPECT_TRUE(back.colored);
    EXPECT_EQ(r.ReadRest(), "");
    ParTab table;
    snap.AddParameters(table);
    ASSERT_EQ(table.Size(), 3u);
    EXPECT_EQ(table.At(0)->Name(), "file");
    EXPECT_EQ(table.At(2)->Name(), "colored");
}

TEST_F(SnapTest, SnapshotPassRegistersInsteadOfDrawing)
{
    SnapShape snap;
    snap._a = CPoint(1000, 500);
    snap._e = CPoint(0, 2500);
    snap.file = "dir/name.png";
    PageDC dc;
    dc.SetScaleFromDevice(0.1f);
    snap.Draw(dc, CPoint(0, 0));
    EXPECT_NE(dc.Text().find("name.png"), std::string::npos);   // the label, on the screen
    EXPECT_TRUE(registry()._frames.empty());
    dc.Clear();
    SnapshotRegistry::_snapshotPass = true;
    snap.Draw(dc, CPoint(0, 0));
    snap._e = CPoint(0, 3000);
    snap.Draw(dc, CPoint(0, 0));
    EXPECT_EQ(dc.Text(), "");
    ASSERT_EQ(registry()._frames.size(), 1u);   // one record, the last region
    EXPECT_EQ(registry()._frames[0].bottom, 300);
    EXPECT_EQ(registry()._frames[0].top, 50);
    {
        SnapShape gone;
        registry().Register(&gone, 0, 0, 5, 5);
        EXPECT_EQ(registry()._frames.size(), 2u);
    }
    EXPECT_EQ(registry()._frames.size(), 1u);   // a deleted frame leaves no dangling record
}

TEST_F(SnapTest, SavesRegionsUnderTheirNamesOrThePattern)
{
    SnapShape a, empty;
    a.file = "pics/one.gif";
    empty.file = "pics/none.png";
    registry().Register(&a, 10, 20, 110, 70);
    registry().Register(&empty, 10, 20, 10, 70);
    PageDC dc;
    registry().SaveSnapshots(dc, kImagePng, 0, false, 0);
    const std::string base = (folder.Path() / "export").string();
    ASSERT_EQ(writer.written.size(), 1u);
    EXPECT_EQ(writer.written[0], base + "/pics/one.PNG 100x50 mono");
    EXPECT_EQ(registry()._files, (std::vector<std::string>{base + "/pics/one.PNG", "Error: pics/none.png"}));
    EXPECT_TRUE(std::filesystem::is_directory(base + "/pics"));

    registry()._files.clear();
    registry().UsePattern();
    registry().SaveSnapshots(dc, kImageGif, 0, true, 7);
    EXPECT_EQ(writer.written.back(), base + "/tmp-frame-7.GIF 100x50 colour");
    EXPECT_TRUE(registry().SetGifName());
    EXPECT_EQ(registry().GetPattern(), "pics/one.GIF");
}

TEST_F(SnapTest, FilesGoOnlyToTheExportOrDocumentFolder)
{
    SnapShape inDoc, up, absolute;
    inDoc.file = (folder.Path() / "doc" / "a.png").string();
    up.file = "../../outside.png";
    absolute.file = "/etc/outside.png";
    for (SnapShape* s : {&inDoc, &up, &absolute})
        registry().Register(s, 0, 0, 10, 10);
    PageDC dc;
    registry().SaveSnapshots(dc, kImagePng, 0, false, 0);
    ASSERT_EQ(writer.written.size(), 1u);
    EXPECT_EQ(writer.written[0].rfind((folder.Path() / "doc" / "a.PNG").string(), 0), 0u);
    EXPECT_EQ(registry()._failures, 2);
    EXPECT_EQ(recording.boxes.size(), 2u);
}
