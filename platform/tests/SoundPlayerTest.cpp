// SoundPlayerTest.cpp: WAV parsing, and the player's worker thread with a stand-in device.
#include "platform/SoundPlayer.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Le(uint32_t value, int size)
{
    std::string out;
    for (int i = 0; i < size; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string Chunk(const std::string& id, const std::string& body)
{
    std::string out = id + Le(static_cast<uint32_t>(body.size()), 4) + body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

std::string Format(int tag, int channels, int rate, int bits)
{
    const int block = channels * bits / 8;
    return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) +
           Le(bits, 2);
}

std::string Wav(const std::string& chunks)
{
    return "RIFF" + Le(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

std::string Pcm16Mono(const std::string& samples)
{
    return Wav(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", samples));
}

// A device that records what it is given, and can be told there is none.
class FakeDevice : public PcmDevice
{
public:
    struct Played
    {
        int channels;
        int rate;
        int bits;
        std::string samples;
        bool drained = false;
        std::thread::id thread;
    };

    class Output : public PcmOutput
    {
    public:
        Output(FakeDevice& device, size_t frameBytes) : _device(device), _frameBytes(frameBytes) {}
        bool Write(const char* data, size_t frames) override
        {
            _device.played.back().samples.append(data, frames * _frameBytes);
            _device.played.back().thread = std::this_thread::get_id();
            return true;
        }
        void Drain() override { _device.played.back().drained = true; }

    private:
        FakeDevice& _device;
        size_t _frameBytes;
    };

    std::unique_ptr<PcmOutput> Open(const WavSound& format, std::string* error) override
    {
        ++opens;
        if (missing) {
            *error = "no such device";
            return nullptr;
        }
        played.push_back({format.channels, format.rate, format.bitsPerSample, {}, false, {}});
        return std::make_unique<Output>(*this, format.FrameBytes());
    }

    bool missing = false;
    int opens = 0;
    std::vector<Played> played;  // written on the player's thread, read after WaitUntilIdle
};

} // namespace

TEST(ParseWav, ReadsIntegerPcmAndRefusesTheRest)
{
    std::string error;
    const auto mono = ParseWav(Pcm16Mono("\x01\x02\x03\x04"), &error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->rate, 8000);
    EXPECT_EQ(mono->bitsPerSample, 16);
    EXPECT_EQ(mono->samples, "\x01\x02\x03\x04");
    EXPECT_EQ(mono->Frames(), 2u);

    // Other chunks (odd-sized ones padded) are skipped; a half frame at the end is dropped.
    const auto stereo = ParseWav(Wav(Chunk("LIST", "abc") + Chunk("fmt ", Format(1, 2, 44100, 8)) +
                                     Chunk("data", "\x80\x81\x82")));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->samples, "\x80\x81");

    struct Case { const char* what; std::string bytes; const char* error; };
    const Case bad[] = {
        {"empty", "", "not a RIFF WAVE file"},
        {"other container", "RIFF\x04\0\0\0AVI ", "not a RIFF WAVE file"},
        {"float samples", Wav(Chunk("fmt ", Format(3, 1, 8000, 32)) + Chunk("data", "abcd")),
         "not integer PCM"},
        {"12-bit samples", Wav(Chunk("fmt ", Format(1, 1, 8000, 12)) + Chunk("data", "ab")),
         "unsupported channels, rate or sample size"},
        {"no channels", Wav(Chunk("fmt ", Format(1, 0, 8000, 16)) + Chunk("data", "ab")),
         "unsupported channels, rate or sample size"},
        {"short format", Wav(Chunk("fmt ", "abcd") + Chunk("data", "ab")),
         "the format chunk is too short"},
        {"data first", Wav(Chunk("data", "ab") + Chunk("fmt ", Format(1, 1, 8000, 16))),
         "the data chunk comes before the format chunk"},
        {"no data", Wav(Chunk("fmt ", Format(1, 1, 8000, 16))), "no data chunk"},
        {"cut off", Pcm16Mono("\x01\x02\x03\x04").substr(0, 46), "a chunk runs past the end of the file"},
        {"huge length", Wav(Chunk("fmt ", Format(1, 1, 8000, 16)) + "data\xFF\xFF\xFF\xFF" "ab"),
         "a chunk runs past the end of the file"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(ParseWav(c.bytes, &why));
        EXPECT_EQ(why, c.error);
    }
}

TEST(SoundPlayer, PlaysEachFileWholeOnItsOwnThread)
{
    TempFolder folder;
    const std::string samples(3 * 4096 * 2 + 6, '\x11');  // several blocks and a rest
    TempFolder::Write(folder / "Beep.wav", Pcm16Mono(samples));
    TempFolder::Write(folder / "Blip.wav", Wav(Chunk("fmt ", Format(1, 2, 22050, 8)) +
                                               Chunk("data", "\x80\x7F")));
    auto device = std::make_unique<FakeDevice>();
    FakeDevice& fake = *device;
    std::vector<std::string> reports;
    SoundPlayer player(std::move(device), [&](const std::string& line) { reports.push_back(line); });
    player.Play(folder / "Beep.wav");
    player.Play(folder / "Blip.wav");
    player.WaitUntilIdle();

    ASSERT_EQ(fake.played.size(), 2u);
    EXPECT_EQ(fake.played[0].samples, samples);
    EXPECT_TRUE(fake.played[0].drained);
    EXPECT_NE(fake.played[0].thread, std::this_thread::get_id());
    EXPECT_EQ(fake.played[1].channels, 2);
    EXPECT_EQ(fake.played[1].rate, 22050);
    EXPECT_EQ(fake.played[1].samples, "\x80\x7F");
    EXPECT_TRUE(reports.empty());
}

TEST(SoundPlayer, WithoutADeviceNothingPlaysAndThatIsSaidOnce)
{
    TempFolder folder;
    TempFolder::Write(folder / "Beep.wav", Pcm16Mono("\x01\x02"));
    TempFolder::Write(folder / "broken.wav", "RIFF");
    auto device = std::make_unique<FakeDevice>();
    FakeDevice& fake = *device;
    fake.missing = true;
    std::vector<std::string> reports;
    SoundPlayer player(std::move(device), [&](const std::string& line) { reports.push_back(line); });
    for (int i = 0; i < 3; ++i)
        player.Play(folder / "Beep.wav");
    player.Play(folder / "broken.wav");
    player.Play(folder / "broken.wav");
    player.Play(folder / "missing.wav");
    player.WaitUntilIdle();

    EXPECT_TRUE(fake.played.empty());
    EXPECT_EQ(fake.opens, 3);  // each sound tries again, quietly
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], "No sound device (no such device): sounds stay silent");
    EXPECT_EQ(reports[1], "Sound " + (folder / "broken.wav").string() +
                              " cannot be played: not a RIFF WAVE file");
    EXPECT_EQ(reports[2], "Sound " + (folder / "missing.wav").string() +
                              " cannot be played: No such file or directory");
}

TEST(SoundPlayer, EndingThePlayerDropsWhatHasNotBegun)
{
    TempFolder folder;
    TempFolder::Write(folder / "Beep.wav", Pcm16Mono("\x01\x02"));
    auto device = std::make_unique<FakeDevice>();
    {
        SoundPlayer player(std::move(device), {});
        for (int i = 0; i < 100; ++i)
            player.Play(folder / "Beep.wav");
    }  // must return without playing all hundred to the end
    SUCCEED();
}
