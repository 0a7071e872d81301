// MusicSymbolTableTest.cpp: every row of the music-symbol table, column by column,
// against the catalogue written out independently here.
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Named { int id; const char* name; int glyph; int yMode; };

// Rows 0 to 69 and 112 to 173 by name, glyph and y mode (k); rows 70 to 111 are
// the nameless digit rows checked below.
const Named kNamed[] = {
    {0, ".", 155, 5}, {1, "_", 161, 5}, {2, ">", 162, 6}, {3, "^", 167, 3}, {4, "v", 168, 3},
    {5, "'", 163, 4}, {6, "\xB4", 165, 4}, {7, "^.", 169, 3}, {8, "v.", 170, 3}, {9, "n", 157, 3},
    {10, "V", 156, 3}, {11, "o", 158, 3}, {12, "O", 160, 3}, {13, "+", 159, 3}, {14, "o,", 292, 3},
    {15, "o+", 294, 3}, {16, "o+up", 295, 3}, {17, "/*", 259, 7}, {18, "\\*", 260, 7}, {19, "*/", 261, 7},
    {20, "*\\", 262, 7}, {21, "~/", 267, 7}, {22, "~\\", 268, 7}, {23, "/~", 269, 7}, {24, "\\~", 270, 7},
    {25, "-/", 263, 7}, {26, "-\\", 264, 7}, {27, "/-", 265, 7}, {28, "\\-", 266, 7}, {29, "~u", 298, 3},
    {30, "~n", 299, 3}, {31, "hurni", 300, 3}, {32, "holeopen", 291, 3}, {33, "holehalf", 290, 3},
    {34, "holeclosed", 289, 3}, {35, "t2", 191, 3}, {36, "t2v", 192, 3}, {37, "s", 202, 3}, {38, "sv", 203, 3},
    {39, "rs", 204, 3}, {40, "rsv", 205, 3}, {41, "t&", 200, 3}, {42, "tr", 201, 3}, {43, "t&~", 200, 3},
    {44, "tr~", 201, 3}, {45, "~~", 206, 3}, {46, "t3", 193, 3}, {47, "vt3", 194, 3}, {48, "dt3", 195, 3},
    {49, "ut3", 196, 3}, {50, "t3u", 197, 3}, {51, "t4v2", 198, 3}, {52, "t4v3", 199, 3}, {53, "fer", 177, 2},
    {54, "fdn", 178, 2}, {55, "lfer", 181, 2}, {56, "lfdn", 182, 2}, {57, "sfer", 179, 2}, {58, "sfdn", 180, 2},
    {59, "Ped", 126, 2}, {60, "P", 127, 2}, {61, "*", 128, 2}, {62, "cod", 185, 2}, {63, "seg", 186, 2},
    {64, "DC", 183, 2}, {65, "DS", 184, 2}, {66, "Foot^", 281, 2}, {67, "Footu", 282, 2}, {68, "Foot^u", 284, 2},
    {69, "Footu^", 285, 2},
    {112, "f", 133, 1}, {113, "ff", 134, 1}, {114, "fff", 135, 1}, {115, "ffff", 136, 1}, {116, "p", 138, 1},
    {117, "pp", 139, 1}, {118, "ppp", 140, 1}, {119, "pppp", 141, 1}, {120, "mf", 132, 1}, {121, "mp", 137, 1},
    {122, "fp", 146, 1}, {123, "sfp", 147, 1}, {124, "sfpp", 148, 1}, {125, "fz", 142, 1}, {126, "sf", 143, 1},
    {127, "sfz", 144, 1}, {128, "sffz", 145, 1}, {129, "ffz", 142, 1}, {130, "rfz", 150, 1}, {131, "rffz", 151, 1},
    {132, ",", 222, 1}, {133, "|", 224, 1}, {134, "/", 223, 1}, {135, "//", 225, 1}, {136, "..", 286, 3},
    {137, "...", 287, 3}, {138, "....", 288, 3}, {139, "FIp", 250, 0}, {140, "FIi", 251, 0}, {141, "FIm", 252, 0},
    {142, "FIa", 253, 0}, {143, "FIe", 254, 0}, {144, "FId", 255, 0}, {145, "FIz", 256, 0}, {146, "FIr", 257, 0},
    {147, "FIk", 258, 0}, {148, "AccReg100", 232, 1}, {149, "AccReg001", 231, 1}, {150, "AccReg101", 233, 1},
    {151, "AccReg010", 234, 1}, {152, "AccReg110", 236, 1}, {153, "AccReg011", 235, 1}, {154, "AccReg111", 237, 1},
    {155, "AccReg020", 238, 1}, {156, "AccReg120", 240, 1}, {157, "AccReg021", 239, 1}, {158, "AccReg121", 241, 1},
    {159, "AccReg030", 242, 1}, {160, "AccReg130", 244, 1}, {161, "AccReg031", 243, 1}, {162, "AccReg131", 245, 1},
    {163, "AccReg00", 226, 1}, {164, "AccReg10", 228, 1}, {165, "AccReg01", 227, 1}, {166, "AccReg11", 229, 1},
    {167, "sym", 0, 0}, {168, "***", 0, 3}, {169, "***", 0, 3}, {170, "***", 0, 2}, {171, "***", 0, 2},
    {172, "***", 0, 2}, {173, "***", 0, 2},
};

