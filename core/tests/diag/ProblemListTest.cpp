// ProblemListTest.cpp: problem reports and the named sounds.
#include "core/diag/ProblemList.h"

#include "core/app/NamedSound.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "platform/SoundPlayer.h"
#include "platform/UiServices.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A fresh list registered for each test, sounds from an empty system folder.
class ProblemListTest : public ::testing::Test
{
protected:
    ProblemList _list;
    TempFolder _folder;
    std::vector<std::filesystem::path> _played;
    ScopedProblemList _listHook{&_list};
    ScopedSoundFolder _folderHook{_folder.Path()};
    ScopedSoundPlayer _playerHook{[this](const std::filesystem::path& file) { _played.push_back(file); }};
};

// A sound card stand-in: counts the frames it is given; "missing" has none.
class FakeDevice : public PcmDevice
{
public:
    struct Counts
    {
        int opens = 0;
        size_t frames = 0;
    };
    FakeDevice(Counts& counts, bool missing) : _counts(counts), _missing(missing) {}

    std::unique_ptr<PcmOutput> Open(const WavSound&, std::string* error) override
    {
        ++_counts.opens;
        if (_missing) {
            *error = "no card";
            return nullptr;
        }
        struct Output : PcmOutput
        {
            explicit Output(Counts& counts) : counts(counts) {}
            bool Write(const char*, size_t frames) override { counts.frames += frames; return true; }
            void Drain() override {}
            Counts& counts;
        };
        return std::make_unique<Output>(_counts);
    }

private:
    Counts& _counts;
    bool _missing;
};

// A WAV file of `frames` 16-bit mono frames.
std::string Wav(size_t frames)
{
    const auto le = [](uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const std::string data(frames * 2, '\x10');
    return "RIFF" + le(36 + static_cast<uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) +
           le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2) + "data" +
           le(static_cast<uint32_t>(data.size()), 4) + data;
}

} // namespace

TEST_F(ProblemListTest, ReportsAreFormattedAndKeptInOrder)
{
    EXPECT_TRUE(_list.Empty());
    EXPECT_EQ(_list.Newest(), "");
    ReportProblem("Bar %d: %s", 3, "no room");
    ReportProblem("Tool cannot act here");
    ReportProblem("Tool cannot act here");  // a repeated report is listed again
    EXPECT_EQ(_list.Messages(), (std::vector<std::string>{"Bar 3: no room", "Tool cannot act here",
                                                          "Tool cannot act here"}));
    EXPECT_EQ(_list.Count(), 3u);
    EXPECT_EQ(_list.Newest(), "Tool cannot act here");
    EXPECT_EQ(&TheProblemList(), &_list);
}

TEST_F(ProblemListTest, FormatsUpTo2048CharactersAreFormatted)
{
    // "%d" and 2046 letters: 2048 characters, formatted into 2047.
    const std::string fits = "%d" + std::string(2046, 'f');
    ReportProblem(fits.c_str(), 5);
    // One more: stored as it stands, with its "%" sign.
    const std::string tooLong = "%d" + std::string(2047, 'g');
    ReportProblem(tooLong.c_str(), 5);
    ASSERT_EQ(_list.Count(), 2u);
    EXPECT_EQ(_list.Messages()[0], "5" + std::string(2046, 'f'));
    EXPECT_EQ(_list.Messages()[1], tooLong);
}

TEST_F(ProblemListTest, LongResultsAreCut)
{
    ReportProblem("%s", std::string(3000, 'r').c_str());
    ASSERT_EQ(_list.Count(), 1u);
    EXPECT_EQ(_list.Newest(), std::string(2047, 'r'));
}

TEST_F(ProblemListTest, NullFormatAddsAnEmptyMessage)
{
    const char* none = nullptr;
    ReportProblem(none);
    EXPECT_EQ(_list.Messages(), std::vector<std::string>{""});
}

TEST_F(ProblemListTest, DebugReportsNeedTheExtendedFunctions)
{
    EXPECT_FALSE(DebugReportProblem("hidden %d", 1));
    EXPECT_TRUE(_list.Empty());
    ScopedDebugProblemReports on(true);
    DebugReportProblem("shown %d", 2);
    EXPECT_EQ(_list.Messages(), std::vector<std::string>{"shown 2"});
}

