// MusicSymbolDrawTest.cpp: what a music symbol shows beyond its glyph: the
// position it was moved to, red on screen when moved, the hair-cross of a
// selected symbol, and the debug marks.
#include "notation/MusicString.h"
#include "notation/MusicSymbol.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Metrics caches go to a folder of the test's own; the settings the drawing
// reads are put back afterwards.
class MusicSymbolDrawTest : public ::testing::Test
{
protected:
    MusicSymbolDrawTest()
    {
        const char* old = std::getenv("XDG_CACHE_HOME");
        _oldCache = old ? old : "";
        ::setenv("XDG_CACHE_HOME", _cache.Path().c_str(), 1);
        dc.SetScaleFromDevice(1.0f);
    }
    ~MusicSymbolDrawTest() override
    {
        ::setenv("XDG_CACHE_HOME", _oldCache.c_str(), 1);
        AppSettings::_drawMovedRed = _movedRed;
        AppSettings::_displayAsPrinted = _printed;
        AppSettings::_showHairCross = _hairCross;
        DebugSwitches::_symbolframe = _frame;
        DebugSwitches::_symbolanchor = _anchor;
    }

    // The glyph lines of the recording ("glyph ..." with the colour when not black).
    static std::string TextLines(const std::string& recorded)
    {
        std::string out;
        size_t at = 0;
        while ((at = recorded.find("glyph ", at)) != std::string::npos) {
            const size_t end = recorded.find('\n', at);
            out += recorded.substr(at, end - at) + "\n";
            at = end;
        }
        return out;
    }

    RecordingDC dc;
    TempFolder _cache;
    std::string _oldCache;
    bool _movedRed = AppSettings::_drawMovedRed;
    bool _printed = AppSettings::_displayAsPrinted;
    bool _hairCross = AppSettings::_showHairCross;
    int _frame = DebugSwitches::_symbolframe;
    int _anchor = DebugSwitches::_symbolanchor;
};

}  // namespace

TEST_F(MusicSymbolDrawTest, MovedSelectedAndFramedSymbols)
{
    AppSettings::_drawMovedRed = true;
    AppSettings::_displayAsPrinted = false;
    AppSettings::_showHairCross = true;

    MusicSymbol marcato(3);   // y mode 3
    marcato.SetAnchor(CPoint(0, -300));
    marcato.SetPosition(CPoint(150, -400));
    dc.Note("marcato moved from its place: red, at the reference point plus its position");
    marcato.Draw(dc, CPoint(1000, 2000), nullptr);

    MusicSymbol staccato(0);   // y mode 5
    staccato.SetAnchor(CPoint(0, 200));
    staccato.SetPosition(CPoint(0, 200));
    staccato.Select();
    dc.Note("staccato in its place, selected: the hair-cross and the anchor line");
    staccato.Draw(dc, CPoint(3000, 2000), nullptr);

    MusicSymbol forte(MusicSymbol::FindByName("f"));   // y mode 1: never red
    forte.SetAnchor(CPoint(0, 500));
    forte.SetPosition(CPoint(100, 600));
    DebugSwitches::_symbolframe = 1;
    forte.Measure(nullptr);
    dc.Note("forte moved (dynamics are not marked red), with the corner marks of its box");
    forte.Draw(dc, CPoint(5000, 2000), nullptr);
    DebugSwitches::_symbolframe = 0;

    MusicString string;
    string.SetPosition(CPoint(-200, 100));
    dc.Note("glyph string at the reference point plus its position");
    string.Draw(dc, CPoint(7000, 2000), nullptr);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/music-symbol-marks-ref.draw");
}

TEST_F(MusicSymbolDrawTest, RedOnlyOnScreenForMovedSymbolsThatFollowTheNotes)
{
    MusicSymbol marcato(3);
    marcato.SetAnchor(CPoint(0, -300));
    marcato.SetPosition(CPoint(0, -500));
    struct Case
    {
        const char* what;
        bool movedRed, printing, asPrinted, inPlace;
        bool red;
    } cases[] = {
        {"moved on screen", true, false, false, false, true},
        {"setting off", false, false, false, false, false},
        {"printing", true, true, false, false, false},
        {"shown as printed", true, false, true, false, false},
        {"in its place", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings::_drawMovedRed = c.movedRed;
        AppSettings::_displayAsPrinted = c.asPrinted;
        RecordingDC one;
        one.SetScaleFromDevice(1.0f);
        one._printing = c.printing;
        marcato.SetPosition(c.inPlace ? CPoint(0, -300) : CPoint(0, -500));
        marcato.Draw(one, CPoint(1000, 2000), nullptr);
        const std::string text = TextLines(one.Text());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("color=#FF6450") != std::string::npos, c.red) << text;
    }
    // The colour is put back: a symbol drawn after it is black.
    AppSettings::_drawMovedRed = true;
    AppSettings::_displayAsPrinted = false;
    RecordingDC two;
    two.SetScaleFromDevice(1.0f);
    marcato.Draw(two, CPoint(1000, 2000), nullptr);
    MusicSymbol(9).Draw(two, CPoint(1000, 2000), nullptr);
    const std::string text = TextLines(two.Text());
    EXPECT_EQ(text.find("color=#FF6450"), text.rfind("color=#FF6450")) << text;
}

TEST_F(MusicSymbolDrawTest, HairCrossOnlyForSelectedSymbolsWithTheSetting)
{
    MusicSymbol fermata(53);
    for (bool selected : {false, true})
        for (bool setting : {false, true}) {
            AppSettings::_showHairCross = setting;
            if (selected)
                fermata.Select();
            RecordingDC one;
            one.SetScaleFromDevice(1.0f);
            fermata.Draw(one, CPoint(1000, 2000), nullptr);
            const bool cross = one.Text().find("line 0,2000 1800,2000") != std::string::npos &&
                               one.Text().find("line 1000,0 1000,2800") != std::string::npos;
            EXPECT_EQ(cross, selected && setting) << one.Text();
        }
}
