// PieceMidiRenderTest.cpp: a piece exported as a MIDI file and rendered to sound by the
// software synthesiser with the General MIDI sound font; sox measures the result.
// Skipped where the synthesiser, sox or the sound font is not installed.
#include "document/tests/PieceOxelFixture.h"

#include "midi/piece/PieceMidiExport.h"
#include "platform/Process.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && fs::exists(fs::path(dir) / program))
            return true;
    return false;
}

}  // namespace

TEST(PieceMidiRender, TheExportedScoreSoundsForItsLength)
{
    const fs::path font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    if (!OnPath("fluidsynth") || !OnPath("sox") || !fs::exists(font))
        GTEST_SKIP() << "fluidsynth, sox or the General MIDI sound font is not installed";
    // Two bars of 4/4 at 120 quarters a minute: four seconds of music.
    PieceFromOxel g("Music\nSet tempo 120\nVoice\n Time{4/4} 4c d e f | 1g |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(g.P(), folder / "score.mid", 1, 960, &error)) << error;

    const fs::path wav = folder / "score.wav";
    const ProcessResult render = RunProcess(
        "fluidsynth", {"-n", "-i", "-q", "-r", "22050", "-F", wav.string(), font.string(), (folder / "score.mid").string()},
        std::chrono::seconds(60));
    ASSERT_EQ(render.exitCode, 0) << render.error;
    ASSERT_TRUE(fs::exists(wav));
    // sox writes the samples as text: one line per frame, its time and the channels' values.
    const fs::path dat = folder / "score.dat";
    const ProcessResult measure = RunProcess("sox", {wav.string(), "-c", "1", dat.string()}, std::chrono::seconds(60));
    ASSERT_EQ(measure.exitCode, 0) << measure.error;
    std::ifstream in(dat);
    std::string line;
    std::vector<std::pair<double, double>> samples;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';')
            continue;
        std::istringstream row(line);
        double time = 0, value = 0;
        if (!(row >> time >> value))
            continue;
        samples.emplace_back(time, std::fabs(value));
    }
    ASSERT_FALSE(samples.empty());
    double peak = 0;
    for (const auto& [time, value] : samples)
        peak = std::max(peak, value);
    // The synthesiser's default gain is low: a hundredth of full scale is clearly heard.
    EXPECT_GT(peak, 0.01) << "the rendered score is silent";
    // Every second of the four sounds; after the last note ends the synthesiser renders
    // only the quiet tail of its release and reverb.
    auto rms = [&](double from, double to) {
        double sum = 0;
        long n = 0;
        for (const auto& [time, value] : samples)
            if (time >= from && time < to) {
                sum += value * value;
                ++n;
            }
        return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    };
    const double tail = rms(4.5, 1e9);
    for (int second = 0; second < 4; ++second)
        EXPECT_GT(rms(second, second + 1), 5 * tail + 1e-4) << "second " << second;
    EXPECT_GE(samples.back().first, 4.0);
}
