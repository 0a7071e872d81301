// FontCharacterTableTest.cpp: a font with the added character table maps every
// character to the glyph it mapped to before, as Qt and FreeType read it.
#include "platform/gui/FontCharacterTable.h"

#include "platform/FontFiles.h"
#include "platform/gui/MusicFontRegistry.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QRawFont>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FontCharacterTableTest : public GuiApplicationTest
{
};

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path MusicFontFile()
{
    const fs::path folder = MusicFontFolder();
    return folder.empty() ? fs::path() : folder / kMusicFontFile;
}

// The glyph of every character up to `last` (the surrogates left out), as a
// font engine of Qt's looks them up.
std::vector<quint32> GlyphsOf(const std::string& font, char32_t last)
{
    const QRawFont raw(QByteArray(font.data(), static_cast<qsizetype>(font.size())), 20);
    if (!raw.isValid())
        return {};
    std::vector<char32_t> characters;
    for (char32_t c = 0; c <= last; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            characters.push_back(c);
    const QString text = QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size()));
    std::vector<quint32> glyphs(text.size());
    int count = static_cast<int>(glyphs.size());
    if (!raw.glyphIndexesForChars(text.constData(), static_cast<int>(text.size()), glyphs.data(), &count))
        return {};
    glyphs.resize(count);
    return glyphs;
}

} // namespace

// The music font (a format 12 table reaching above the basic plane) and text
// fonts (format 4 alone; format 4 and 12): the same glyph for every character.
TEST_F(FontCharacterTableTest, EveryCharacterKeepsItsGlyph)
{
    struct Case
    {
        std::string name;
        fs::path file;
    };
    std::vector<Case> cases{{"music font", MusicFontFile()}};
    for (const char* family : {"Liberation Serif", "DejaVu Sans"}) {
        const std::vector<InstalledFontFile> files = InstalledFontFilesOf(family);
        cases.push_back({family, files.empty() ? fs::path() : fs::path(files.front().file)});
    }
    int compared = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.file.empty())
            continue;
        const std::string font = ReadFile(test.file);
        const std::string direct = WithDirectCharacterTable(font);
        ASSERT_FALSE(direct.empty());
        EXPECT_GT(direct.size(), font.size());
        // Its glyphs and everything but the character map stay where they were.
        const size_t directory =
            12 + 16 * ((static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]));
        const size_t rest = font.size() - directory;
        EXPECT_EQ(direct.compare(directory, rest, font, directory, rest), 0);
        const std::vector<quint32> before = GlyphsOf(font, 0x1FFFF);
        const std::vector<quint32> after = GlyphsOf(direct, 0x1FFFF);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before, after);
        // A font that answers directly already is left alone.
        EXPECT_EQ(WithDirectCharacterTable(direct), "");
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "no font to compare";
}

TEST_F(FontCharacterTableTest, WhatIsNoFontIsLeftAlone)
{
    auto header = [](int tables) {
        std::string bytes("\x00\x01\x00\x00", 4);
        bytes += static_cast<char>(tables >> 8);
        bytes += static_cast<char>(tables & 0xFF);
        bytes += std::string(6, '\0');
        return bytes;
    };
    std::string cmapPastTheEnd = header(1) + "cmap" + std::string("\0\0\0\0\0\0\x10\0\0\0\x10\0", 12);
    std::string emptyMap = header(2) + "cmap" + std::string("\0\0\0\0\0\0\0\x2C\0\0\0\x04", 12) +
                           "maxp" + std::string("\0\0\0\0\0\0\0\x30\0\0\0\x06", 12) +
                           std::string("\0\0\0\0", 4) + std::string("\0\0\x50\0\0\x05", 6);
    const std::vector<std::pair<const char*, std::string>> cases{
        {"nothing", ""},
        {"text", "not a font"},
        {"a collection", std::string("ttcf\0\1\0\0\0\0\0\0", 12)},
        {"more tables than bytes", header(50)},
        {"a table past the end", cmapPastTheEnd},
        {"a map without tables", emptyMap},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WithDirectCharacterTable(bytes), "");
    }
}

// The table is written into a buffer that comes uninitialised (the one handed
// to Qt): whatever the buffer held before, the font comes out the same, and
// a buffer that cannot be had adds nothing.
TEST_F(FontCharacterTableTest, EveryByteOfTheBufferIsWritten)
{
    std::vector<std::pair<std::string, std::string>> fonts;
    std::vector<fs::path> files{MusicFontFile()};
    for (const char* family : {"Liberation Serif", "DejaVu Sans"}) {
        const std::vector<InstalledFontFile> installed = InstalledFontFilesOf(family);
        if (!installed.empty())
            files.push_back(installed.front().file);
    }
    for (const fs::path& file : files)
        if (!file.empty())
            fonts.emplace_back(file.string(), ReadFile(file));
    if (fonts.empty())
        GTEST_SKIP() << "no font to compare";
    // Font files come padded to four bytes; one that is not gets padding.
    fonts.emplace_back("one byte more", fonts.front().second + '\x7F');
    for (const auto& [name, font] : fonts) {
        SCOPED_TRACE(name);
        const std::string expected = WithDirectCharacterTable(font);
        ASSERT_FALSE(expected.empty());
        for (const char filler : {'\0', '\xAA', '\xFF'}) {
            SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(filler)));
            std::string buffer;
            ASSERT_TRUE(AddDirectCharacterTable(font, [&](size_t size) {
                buffer.assign(size, filler);
                return buffer.data();
            }));
            EXPECT_TRUE(buffer == expected);
        }
        EXPECT_FALSE(AddDirectCharacterTable(font, [](size_t) { return static_cast<char*>(nullptr); }));
    }
}
