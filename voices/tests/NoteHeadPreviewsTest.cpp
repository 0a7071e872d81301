// NoteHeadPreviewsTest.cpp: the note-head previews drawn into recording
// devices: a white ground, the half and the black head of each family
// centred on their ink boxes in the music font at size 30; nothing without a
// memory-device factory; unknown families and failed bitmaps leave gaps.
#include "voices/NoteHeadPreviews.h"

#include "core/MusicTerms/NoteValue.h"
#include "layout/xdc/MemoryDevices.h"
#include "layout/xdc/RecordingDC.h"
#include "text/MusicFontManager.h"
#include "voices/NoteHeadTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<XDC> MakeRecording(int, int)
{
    return std::make_unique<RecordingDC>();
}

const RecordingDC& Recorded(const std::unique_ptr<XDC>& dc)
{
    return dynamic_cast<const RecordingDC&>(*dc);
}

// The recorded line of symbol `glyph` centred on (centreX, 6) by its box.
std::string CentredGlyphLine(MusicFontManager& fonts, int index, int glyph, int centreX)
{
    const MusicFontEntry& entry = fonts.GetEntry(index);
    const GlyphBox& box = entry.displayMetrics->_boxes[static_cast<size_t>(glyph)];
    EXPECT_FALSE(box.IsEmpty()) << "symbol " << glyph;
    const int x = centreX - (box.left + box.right + 1) / 2;
    const int y = 6 - (box.top + box.bottom + 1) / 2;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(fonts.GetCode(glyph)));
    return std::string("glyph ") + code + " at " + std::to_string(x) + "," + std::to_string(y)
           + " size=" + std::to_string(-entry.displayHeight) + " align=baseline\n";
}

} // namespace

TEST(NoteHeadPreviews, HalfAndBlackHeadOfEachFamilyCentred)
{
    if (MusicFontFile().empty())
        GTEST_SKIP() << "no music font";
    struct Case
    {
        int family;
        int half;   // symbol numbers of the family's half and black heads
        int black;
    };
    const std::vector<Case> cases = {
        {0, 6, 7},       // NORMAL
        {1, 15, 16},     // SLASH
        {2, 12, 13},     // DIAMOND
        {3, 9, 8},       // CROSS
        {6, 20, 19},     // SQUARE
        {10, 304, 304},  // PLUS: one glyph for both
    };
    std::vector<int> families;
    for (const Case& c : cases)
        families.push_back(c.family);

    MusicFontManager fonts("Tavrin");
    ScopedMemoryDeviceFactory devices(&MakeRecording);
    NoteHeadPreviewList list;
    ASSERT_TRUE(MakeNoteHeadPreviews(list, families, fonts));
    ASSERT_EQ(list.size(), cases.size());

    const int index = fonts.GetFontIndex(30, 1.0f);
    EXPECT_EQ(fonts.GetEntry(index).size, 30);
    EXPECT_EQ(fonts.GetScale(), 1.0f);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("family " + std::to_string(c.family));
        EXPECT_EQ(TheNoteHeadTable().GetGlyph(c.family, NVHalf), c.half);
        EXPECT_EQ(TheNoteHeadTable().GetGlyph(c.family, NVQuarter), c.black);
        ASSERT_NE(list[i], nullptr);
        const std::string expected = "fill 0,0 30,12 color=#FFFFFF\n" + CentredGlyphLine(fonts, index, c.half, 7)
                                     + CentredGlyphLine(fonts, index, c.black, 22);
        EXPECT_EQ(Recorded(list[i]).Text(), expected);
    }
    // The common heads are the font's own half and black note heads.
    EXPECT_EQ(fonts.GetCode(6), U'\uE0A3');
    EXPECT_EQ(fonts.GetCode(7), U'\uE0A4');
}

TEST(NoteHeadPreviews, ScreenScaleKeptAndFontsLetGo)
{
    if (MusicFontFile().empty())
        GTEST_SKIP() << "no music font";
    MusicFontManager fonts("Tavrin");
    fonts.GetFontIndex(700, 1.0f);
    fonts.SetScale(0.5f);
    ScopedMemoryDeviceFactory devices(&MakeRecording);
    NoteHeadPreviewList list;
    ASSERT_TRUE(MakeNoteHeadPreviews(list, {0}, fonts));
    EXPECT_FLOAT_EQ(fonts.GetScale(), 0.5f);
    // The kept device no longer holds the manager's font: a later glyph is
    // drawn in the device's own (text) font.
    ASSERT_NE(list[0], nullptr);
    list[0]->DrawGlyph(1, 1, U'\uE0A4');
    const std::string& text = Recorded(list[0]).Text();
    const size_t at = text.rfind("glyph U+E0A4 at 1,1 ");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string last = text.substr(at);
    EXPECT_NE(last.find(" font="), std::string::npos) << last;
}

TEST(NoteHeadPreviews, NothingWithoutAFactory)
{
    MusicFontManager fonts("Tavrin");
    NoteHeadPreviewList list;
    list.push_back(std::make_unique<RecordingDC>());
    EXPECT_FALSE(MakeNoteHeadPreviews(list, {0, 1, 2}, fonts));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NE(list[0], nullptr);
    EXPECT_TRUE(Recorded(list[0]).Text().empty());
}

TEST(NoteHeadPreviews, UnknownFamiliesAndFailedBitmapsLeaveGaps)
{
    MusicFontManager fonts("Tavrin");
    {
        ScopedMemoryDeviceFactory devices(&MakeRecording);
        NoteHeadPreviewList list;
        list.push_back(std::make_unique<RecordingDC>());  // replaced by the new preview
        list.push_back(std::make_unique<RecordingDC>());  // an unknown family: emptied
        list.push_back(std::make_unique<RecordingDC>());  // beyond the families: kept
        EXPECT_FALSE(MakeNoteHeadPreviews(list, {3, NoteHeadTable::kFamilyCount}, fonts));
        ASSERT_EQ(list.size(), 3u);
        ASSERT_NE(list[0], nullptr);
        EXPECT_EQ(Recorded(list[0]).Text().rfind("fill 0,0 30,12 color=#FFFFFF\n", 0), 0u);
        EXPECT_EQ(list[1], nullptr);
        EXPECT_NE(list[2], nullptr);

        NoteHeadPreviewList negative;
        EXPECT_FALSE(MakeNoteHeadPreviews(negative, {-1, 0}, fonts));
        ASSERT_EQ(negative.size(), 2u);
        EXPECT_EQ(negative[0], nullptr);
        EXPECT_NE(negative[1], nullptr);
    }
    std::vector<std::pair<int, int>> asked;
    ScopedMemoryDeviceFactory failing([&](int width, int height) {
        asked.emplace_back(width, height);
        return std::unique_ptr<XDC>();
    });
    NoteHeadPreviewList list;
    EXPECT_FALSE(MakeNoteHeadPreviews(list, {0, 1}, fonts));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(list[1], nullptr);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{30, 12}, {30, 12}}));
}
