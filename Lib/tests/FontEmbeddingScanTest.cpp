// FontEmbeddingScanTest.cpp: the shortened character lookups of a font
// embedding answer every lookup as FreeType itself does.
#include "Lib/FontEmbeddingScan.h"

#include "text/MusicFontManager.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr FT_ULong kPlane = 0x10000;

// The music font (a CFF face), a text face with a few thousand characters and
// one with several thousand in many blocks; those not installed are left out.
std::vector<std::filesystem::path> Faces()
{
    std::vector<std::filesystem::path> found;
    for (const std::filesystem::path& file :
         {MusicFontFile(), std::filesystem::path("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"),
          std::filesystem::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")})
        if (!file.empty() && std::filesystem::exists(file))
            found.push_back(file);
    return found;
}

class FreeTypeFaces
{
public:
    FreeTypeFaces() { FT_Init_FreeType(&_library); }
    ~FreeTypeFaces()
    {
        for (FT_Face face : _faces)
            FT_Done_Face(face);
        FT_Done_FreeType(_library);
    }
    FT_Face Open(const std::filesystem::path& file)
    {
        FT_Face face = nullptr;
        if (!_library || FT_New_Face(_library, file.c_str(), 0, &face) != 0)
            return nullptr;
        _faces.push_back(face);
        return face;
    }

private:
    FT_Library _library = nullptr;
    std::vector<FT_Face> _faces;
};

// Every character of the basic plane looked up outside a scan.
std::vector<FT_UInt> PlainLookups(FT_Face face)
{
    std::vector<FT_UInt> glyphs(kPlane);
    for (FT_ULong code = 0; code < kPlane; ++code)
        glyphs[code] = FT_Get_Char_Index(face, code);
    return glyphs;
}

} // namespace

// As the PDF writer asks: each face's whole plane in ascending order. Each
// answer is FreeType's, and nearly all come without asking FreeType.
TEST(FontEmbeddingScan, AscendingLookupsAnswerAsFreeTypeForEveryCharacterOfThePlane)
{
    const auto files = Faces();
    if (files.empty())
        GTEST_SKIP() << "no font file to read";
    FreeTypeFaces faces;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        FT_Face face = faces.Open(file);
        ASSERT_NE(face, nullptr);
        const std::vector<FT_UInt> expected = PlainLookups(face);
        size_t mapped = 0;
        for (FT_UInt glyph : expected)
            mapped += glyph != 0;
        ASSERT_GT(mapped, 200u);
        const auto before = FontEmbeddingScan::AnsweredAtOnce();
        int wrong = 0;
        {
            const FontEmbeddingScan scan;
            for (FT_ULong code = 0; code < kPlane; ++code)
                if (FT_Get_Char_Index(face, code) != expected[code] && ++wrong <= 5)
                    ADD_FAILURE() << "character " << code << ": " << FT_Get_Char_Index(face, code) << " instead of "
                                  << expected[code];
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GE(FontEmbeddingScan::AnsweredAtOnce() - before, kPlane - 2 * mapped);
    }
}

// Lookups in any other order inside a scan: two faces in turn, a step back to
// the space (as Qt asks for a face without a no-break space), a jump over
// mapped characters, the same character twice, descending runs, and each
// character map of a face chosen in turn, as Qt does for symbol faces.
TEST(FontEmbeddingScan, InterleavedAndOutOfOrderLookupsAnswerAsFreeType)
{
    const auto files = Faces();
    if (files.size() < 2)
        GTEST_SKIP() << "fewer than two font files to read";
    FreeTypeFaces faces;
    FT_Face first = faces.Open(files[0]);
    FT_Face second = faces.Open(files[1]);
    ASSERT_TRUE(first && second);
    const std::vector<FT_UInt> firstGlyphs = PlainLookups(first);
    const std::vector<FT_UInt> secondGlyphs = PlainLookups(second);
    std::vector<std::vector<FT_UInt>> byMap;
    for (int i = 0; i < second->num_charmaps; ++i) {
        ASSERT_EQ(FT_Set_Charmap(second, second->charmaps[i]), 0);
        byMap.push_back(PlainLookups(second));
    }
    ASSERT_EQ(FT_Select_Charmap(second, FT_ENCODING_UNICODE), 0);

    const FontEmbeddingScan scan;
    for (FT_ULong code = 0; code + 1 < kPlane; code += 7) {
        ASSERT_EQ(FT_Get_Char_Index(first, code), firstGlyphs[code]) << code;
        ASSERT_EQ(FT_Get_Char_Index(second, code), secondGlyphs[code]) << code;
        ASSERT_EQ(FT_Get_Char_Index(first, code + 1), firstGlyphs[code + 1]) << code;
        ASSERT_EQ(FT_Get_Char_Index(first, code + 1), firstGlyphs[code + 1]) << code;
        ASSERT_EQ(FT_Get_Char_Index(first, 0x20), firstGlyphs[0x20]);
    }
    for (FT_ULong code = kPlane; code-- > 0;)
        ASSERT_EQ(FT_Get_Char_Index(second, code), secondGlyphs[code]) << code;
    for (FT_ULong code = 0; code < kPlane; ++code) {
        const int map = static_cast<int>(code % byMap.size());
        ASSERT_EQ(FT_Set_Charmap(second, second->charmaps[map]), 0);
        ASSERT_EQ(FT_Get_Char_Index(second, code), byMap[map][code]) << "map " << map << ", character " << code;
    }
}
