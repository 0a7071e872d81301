// SoftSynthTest.cpp: the software synthesiser sounds a note sent to it and is silent
// without one; a missing sound font is said, not a crash. Skipped without the sound font.
#include "platform/SoftSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

int SoftSynthPeak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

}  // namespace

TEST(SoftSynth, ANoteSoundsAndStopsWhenAllNotesEnd)
{
    const std::string font = SoftSynth::DefaultSoundFont();
    if (font.empty())
        GTEST_SKIP() << "no General MIDI sound font installed";
    SoftSynth synth(font, false, 22050);
    ASSERT_TRUE(synth.IsReady()) << synth.Silence();
    EXPECT_LT(SoftSynthPeak(synth.Render(2205)), 10) << "silent before any note";
    synth.SendShort(0x90 | (60 << 8) | (100 << 16));
    EXPECT_GT(SoftSynthPeak(synth.Render(4410)), 300);
    synth.AllNotesOff();
    synth.Render(22050 * 2);   // the release fades
    EXPECT_LT(SoftSynthPeak(synth.Render(2205)), 30);
}

TEST(SoftSynth, AMissingSoundFontIsSaidOnce)
{
    SoftSynth synth("/nonexistent/none.sf2", false);
    EXPECT_FALSE(synth.IsReady());
    EXPECT_NE(synth.Silence().find("could not be read: nothing can be heard."), std::string::npos) << synth.Silence();
    synth.SendShort(0x90 | (60 << 8) | (100 << 16));   // taken without sound, no crash
    EXPECT_LT(SoftSynthPeak(synth.Render(100)), 4);   // dither at most
}
