// SelfTestsMusic.cpp: the self-tests of note spelling, intervals, fretboards,
// geometry, note values, the fonts and styles of a new document and the
// reading of lyric texts.
#include "diagnostics/SelfTest.h"

#include "core/MusicTerms/AlterationTable.h"
#include "core/MusicTerms/Interval.h"
#include "core/MusicTerms/NoteValue.h"
#include "core/MusicTerms/Pitch.h"
#include "core/stream/CPoint.h"
#include "document/Doc.h"
#include "notation/LyricsList.h"
#include "notation/LyricsReader.h"
#include "notation/Fretboard.h"
#include "notation/Geometry.h"
#include "text/TeXStreamParser.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "voices/NoteSpelling.h"

#include <memory>
#include <string>
#include <vector>

SELFTEST(Intervalt1Test, "t1Test")
{
    const Interval i = Interval::GetNaturalFromChromaticStep(0);
    SELFTEST_CHECK(t, i == Interval(0,0,1));
    SELFTEST_CHECK(t, Interval::GetNaturalFromChromaticStep(12) == Interval(7,0,1));
    SELFTEST_CHECK(t, Interval::GetNaturalFromChromaticStep(-12) == Interval(7,0,-1));
    SELFTEST_CHECK(t, Interval::GetNaturalFromChromaticStep(11) == Interval(6,0,1));
    SELFTEST_CHECK(t, Interval::GetNaturalFromChromaticStep(13) == Interval(8,-1,1));
    SELFTEST_CHECK(t, Interval::GetNaturalFromChromaticStep(-1) == Interval(1,-1,-1));
    SELFTEST_CHECK(t, Interval::GetNaturalFromChromaticStep(1) == Interval(1,-1,1));
}

SELFTEST(FindNotet1Test, "t1Test")
{
    // Key 61 in C major, with no accidental in force, is spelled C sharp.
    AlterationTable s;
    const SpelledKey n = FindNote(61, s);
    const Pitch pitch(n.step, n.alteration);
    SELFTEST_CHECK_AS(t, pitch.Val() == 61, "n.GetPitch().Val() == 61");
    SELFTEST_CHECK_AS(t, pitch == Pitch(35,1), "n.GetPitch() == Pitch(35,1)");
}

SELFTEST(FretboardconstructionTest, "constructionTest")
{
    Fretboard f;
    f.Parse("012xoX C");
    SELFTEST_CHECK_AS(t, f._frets[0] == 30, "f.GetString(0) == 30");
    SELFTEST_CHECK_AS(t, f._frets[1] == 1, "f.GetString(1) == 1");
    SELFTEST_CHECK_AS(t, f._frets[2] == 2, "f.GetString(2) == 2");
    SELFTEST_CHECK_AS(t, f._frets[3] == 31, "f.GetString(3) == 31");
    SELFTEST_CHECK_AS(t, f._frets[4] == 30, "f.GetString(4) == 30");
    Fretboard f1, f2, f3;
    SELFTEST_CHECK(t, Fretboard::PARSE_OK == f1.Parse("xo222o A"));
    SELFTEST_CHECK(t, Fretboard::PARSE_OK == f2.Parse("xo222o :002340"));
    SELFTEST_CHECK(t, Fretboard::PARSE_OK == f3.Parse("133211 3 (116)"));
}

SELFTEST(DistanceFunctionTest, "FunctionTest")
{
    const int d = Distance(CPoint(0, 0), CPoint(100, 100));
    SELFTEST_CHECK(t, d == 141);
}

SELFTEST(BitfunctionsFunctionTest, "FunctionTest") {}

SELFTEST(Ticks2NoteValueFunctionTest, "FunctionTest")
{
    std::vector<NoteValue> v = Ticks2NoteValue(2880);
    SELFTEST_CHECK(t, v.size() == 1);
    if (v.size() == 1) {
        SELFTEST_CHECK(t, v[0]._nominalValue == NVHalf);
        SELFTEST_CHECK(t, v[0]._augmentation == 1);
    }
    v = Ticks2NoteValue(4800);
    SELFTEST_CHECK(t, v.size() == 2);
    if (v.size() == 2) {
        SELFTEST_CHECK(t, v[1]._nominalValue == NVWhole);
        SELFTEST_CHECK(t, v[0]._nominalValue == NVQuarter);
        SELFTEST_CHECK(t, v[0]._augmentation == 0);
        SELFTEST_CHECK(t, v[1]._augmentation == 0);
    }
    v = Ticks2NoteValue(3360);
    SELFTEST_CHECK(t, v.size() == 2);
    if (v.size() == 2) {
        SELFTEST_CHECK(t, v[1]._nominalValue == NVHalf);
        SELFTEST_CHECK(t, v[0]._nominalValue == NVQuarter);
        SELFTEST_CHECK(t, v[0]._augmentation == 1);
        SELFTEST_CHECK(t, v[1]._augmentation == 0);
    }
}