// A column given as ranges "first-last: value"; rows in no range take `rest`.
struct Range { int first, last, value; };

int ValueOf(const std::vector<Range>& ranges, int id, int rest)
{
    for (const Range& r : ranges)
        if (id >= r.first && id <= r.last)
            return r.value;
    return rest;
}

const std::vector<Range> kAlign = {{0, 16, 4},    {17, 28, 3},   {29, 69, 4},   {70, 128, 3},  {129, 129, 4},
                                   {130, 131, 3}, {132, 135, 1}, {136, 138, 4}, {139, 167, 3}, {168, 169, 4},
                                   {170, 173, 3}};
const std::vector<Range> kXMode = {{0, 16, 1},    {17, 18, 4},   {19, 20, 5},   {21, 22, 4},   {23, 24, 5},
                                   {25, 26, 4},   {27, 28, 5},   {29, 42, 1},   {43, 45, 2},   {46, 58, 1},
                                   {59, 61, 2},   {62, 65, 0},   {66, 69, 2},   {70, 111, 0},  {112, 131, 2},
                                   {132, 135, 3}, {136, 138, 1}, {139, 147, 0}, {148, 166, 2}, {167, 167, 0},
                                   {168, 169, 1}, {170, 173, 2}};
const std::vector<Range> kXValue = {{132, 135, 700}};
const std::vector<Range> kBarAnchor = {{62, 65, 1}, {70, 79, 1}, {129, 129, 1}, {148, 167, 1}, {172, 172, 1}};
const std::vector<Range> kFlip = {{3, 8, 1}};
const std::vector<Range> kYOffset = {{53, 53, -50},  {54, 54, 50},    {55, 55, -50},  {56, 56, 50},
                                     {57, 57, -50},  {58, 58, 50},    {59, 61, 400},  {62, 65, -200},
                                     {66, 69, 250},  {112, 131, 350}, {132, 135, -1}, {148, 166, -200}};
const std::vector<Range> kMinDistance = {{0, 1, 30},    {2, 2, 50},     {3, 3, 30},     {4, 16, 50},
                                         {29, 34, 50},  {35, 52, 100},  {53, 58, 50},   {59, 69, 100},
                                         {112, 131, 100}, {136, 138, 50}, {168, 168, 500}};
const std::vector<Range> kCategory = {{0, 34, 2}, {35, 52, 1}, {90, 99, 4}, {112, 131, 3}, {139, 147, 4}};

}  // namespace

TEST(MusicSymbolTable, NamesGlyphsAndYModes)
{
    std::vector<bool> seen(kMusicSymbolCount, false);
    for (const Named& n : kNamed) {
        SCOPED_TRACE(n.id);
        const MusicSymbolInfo& row = GetMusicSymbolInfo(n.id);
        EXPECT_EQ(row.id, n.id);
        EXPECT_EQ(row.name, n.name);
        EXPECT_EQ(row.glyph, n.glyph);
        EXPECT_EQ(row.yMode, n.yMode);
        seen[static_cast<size_t>(n.id)] = true;
    }
    // The digit families: bar digits, tuplet digits, finger numbers, string numbers,
    // and the two rows after them; no names, y mode 0.
    struct Family { int firstId, count, firstGlyph; };
    for (const Family& f : {Family{70, 10, 79}, Family{80, 10, 93}, Family{90, 10, 104}, Family{100, 10, 116},
                            Family{110, 2, 114}}) {
        for (int i = 0; i < f.count; ++i) {
            const int id = f.firstId + i;
            SCOPED_TRACE(id);
            const MusicSymbolInfo& row = GetMusicSymbolInfo(id);
            EXPECT_EQ(row.id, id);
            EXPECT_EQ(row.name, "");
            EXPECT_EQ(row.glyph, f.firstGlyph + i);
            EXPECT_EQ(row.yMode, 0);
            seen[static_cast<size_t>(id)] = true;
        }
    }
    for (int id = 0; id < kMusicSymbolCount; ++id)
        EXPECT_TRUE(seen[static_cast<size_t>(id)]) << id;
}

