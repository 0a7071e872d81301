// SoundPlayer.cpp: WAV parsing, the ALSA PCM output and the player's worker thread.
#include "platform/SoundPlayer.h"

#include "platform/AlsaLibrary.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

// Frames handed to the output at a time: about a tenth of a second at 44.1 kHz,
// so a stopping player never waits long.
constexpr size_t kBlockFrames = 4096;

uint32_t ReadLe(std::string_view bytes, size_t pos, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[pos + static_cast<size_t>(i)]);
    return value;
}

bool Fail(std::string* error, const char* text)
{
    if (error)
        *error = text;
    return false;
}

// ---- ALSA

// ALSA prints its own complaints (no card, no configuration) to stderr; the
// player reports a missing device once in its own words instead.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

class AlsaOutput : public PcmOutput
{
public:
    explicit AlsaOutput(snd_pcm_t* pcm) : _pcm(pcm) {}
    ~AlsaOutput() override { Alsa().pcmClose(_pcm); }

    bool Write(const char* data, size_t frames) override
    {
        const size_t frameBytes = static_cast<size_t>(Alsa().pcmFramesToBytes(_pcm, 1));
        while (frames > 0) {
            const snd_pcm_sframes_t written = Alsa().pcmWritei(_pcm, data, frames);
            if (written < 0) {
                // An underrun or a suspended card is recovered; anything else ends the sound.
                if (Alsa().pcmRecover(_pcm, static_cast<int>(written), 1) < 0)
                    return false;
                continue;
            }
            data += static_cast<size_t>(written) * frameBytes;
            frames -= static_cast<size_t>(written);
        }
        return true;
    }

    void Drain() override { Alsa().pcmDrain(_pcm); }

private:
    snd_pcm_t* _pcm;
};

class AlsaDevice : public PcmDevice
{
public:
    AlsaDevice()
    {
        static std::once_flag quiet;
        std::call_once(quiet, [] {
            if (Alsa().loaded)
                Alsa().setErrorHandler(SilentAlsaErrors);
        });
    }

    std::unique_ptr<PcmOutput> Open(const WavSound& format, std::string* error) override
    {
        const AlsaLibrary& alsa = Alsa();
        if (!alsa.loaded) {
            if (error)
                *error = kAlsaLibraryMissing;
            return nullptr;
        }
        snd_pcm_format_t pcmFormat = SND_PCM_FORMAT_UNKNOWN;
        switch (format.bitsPerSample) {
        case 8: pcmFormat = SND_PCM_FORMAT_U8; break;
        case 16: pcmFormat = SND_PCM_FORMAT_S16_LE; break;
        case 24: pcmFormat = SND_PCM_FORMAT_S24_3LE; break;
        case 32: pcmFormat = SND_PCM_FORMAT_S32_LE; break;
        default:
            if (error)
                *error = "unsupported sample size";
            return nullptr;
        }
        snd_pcm_t* pcm = nullptr;
        int result = alsa.pcmOpen(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
        if (result == 0) {
            result = alsa.pcmSetParams(pcm, pcmFormat, SND_PCM_ACCESS_RW_INTERLEAVED,
                                        static_cast<unsigned>(format.channels),
                                        static_cast<unsigned>(format.rate), 1 /*resample*/,
                                        200000 /*latency, microseconds*/);
            if (result == 0)
                return std::make_unique<AlsaOutput>(pcm);
            alsa.pcmClose(pcm);
        }
        if (error)
            *error = alsa.strerror(result);
        return nullptr;
    }
};

} // namespace