SELFTEST(TestCircleHitFunctionTest, "FunctionTest")
{
    // 0 outside, 1 inside, 2 within the tolerance of the ellipse's border.
    const int tolerance = 5;
    struct Row { int width, height, x, y, result; };
    const Row rows[] = {
        {100, 100, 0, 0, 0},      {100, 100, -10, 50, 0},   {100, 100, 0, 50, 2},     {100, 100, 50, 50, 1},
        {100, 100, 100, 50, 2},   {100, 100, 150, 50, 0},   {100, 100, 50, -10, 0},   {100, 100, 50, -6, 0},
        {100, 100, 50, -4, 2},    {100, 100, 50, 0, 2},     {100, 100, 50, 4, 2},     {100, 100, 50, 100, 2},
        {-100, 100, -110, 50, 0}, {-100, 100, -106, 50, 0}, {-100, 100, -104, 50, 2}, {-100, 100, -100, 50, 2},
        {-100, 100, -96, 50, 2},  {-100, 100, -94, 50, 1},  {-100, 100, 94, 50, 0},   {-100, 100, 0, 50, 2},
        {-100, 100, 106, 50, 0}};
    for (const Row& r : rows) {
        if (CircleHit(r.width, r.height, r.x, r.y, tolerance) != r.result) {
            const std::string text = "CircleHit(s, CPoint(" + std::to_string(r.x) + "," + std::to_string(r.y) +
                                     "), tolerance) == " + std::to_string(r.result);
            Check(t, false, text.c_str(), __FILE__, __LINE__);
        }
    }
}

SELFTEST(TemplateBitFuncFunctionTest, "FunctionTest") {}

SELFTEST(TextEnginet1Test, "t1Test")
{
    // A new document sets up its 37 text styles and enters the font of each
    // in the program's font list. The list is the program's, shared with the
    // documents already open, so the check looks each font up instead of
    // counting the list (a new program holds 25: the styles share fonts).
    auto doc = std::make_unique<Doc>();
    const TextStyleManager* styles = doc->_pTextStyles.get();
    SELFTEST_CHECK_EQUAL(t, 37, styles ? styles->SlotCount() : 0);
    int missing = 0;
    for (int n = 0; styles && n < styles->SlotCount(); ++n) {
        const TextStyleSlot& slot = *styles->GetSlot(n);
        const int id = slot._fontIDs.empty() ? -1 : slot._fontIDs.front();
        if (!TheTextFontManager().IsValidID(id) || !(TheTextFontManager().GetTextFont(id) == slot._font))
            ++missing;
    }
    SELFTEST_CHECK_EQUAL(t, 0, missing);
    doc->UpdateAllPieces();
}

SELFTEST(Lyr11Test, "1Test")
{
    struct Row { const char* text; int syllables; };
    const Row rows[] = {
        {"{}", 0},        {"''", 0},        {" \\End", 0},     {"\"\"", 0},      {"\" \"", 0},
        {"{a}", 1},       {"{a\\b}", 1},    {"{a b}", 2},      {"{a-b}", 2},     {"{a--b}", 3},
        {"{a===b}", 4},   {"{a___b}", 4},   {"{a_ _ _ b}", 4}, {"{a_ __ b }", 4}, {"{aa\\i aa}", 1},
        {"{ aa\\i \\b aa }", 1}, {"{a~b}", 1}, {"{a\\-b}", 1},  {"{a&b}", 1}};
    for (const Row& r : rows) {
        TeXStreamParser parser(r.text);
        LyricsList l;
        ReadLyrics(parser, l);
        const int count = l.CountSyllables();
        if (count != r.syllables) {
            const std::string text = "l->size()==" + std::to_string(r.syllables);
            Check(t, false, text.c_str(), __FILE__, __LINE__);
        }
        DeleteSyllables(l);
    }
}
