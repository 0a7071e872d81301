// SoundPlayer.h: short WAV sounds played on a worker thread through ALSA's PCM interface.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

// The samples of a PCM WAV file and their format.
struct WavSound
{
    int channels = 0;
    int rate = 0;           // frames per second
    int bitsPerSample = 0;  // 8 (unsigned), 16, 24 or 32 (signed, little-endian)
    std::string samples;    // interleaved, as stored

    size_t FrameBytes() const { return static_cast<size_t>(channels) * (bitsPerSample / 8); }
    size_t Frames() const { return FrameBytes() == 0 ? 0 : samples.size() / FrameBytes(); }
};

// Reads a RIFF WAVE file of integer PCM samples. Nothing, with the reason in
// `error`, for anything else (another container, a compressed or float
// format, a chunk that runs past the end, no "fmt " or "data" chunk).
std::optional<WavSound> ParseWav(std::string_view bytes, std::string* error = nullptr);

// An open sound output of one format.
class PcmOutput
{
public:
    virtual ~PcmOutput() = default;
    // Plays `frames` frames; false when the output failed for good.
    virtual bool Write(const char* data, size_t frames) = 0;
    // Waits until what was written has sounded.
    virtual void Drain() = 0;
};

// Where outputs come from: the sound card, or a stand-in in tests.
class PcmDevice
{
public:
    virtual ~PcmDevice() = default;
    // An output for the sound's format; null with the reason in `error` when
    // there is no usable device.
    virtual std::unique_ptr<PcmOutput> Open(const WavSound& format, std::string* error) = 0;
};

// The user's default ALSA device ("default").
std::unique_ptr<PcmDevice> MakeAlsaDevice();

// Plays sound files one after the other on its own thread; Play returns at
// once. A file that cannot be played is reported once by its name; a missing
// device is reported once for the player's life, and sounds then stay silent
// (each later sound tries the device again, quietly). The report function is
// called on the worker thread.
class SoundPlayer
{
public:
    using Report = std::function<void(const std::string& line)>;
    SoundPlayer(std::unique_ptr<PcmDevice> device, Report report);
    // Sounds not yet begun are dropped; the one sounding stops at its next block.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void Play(const std::filesystem::path& wavFile);
    // Returns when every sound asked for so far has been played (for tests).
    void WaitUntilIdle();

private:
    void Run();
    void PlayOne(const std::filesystem::path& file);

    std::unique_ptr<PcmDevice> _device;
    Report _report;
    std::mutex _lock;
    std::condition_variable _changed;
    std::deque<std::filesystem::path> _queue;
    std::set<std::filesystem::path> _reportedFiles;  // worker thread only
    bool _busy = false;
    std::atomic<bool> _stopping{false};
    bool _reportedNoDevice = false;                  // worker thread only
    std::thread _worker;                             // last: starts after the members above
};
