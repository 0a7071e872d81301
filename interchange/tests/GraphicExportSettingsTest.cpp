// GraphicExportSettingsTest.cpp: the picture-format table and the settings file, read back.
#include "interchange/export/GraphicExportSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path GraphicSettingsScratch(const char* name)
{
    const fs::path folder = fs::temp_directory_path() / ("tavrin-grafexport-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder / name;
}

void WriteGraphicSettingsFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(GraphicFormats, NamesAndExtensionsFindTheirIndex)
{
    const struct { const char* name; int index; } cases[] = {
        {".jpeg", 2}, {"Jpg", 2}, {"tif", 4}, {"TIFF", -1}, {"gif", 0}, {".BMP", 1}, {"png", 3}, {"", -1}, {"..png", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetGraphicFormatIndex(c.name), c.index) << c.name;
    EXPECT_STREQ(GraphicFormatName(4), "TIF");
    EXPECT_STREQ(GraphicFormatName(5), "");
    EXPECT_STREQ(GraphicFormatName(-1), "");
}

TEST(GraphicExportSettingsFile, WritesTheExactTextAndReadsItBack)
{
    GraphicExportSettings settings;
    settings.format = 4;
    settings.dpi = 300;
    settings.resample = 50;
    settings.color = true;
    EXPECT_EQ(settings.LuaText(), "-- Einstellungen f\xFCr den Grafik-Export\n"
                                  "grafexport = {\n"
                                  "  format   =\"TIF\",\n"
                                  "  dpi      =300,\n"
                                  "  resample =50,\n"
                                  "  color    =1,\n"
                                  "  grayscale=0,\n"
                                  "}\n");
    const fs::path path = GraphicSettingsScratch("round.lua");
    ASSERT_TRUE(settings.Write(path.string()));
    GraphicExportSettings back;
    ASSERT_TRUE(back.Load(path.string()));
    EXPECT_EQ(back.format, 4);
    EXPECT_EQ(back.dpi, 300);
    EXPECT_EQ(back.resample, 50);
    EXPECT_TRUE(back.color);
    EXPECT_FALSE(back.grayscale);
    EXPECT_DOUBLE_EQ(back.GetResampleFactor(), 0.5);
}

TEST(GraphicExportSettingsFile, MissingValuesAndUnknownFormatsAreHandled)
{
    const fs::path path = GraphicSettingsScratch("partial.lua");
    // No dpi, a resample of 0 and an unknown format: the sizes keep their
    // values (a 0 would divide the page size), the format becomes unknown.
    WriteGraphicSettingsFile(path, "grafexport = { format = \"XYZ\", resample = 0, color = 0 }\n");
    GraphicExportSettings settings;
    settings.dpi = 150;
    ASSERT_TRUE(settings.Load(path.string()));
    EXPECT_EQ(settings.format, -1);
    EXPECT_EQ(settings.dpi, 150);
    EXPECT_EQ(settings.resample, 100);
    EXPECT_DOUBLE_EQ(settings.GetResampleFactor(), 1.0);

    // A settings file can set values only: it has no library to call.
    WriteGraphicSettingsFile(path, "os.remove('x') grafexport = { dpi = 72 }\n");
    GraphicExportSettings untouched;
    EXPECT_FALSE(untouched.Load(path.string()));
    EXPECT_EQ(untouched.dpi, 96);

    GraphicExportSettings missing;
    EXPECT_TRUE(missing.Load((path.parent_path() / "none.lua").string()));
    EXPECT_EQ(missing.format, 0);
}

TEST(GraphicExportSettingsFile, PagePathsHaveThreeDigitNumbers)
{
    GraphicExportSettings settings;
    settings.folder = "/tmp/pics/";
    settings.namePattern = "score #.gif";
    EXPECT_EQ(PageImagePath(settings, 7), "/tmp/pics/score 007.gif");
    EXPECT_EQ(PageImagePath(settings, 1234), "/tmp/pics/score 1234.gif");
}
