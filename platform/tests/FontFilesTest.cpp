// FontFilesTest.cpp: the files of an installed family through the font configuration.
#include "platform/FontFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(FontFiles, ListsTheFourStylesOfAFamily)
{
    const std::vector<InstalledFontFile> files = InstalledFontFilesOf("Liberation Serif");
    if (files.empty())
        GTEST_SKIP() << "Liberation fonts are not installed";
    int regular = 0, bold = 0, italic = 0, boldItalic = 0;
    for (const InstalledFontFile& f : files) {
        const bool isBold = f.weight >= 200;
        (isBold ? (f.italic ? boldItalic : bold) : (f.italic ? italic : regular))++;
        EXPECT_NE(f.file.find("LiberationSerif"), std::string::npos) << f.file;
        EXPECT_EQ(f.width, 100);
    }
    EXPECT_EQ(regular, 1);
    EXPECT_EQ(bold, 1);
    EXPECT_EQ(italic, 1);
    EXPECT_EQ(boldItalic, 1);
}

TEST(FontFiles, NameMustMatchApartFromLetterCase)
{
    if (InstalledFontFilesOf("Liberation Sans").empty())
        GTEST_SKIP() << "Liberation fonts are not installed";
    EXPECT_FALSE(InstalledFontFilesOf("LIBERATION SANS").empty());
    // The font configuration itself ignores blanks; a family name with other blanks is not the family.
    EXPECT_TRUE(InstalledFontFilesOf("LiberationSans").empty());
    EXPECT_TRUE(InstalledFontFilesOf("No Such Family 123").empty());
    EXPECT_TRUE(InstalledFontFilesOf("").empty());
}

} // namespace
