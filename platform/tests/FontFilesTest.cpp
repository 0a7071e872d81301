// FontFilesTest.cpp: the files of an installed family through the font
// configuration, and that configuration read on a thread of its own.
#include "platform/FontFiles.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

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

std::vector<std::string> FileNames(const std::vector<InstalledFontFile>& files)
{
    std::vector<std::string> names;
    for (const InstalledFontFile& f : files)
        names.push_back(f.file);
    std::sort(names.begin(), names.end());
    return names;
}

// Frees the current configuration as Qt does when its application ends: the
// next use of fontconfig reads it again.
void ForgetConfiguration()
{
    FcConfigDestroy(FcConfigGetCurrent());
}

TEST(FontConfigurationLoad, LookupsAnswerAsWithoutALoadHoweverTheyMeetIt)
{
    const std::vector<std::string> expected = FileNames(InstalledFontFilesOf("Liberation Serif"));
    if (expected.empty())
        GTEST_SKIP() << "Liberation fonts are not installed";
    struct Case
    {
        const char* name;
        std::function<std::vector<std::string>()> run;
    };
    const Case cases[] = {
        {"a lookup while the load runs",
         [] {
             FontConfigurationLoad load;
             return FileNames(InstalledFontFilesOf("Liberation Serif"));
         }},
        {"a lookup after the load's end",
         [] {
             { FontConfigurationLoad load; }
             return FileNames(InstalledFontFilesOf("Liberation Serif"));
         }},
        {"four threads looking up while the load runs",
         [] {
             FontConfigurationLoad load;
             std::vector<std::vector<std::string>> found(4);
             std::vector<std::thread> threads;
             for (auto& f : found)
                 threads.emplace_back([&f] { f = FileNames(InstalledFontFilesOf("Liberation Serif")); });
             for (std::thread& t : threads)
                 t.join();
             for (const auto& f : found)
                 if (f != found.front())
                     return std::vector<std::string>{"the threads disagree"};
             return found.front();
         }},
        {"a second load made while the first runs",
         [] {
             auto first = std::make_unique<FontConfigurationLoad>();
             FontConfigurationLoad second;
             first.reset();
             return FileNames(InstalledFontFilesOf("Liberation Serif"));
         }},
        {"waiting with no load running",
         [] {
             AwaitFontConfiguration();
             return FileNames(InstalledFontFilesOf("Liberation Serif"));
         }},
    };
    for (const Case& c : cases) {
        ForgetConfiguration();
        EXPECT_EQ(c.run(), expected) << c.name;
    }
}

} // namespace