TEST(MusicSymbolTable, PlacementColumnsByRowRanges)
{
    for (int id = 0; id < kMusicSymbolCount; ++id) {
        SCOPED_TRACE(id);
        const MusicSymbolInfo& row = GetMusicSymbolInfo(id);
        EXPECT_EQ(row.align, ValueOf(kAlign, id, -1));
        EXPECT_EQ(row.xMode, ValueOf(kXMode, id, -1));
        EXPECT_EQ(row.xValue, ValueOf(kXValue, id, 0));
        EXPECT_EQ(row.barAnchor, ValueOf(kBarAnchor, id, 0));
        EXPECT_EQ(row.flip, ValueOf(kFlip, id, 0));
        EXPECT_EQ(row.yOffset, ValueOf(kYOffset, id, 0));
        EXPECT_EQ(row.minDistance, ValueOf(kMinDistance, id, 0));
        EXPECT_EQ(row.category, ValueOf(kCategory, id, 0));
    }
}

TEST(MusicSymbolTable, EveryNameFindsItsFirstRow)
{
    for (int id = 0; id < kMusicSymbolCount; ++id) {
        const std::string& name = GetMusicSymbolInfo(id).name;
        if (name.empty())
            continue;
        SCOPED_TRACE(id);
        const int found = MusicSymbol::FindByName(name);
        // "***" names the six rows of the other symbol classes: the first of them answers.
        EXPECT_EQ(found, name == "***" ? 168 : id);
        EXPECT_EQ(MusicSymbol(name).GetId(), found);
    }
    // Names are compared exactly.
    EXPECT_EQ(MusicSymbol::FindByName("FER"), -1);
    EXPECT_EQ(MusicSymbol::FindByName("fer "), -1);
}

TEST(MusicSymbolTable, GlyphCodesChooseTheirRows)
{
    struct Case { int code; int id; int glyph; };
    const Case cases[] = {
        {164, 5, 163},   // the three codes checked first
        {166, 6, 165},
        {168, 3, 167},
        {163, 5, 163},
        {155, 0, 155},
        {200, 41, 200},  // first of the two rows drawing 200
        {142, 125, 142},
        {79, 70, 79},
        {300, 31, 300},  // the row of "hurni"
        {56, 167, 56},   // a clef: no row, the free glyph row keeps the code
        {309, 167, 309},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MusicSymbol s(12, 1);
        s.SetByCharCode(c.code);
        EXPECT_EQ(s.GetId(), c.id);
        EXPECT_EQ(s.GetCode(), c.id == kFreeGlyphSymbol ? c.code : 0);
        EXPECT_EQ(s.GetGlyph(), c.glyph);
    }
    // The second glyph of the rows with a flipped form.
    for (int id = 0; id < kMusicSymbolCount; ++id) {
        if (id == kFreeGlyphSymbol)
            continue;
        SCOPED_TRACE(id);
        const MusicSymbolInfo& row = GetMusicSymbolInfo(id);
        EXPECT_EQ(MusicSymbol(id, 1).GetGlyph(), row.glyph + (row.flip ? 1 : 0));
        EXPECT_EQ(MusicSymbol(id, 0).GetGlyph(), row.glyph);
    }
}

TEST(MusicSymbolTable, KeysOfEveryDigitFamily)
{
    struct Case { int id; int key; int result; };
    const Case cases[] = {
        {70, '7', 77},    {75, '0', 70},    {80, '9', 89},    {93, '1', 91},   {100, '5', 105},
        {75, 220, 75},    // bar digits keep their digit
        {85, 220, 80},    {99, 220, 90},    {109, 220, 100},
        {53, '3', 53},    {53, 220, 53},    // no digit family
        {139, 'A', 142},  {140, 'D', 144},  {141, 'E', 143}, {142, 'I', 140}, {143, 'K', 147},
        {144, 'M', 141},  {145, 'P', 139},  {146, 'R', 146}, {147, 'Z', 145},
        {139, 'X', 139},  {112, 'P', 112},  // letters only for the finger letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " key " + std::to_string(c.key));
        MusicSymbol s(c.id);
        s.OnKey(c.key);
        EXPECT_EQ(s.GetId(), c.result);
    }
}