TEST_F(ProblemListTest, WithoutARegisteredListReportsGoToTheProgramWideList)
{
    SetProblemList(nullptr);
    ProblemList& programWide = TheProblemList();
    const std::size_t before = programWide.Count();
    ReportProblem("early problem");
    EXPECT_EQ(programWide.Count(), before + 1);
    EXPECT_EQ(programWide.Newest(), "early problem");
    EXPECT_TRUE(_list.Empty());
}

TEST_F(ProblemListTest, ReportsAreSilentWithoutASoundFile)
{
    EXPECT_FALSE(ReportProblem("quiet"));
    EXPECT_TRUE(_played.empty());
    EXPECT_EQ(_list.Count(), 1u);
}

TEST_F(ProblemListTest, ReportsPlayBeep)
{
    TempFolder::Write(_folder / "Beep.wav", "RIFF");
    EXPECT_TRUE(ReportProblem("loud"));
    EXPECT_EQ(_played, std::vector<std::filesystem::path>{_folder / "Beep.wav"});
}

TEST_F(ProblemListTest, SoundNamesTakeTheWavExtension)
{
    for (const char* file : {"st-thud.wav", "Blip.wav", "BeepPure.wav"})
        TempFolder::Write(_folder / file, "RIFF");
    EXPECT_TRUE(PlayNamedSound("st-thud"));
    EXPECT_TRUE(PlayNamedSound("Blip.wav"));
    EXPECT_TRUE(PlayNamedSound("BeepPure.mp3"));
    EXPECT_FALSE(PlayNamedSound("Beeppure.x"));  // names compare exactly
    EXPECT_FALSE(PlayNamedSound(""));
    EXPECT_FALSE(PlayNamedSound(nullptr));
    EXPECT_EQ(_played, (std::vector<std::filesystem::path>{
                           _folder / "st-thud.wav", _folder / "Blip.wav", _folder / "BeepPure.wav"}));
}

TEST_F(ProblemListTest, AMissingSoundFileIsRememberedForTheRun)
{
    EXPECT_FALSE(PlayNamedSound("Beep"));
    TempFolder::Write(_folder / "Beep.wav", "RIFF");
    EXPECT_FALSE(PlayNamedSound("Beep"));  // looked up once only
    SetSoundFolder(_folder.Path());        // a new system folder looks again
    EXPECT_TRUE(PlayNamedSound("Beep"));
}

TEST_F(ProblemListTest, TheDefaultPlayerPlaysTheWavFileThroughTheSoundDevice)
{
    FakeDevice::Counts counts;
    ScopedSoundDevice device([&] { return std::make_unique<FakeDevice>(counts, false); });
    SetSoundPlayer({});
    TempFolder::Write(_folder / "Beep.wav", Wav(3000));
    EXPECT_TRUE(ReportProblem("beep"));
    WaitForNamedSounds();
    EXPECT_EQ(counts.opens, 1);
    EXPECT_EQ(counts.frames, 3000u);
}

TEST_F(ProblemListTest, WithoutASoundDeviceNothingPlaysAndTheLogSaysSoOnce)
{
    FakeDevice::Counts counts;
    ScopedSoundDevice device([&] { return std::make_unique<FakeDevice>(counts, true); });
    ScopedLogFolder logFolder(_folder.Path());
    ScopedLocalTimeSource clock([] {
        std::tm when{};
        when.tm_year = 126;
        when.tm_mon = 2;
        when.tm_mday = 1;
        return when;
    });
    SetSoundPlayer({});
    TempFolder::Write(_folder / "Beep.wav", Wav(10));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(PlayNamedSound("Beep"));
    WaitForNamedSounds();
    EXPECT_EQ(counts.frames, 0u);
    EXPECT_EQ(TempFolder::Read(_folder / "Tavrin_2026-03-01.log"),
              "2026-03-01,00:00'00: No sound device (no card): sounds stay silent\n");
}