std::optional<WavSound> ParseWav(std::string_view bytes, std::string* error)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        Fail(error, "not a RIFF WAVE file");
        return std::nullopt;
    }
    WavSound sound;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(pos, 4);
        const uint32_t size = ReadLe(bytes, pos + 4, 4);
        pos += 8;
        if (size > bytes.size() - pos) {
            Fail(error, "a chunk runs past the end of the file");
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (size < 16) {
                Fail(error, "the format chunk is too short");
                return std::nullopt;
            }
            const uint32_t tag = ReadLe(bytes, pos, 2);
            const bool extensible = tag == 0xFFFE && size >= 40;
            // An extensible header names its real format in the first two
            // bytes of its sub-format.
            const uint32_t realTag = extensible ? ReadLe(bytes, pos + 24, 2) : tag;
            if (realTag != 1) {
                Fail(error, "not integer PCM");
                return std::nullopt;
            }
            sound.channels = static_cast<int>(ReadLe(bytes, pos + 2, 2));
            sound.rate = static_cast<int>(ReadLe(bytes, pos + 4, 4));
            sound.bitsPerSample = static_cast<int>(ReadLe(bytes, pos + 14, 2));
            const bool sizeOk = sound.bitsPerSample == 8 || sound.bitsPerSample == 16 ||
                                sound.bitsPerSample == 24 || sound.bitsPerSample == 32;
            if (sound.channels < 1 || sound.channels > 8 || sound.rate < 1000 ||
                sound.rate > 384000 || !sizeOk) {
                Fail(error, "unsupported channels, rate or sample size");
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                Fail(error, "the data chunk comes before the format chunk");
                return std::nullopt;
            }
            sound.samples.assign(bytes.substr(pos, size));
            sound.samples.resize(sound.Frames() * sound.FrameBytes());  // whole frames only
            return sound;
        }
        pos += size + (size & 1);  // chunks are padded to an even length
    }
    Fail(error, haveFormat ? "no data chunk" : "no format chunk");
    return std::nullopt;
}

std::unique_ptr<PcmDevice> MakeAlsaDevice()
{
    return std::make_unique<AlsaDevice>();
}

SoundPlayer::SoundPlayer(std::unique_ptr<PcmDevice> device, Report report)
    : _device(std::move(device)), _report(std::move(report)), _worker([this] { Run(); })
{
}

SoundPlayer::~SoundPlayer()
{
    {
        const std::lock_guard<std::mutex> hold(_lock);
        _stopping = true;
        _queue.clear();
    }
    _changed.notify_all();
    _worker.join();
}

void SoundPlayer::Play(const std::filesystem::path& wavFile)
{
    {
        const std::lock_guard<std::mutex> hold(_lock);
        _queue.push_back(wavFile);
    }
    _changed.notify_all();
}

void SoundPlayer::WaitUntilIdle()
{
    std::unique_lock<std::mutex> hold(_lock);
    _changed.wait(hold, [this] { return _queue.empty() && !_busy; });
}

void SoundPlayer::Run()
{
    std::unique_lock<std::mutex> hold(_lock);
    for (;;) {
        _changed.wait(hold, [this] { return _stopping || !_queue.empty(); });
        if (_stopping)
            return;
        const std::filesystem::path file = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        hold.unlock();
        PlayOne(file);
        hold.lock();
        _busy = false;
        _changed.notify_all();
    }
}

void SoundPlayer::PlayOne(const std::filesystem::path& file)
{
    std::string error;
    std::optional<WavSound> sound;
    IoError readError;
    if (const std::optional<std::string> bytes = ReadWholeFile(file, &readError))
        sound = ParseWav(*bytes, &error);
    else
        error = SystemErrorText(readError.code);
    if (!sound) {
        if (_reportedFiles.insert(file).second && _report)
            _report("Sound " + file.string() + " cannot be played: " + error);
        return;
    }
    std::unique_ptr<PcmOutput> output = _device ? _device->Open(*sound, &error) : nullptr;
    if (!output) {
        if (!_reportedNoDevice && _report)
            _report("No sound device (" + (_device ? error : std::string("none")) +
                    "): sounds stay silent");
        _reportedNoDevice = true;
        return;
    }
    const size_t frameBytes = sound->FrameBytes();
    const size_t frames = sound->Frames();
    for (size_t done = 0; done < frames && !_stopping;) {
        const size_t block = std::min(kBlockFrames, frames - done);
        if (!output->Write(sound->samples.data() + done * frameBytes, block))
            return;
        done += block;
    }
    if (!_stopping)
        output->Drain();
}
