// TextStyleFilesTest.cpp: the style table in documents, ".tss" collections
// with their version checks, the Oxel "SetStyle"/"NewStyle" lines and the
// font check after loading.
#include "text/TextStyleManager.h"

#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "testing/Golden.h"
#include "testing/RecordingUi.h"
#include "text/tests/TextTestSupport.h"

#include <sstream>

namespace {

class TextStyleFilesTest : public TextTest
{
protected:
    template <class F> static std::string Write(F f)
    {
        std::ostringstream out;
        BinaryStream w;
        w.OpenWrite(&out);
        f(w);
        w.Close();
        return out.str();
    }

    TextStyleManager styles;
    RecordingUi ui;
    ScopedUi scopedUi{&ui};
};

} // namespace

TEST_F(TextStyleFilesTest, DocumentSectionRoundTrip)
{
    std::string name = "Fingering";
    const TextStyleRef user = styles.AddStyle(name, "small digits", 3, true);
    styles.SetFont(user, TextFont::TextFontFromDesc(7, "Arial", "b"));
    styles.GetSlot(user.slot)->_frame.SetFrameByName("OVAL");
    styles.GetSlot(user.slot)->_note = "kept";
    styles.AddScale(560);
    styles._subStyles.AddFrameSlot("Mine");
    const std::string bytes = Write([&](BinaryStream& s) { styles.Serialize(s); });

    TextStyleManager back;
    std::istringstream in(bytes);
    BinaryStream r(&in);
    r._version = 131;
    back.Serialize(r);
    ASSERT_EQ(back.SlotCount(), styles.SlotCount());
    for (int i = 0; i < styles.SlotCount(); ++i) {
        EXPECT_TRUE(*back.GetSlot(i) == *styles.GetSlot(i)) << i;
        EXPECT_EQ(back.GetSlot(i)->_key, styles.GetSlot(i)->_key);
    }
    EXPECT_EQ(back.GetSlot(user.slot)->_note, "kept");
    EXPECT_EQ(back.Scales(), styles.Scales());
    EXPECT_EQ(back.FindStyleRef("FINGERING"), user);
    EXPECT_EQ(back.GetStyleRefAt(25), TextStyleRef(25, 0));
    ASSERT_EQ(back._subStyles._frameSlots.size(), 6u);
    EXPECT_EQ(back._subStyles._frameSlots[5].name, "Mine");
    EXPECT_EQ(Write([&](BinaryStream& s) { back.Serialize(s); }), bytes);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(TextStyleFilesTest, CollectionRoundTrip)
{
    std::string name = "Lied";
    styles.AddStyle(name, "", 1, false);
    const std::string bytes = Write([&](BinaryStream& s) { styles.SaveCollection(s); });
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x03\x05\x19\x59\x83\x00\x03\x00", 8));

    TextStyleManager loaded;
    std::istringstream in(bytes);
    BinaryStream r(&in);
    EXPECT_EQ(loaded.LoadCollection(r), 0);
    ASSERT_EQ(loaded.SlotCount(), 38);
    EXPECT_EQ(loaded.GetSlot(37)->_nameDe, "Lied");
    EXPECT_TRUE(loaded.GetSlot(37)->_fontIDs.empty());   // computed by the import
    EXPECT_EQ(loaded.GetStyleRefAt(36), TextStyleRef(36, 0));
}

TEST_F(TextStyleFilesTest, CollectionVersionChecks)
{
    std::string bytes = Write([&](BinaryStream& s) { styles.SaveCollection(s); });
    const int saved = GetLanguage();
    SetLanguage(kEnglish);

    std::string newer = bytes;
    newer[4] = static_cast<char>(132);
    TextStyleManager a;
    std::istringstream in1(newer);
    BinaryStream r1(&in1);
    EXPECT_EQ(a.LoadCollection(r1), 2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Expected 131, found 132."), std::string::npos) << ui.boxes[0];
    EXPECT_EQ(a.SlotCount(), 0);

    std::string older = bytes;
    older[4] = 70;
    std::istringstream in2(older);
    BinaryStream r2(&in2);
    EXPECT_EQ(a.LoadCollection(r2), 1);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1], "Tavrin: Alte tss-Dateien k\xF6nne nicht importiert werden.\n Abhilfe siehe Mail vom 7.8.\n");

    std::string foreign = bytes;
    foreign[0] = 0x7F;
    std::istringstream in3(foreign);
    BinaryStream r3(&in3);
    EXPECT_THROW(a.LoadCollection(r3), std::runtime_error);
    SetLanguage(saved);
}

TEST_F(TextStyleFilesTest, PointSizes)
{
    struct Case { double points; const char* text; };
    for (const Case& c : {Case{10, "10"}, Case{10.5, "10.5"}, Case{10.05, "10.05"}, Case{10.25, "10.25"},
                          Case{9.9868, "9.99"}, Case{21.996, "22"}, Case{7.004, "7"}})
        EXPECT_EQ(FormatPointSize(c.points), c.text) << c.points;
}

TEST_F(TextStyleFilesTest, OxelStyleLines)
{
    std::string name = "Finger satz";
    const TextStyleRef user = styles.AddStyle(name, "", 3, true);
    TextStyleSlot& s = *styles.GetSlot(user.slot);
    s._font = TextFont::TextFontFromDesc(8, "Arial", "i");
    s._font.charset = 238;
    s._textColor = 0x0000FF;
    s._frame.SetFrameByName("RBOX");
    s._frame.filled = true;
    s._paragraph.parindent = 200;
    s._paragraph.stretch = 120;
    s._widthMode = 4000;

    std::ostringstream out;
    styles.WriteStyles(out);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("SetStyle \"DEFAULTPAR\" {font={\"Times New Roman\" 9.99 }  wmode=FULL", 0), 0u);
    const size_t title = text.find("SetStyle \"TITLE\" {");
    ASSERT_NE(title, std::string::npos);
    EXPECT_GT(text.find("group="), text.find("NewStyle"));
    EXPECT_NE(text.find("NewStyle \"FINGER SATZ\" { group=3  scaled=1 font={\"Arial\" 8 i charset=238} "), std::string::npos);
    ExpectMatchesGolden(text, "text/tests/data/default-styles-ref.oxel");
}

TEST_F(TextStyleFilesTest, DocumentsOfVersion70AndOlder)
{
    const std::string bytes = Write([&](BinaryStream& w) {
        int32_t ignored = 0;
        w.Serialize(ignored);
        for (int g = 0; g < 7; ++g) {
            int32_t count = g == 2 ? 2 : 0;
            w.Serialize(count);
            if (g != 2)
                continue;
            // An old built-in style whose name is a key of the new table.
            std::string key = "TITLE", a = "x", b = "y";
            bool t = true;
            unsigned char byte = 0;
            w.Serialize(key);
            w.Serialize(a);
            w.Serialize(b);
            w.Serialize(t);
            w.Serialize(byte);
            w.Serialize(t);
            const auto record = [&](unsigned char widthMode, int16_t hmargin, int32_t height) {
                unsigned char anchor = 2, nb = 1, align = 1, href = 1, vref = 4, frame = 4, reserved = 0;
                int16_t parindent = 0, vmargin = 0, stretch = 100, frameline = 30;
                int32_t colour = 0xFF, fill = 0xFFFAF0, framecolour = 0;
                bool f = false, tr = true;
                w.Serialize(anchor);
                w.Serialize(widthMode);
                w.Serialize(parindent);
                w.Serialize(nb);
                w.Serialize(f);
                w.Serialize(hmargin);
                w.Serialize(vmargin);
                w.Serialize(align);
                w.Serialize(href);
                w.Serialize(vref);
                w.Serialize(stretch);
                w.Serialize(frame);
                w.Serialize(f);
                w.Serialize(frameline);
                w.Serialize(colour);
                w.Serialize(fill);
                w.Serialize(framecolour);
                w.Serialize(reserved);
                w.Serialize(tr);
                TextFont font = TextFont::TextFontFromDesc(20, "Arial", "b");
                font.height = height;
                font.Serialize(w);
            };
            record(2, 150, 700);
            // A user style.
            std::string old = "Alt", nameDe = "Altstil", description = "von früher";
            bool scaled = true, e = false;
            w.Serialize(old);
            w.Serialize(nameDe);
            w.Serialize(description);
            w.Serialize(scaled);
            w.Serialize(byte);
            w.Serialize(e);
            record(1, 0, 0);
        }
        std::vector<int32_t> scales = {560};
        w.SerializeVector(scales);
        int32_t frames = 0;
        w.Serialize(frames);
    });
    TextStyleManager back;
    std::istringstream in(bytes);
    BinaryStream r(&in);
    r._version = 70;
    back.Serialize(r);
    ASSERT_EQ(back.SlotCount(), 38);
    const TextStyleSlot& title = *back.GetSlot(8);
    EXPECT_EQ(title._widthMode, -1);
    EXPECT_EQ(title._frame.hmargin, 150);
    EXPECT_EQ(title._font.height, 700);
    EXPECT_EQ(title._textColor, 0xFFu);
    EXPECT_EQ(title._refPos.vrefpos, kVRefBottom);
    const TextStyleSlot& user = *back.GetSlot(37);
    EXPECT_EQ(user._nameDe, "Altstil");
    EXPECT_EQ(user._group, 2);
    EXPECT_EQ(user._widthMode, 0);
    EXPECT_EQ(user._font.height, 351);   // a height of 0 becomes 10 points
    EXPECT_EQ(back.Scales(), (std::vector<int32_t>{700, 560}));
    EXPECT_EQ(back.GetSlot(14)->_fontIDs.size(), 2u);
    EXPECT_EQ((back._legacyMap.at({2, 1, 255})), 37);
}

TEST_F(TextStyleFilesTest, ReplacedFontsAreReportedAtMostFifteenTimes)
{
    for (int count : {15, 16}) {
        TextStyleManager m;
        for (int i = 0; i < count; ++i)
            m.GetSlot(i)->_font.face = "Nowhere Sans";
        ui.boxes.clear();
        EXPECT_EQ(m.ReplaceMissingFonts(), count);
        ASSERT_EQ(ui.boxes.size(), 1u);
        const std::string& box = ui.boxes[0];
        size_t lines = 0;
        for (size_t p = box.find("'Nowhere Sans'"); p != std::string::npos; p = box.find("'Nowhere Sans'", p + 1))
            ++lines;
        EXPECT_EQ(lines, 15u) << count;
        EXPECT_EQ(box.find("   etc. ...\n") != std::string::npos, count == 16);
        EXPECT_EQ(m.GetSlot(0)->_font.face, "Arial");
    }
}
