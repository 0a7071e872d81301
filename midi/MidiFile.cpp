// MidiFile.cpp: the chunk layer of Standard MIDI Files and the song read from and written to them.
#include "midi/MidiFile.h"

#include "core/app/Output.h"
#include "midi/MidiSong.h"
#include "midi/MidiTrack.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Data bytes that follow a status byte.
int SmfDataBytes(uint8_t status)
{
    if (status < 0xF0) {
        const int type = status & 0xF0;
        return (type == 0xC0 || type == 0xD0) ? 1 : 2;
    }
    if (status == 0xF1 || status == 0xF3)
        return 1;
    if (status == 0xF2)
        return 2;
    return 0;
}

uint32_t SmfBigEndian(const std::string& s, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
}

// Reads the events of one chunk; stops at the end of the chunk's bytes even
// without an end-of-track event.
class SmfChunkReader
{
public:
    SmfChunkReader(const std::string& bytes, size_t start, size_t length)
        : _b(bytes), _pos(start), _end(std::min(start + length, bytes.size()))
    {
    }

    SmfTrackData ReadAll(size_t eventLimit)
    {
        SmfTrackData out;
        int32_t time = 0;
        uint8_t running = 0;
        int lastChannel = -1;
        size_t count = 0;
        while (_pos < _end) {
            if (++count > eventLimit)
                return out;
            uint32_t delta = 0;
            if (!ReadVarLen(delta))
                break;
            time = static_cast<int32_t>(std::min<int64_t>(int64_t(time) + delta, 0x7FFFFFFF));
            if (_pos >= _end)
                break;
            const uint8_t first = Byte(_pos);
            if (first == 0xFF) {
                ++_pos;
                if (_pos >= _end)
                    break;
                const uint8_t type = Byte(_pos++);
                uint32_t length = 0;
                if (!ReadVarLen(length))
                    break;
                const size_t n = std::min<size_t>(length, _end - _pos);
                SmfMeta meta{time, type, _b.substr(_pos, n), lastChannel, out.events.size()};
                _pos += n;
                if (type == 0x2F) {
                    out.ended = true;
                    return out;
                }
                if (type == 0x51 && n >= 3)
                    out.events.push_back({time, kTempoChange, static_cast<uint8_t>(meta.data[0]),
                                          static_cast<uint8_t>(meta.data[1]), static_cast<uint8_t>(meta.data[2])});
                out.metas.push_back(std::move(meta));
                continue;
            }
            if (first == 0xF0 || first == 0xF7) {
                ++_pos;
                uint32_t length = 0;
                if (!ReadVarLen(length))
                    break;
                const size_t n = std::min<size_t>(length, _end - _pos);
                // An escaped block (0xF7) carries its bytes without the opening 0xF0.
                size_t at = _pos;
                if (first == 0xF0)
                    out.events.push_back({time, 0xF0, 0xF0, 0, 0});
                else if (n > 0)
                    out.events.push_back({time, 0xF0, Byte(at++), 0, 0});
                for (; at < _pos + n; ++at) {
                    const uint8_t byte = Byte(at);
                    out.events.push_back({0 + time, 0xF0, byte, 0, 0});
                }
                if (n == 0 || Byte(_pos + n - 1) != 0xF7)
                    out.events.push_back({time, 0xF0, 0xF7, 0, 0});
                _pos += n;
                continue;
            }
            uint8_t status = first;
            if (first < 0x80) {
                if (running == 0) {   // a data byte with nothing to continue: skipped
                    ++_pos;
                    continue;
                }
                status = running;
            } else {
                ++_pos;
                if (status < 0xF8)
                    running = status < 0xF0 ? status : 0;
            }
            MidiEvent e{time, status, 0, 0, 0};
            const int n = SmfDataBytes(status);
            if (n >= 1 && _pos < _end)
                e.data1 = Byte(_pos++) & 0x7F;
            if (n >= 2 && _pos < _end)
                e.data2 = Byte(_pos++) & 0x7F;
            if (status < 0xF0)
                lastChannel = status & 15;
            out.events.push_back(e);
        }
        return out;
    }

private:
    uint8_t Byte(size_t at) const { return static_cast<uint8_t>(_b[at]); }

    bool ReadVarLen(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 5; ++i) {   // more than 4 bytes cannot be a delta; taken as the end
            if (_pos >= _end)
                return false;
            const uint8_t b = Byte(_pos++);
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }

    const std::string& _b;
    size_t _pos;
    size_t _end;
};

// Writes track chunks with running status per chunk.
class SmfWriter
{
public:
    explicit SmfWriter(std::string& out) : _out(out) {}

    void Header(int format, int division)
    {
        _out = "MThd";
        Put32(6);
        Put16(format);
        Put16(0);
        Put16(division);
    }

    void Select(int track)
    {
        if (track == _track)
            return;
        if (_track >= 0) {
            CloseChunk();
            Patch16(8, 1);
        }
        _track = track;
        _chunkStart = _out.size();
        _out += "MTrk";
        Put32(0);
        Patch16(10, static_cast<int>(SmfBigEndian(_out, 10, 2)) + 1);
        _running = 0;
    }

    void Finish()
    {
        if (_track >= 0)
            CloseChunk();
        _track = -1;
    }

    void Event(int track, uint32_t delta, const MidiEvent& e)
    {
        Select(track);
        if (e.status == kTempoChange) {
            VarLen(delta);
            const std::string data{char(e.data1), char(e.data2), char(e.data3)};
            _out += '\xFF';
            _out += '\x51';
            VarLen(3);
            _out += data;
            return;
        }
        if (e.status < 0x80 || e.status == 0xFF)
            return;
        if (e.status == 0xF0) {
            if (e.data1 == 0xF0) {
                _sysex.clear();
                _sysexDelta = delta;
            } else if (e.data1 == 0xF7) {
                VarLen(_sysexDelta);
                _out += '\xF0';
                VarLen(static_cast<uint32_t>(_sysex.size() + 1));
                _out += _sysex;
                _out += '\xF7';
                _sysex.clear();
                _running = 0;
            } else {
                _sysex += static_cast<char>(e.data1);
            }
            return;
        }
        VarLen(delta);
        if (e.status != _running) {
            _out += static_cast<char>(e.status);
            if (e.status < 0xF8)
                _running = e.status < 0xF0 ? e.status : 0;
        }
        const int n = SmfDataBytes(e.status);
        if (n >= 1)
            _out += static_cast<char>(e.data1 & 0x7F);
        if (n >= 2)
            _out += static_cast<char>(e.data2 & 0x7F);
    }

    void Meta(int track, uint32_t delta, uint8_t type, const std::string& data)
    {
        Select(track);
        VarLen(delta);
        _out += '\xFF';
        _out += static_cast<char>(type);
        VarLen(static_cast<uint32_t>(data.size()));
        _out += data;
    }

private:
    void CloseChunk()
    {
        _out += std::string("\x00\xFF\x2F\x00", 4);
        const size_t length = _out.size() - _chunkStart - 8;
        for (int i = 0; i < 4; ++i)
            _out[_chunkStart + 4 + static_cast<size_t>(i)] = static_cast<char>((length >> (24 - 8 * i)) & 0xFF);
    }
    void Put16(int v)
    {
        _out += static_cast<char>((v >> 8) & 0xFF);
        _out += static_cast<char>(v & 0xFF);
    }
    void Put32(uint32_t v)
    {
        for (int i = 3; i >= 0; --i)
            _out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void Patch16(size_t at, int v)
    {
        _out[at] = static_cast<char>((v >> 8) & 0xFF);
        _out[at + 1] = static_cast<char>(v & 0xFF);
    }
    void VarLen(uint32_t v)
    {
        char buf[5];
        int n = 0;
        buf[n++] = static_cast<char>(v & 0x7F);
        while ((v >>= 7) != 0)
            buf[n++] = static_cast<char>(0x80 | (v & 0x7F));
        while (n > 0)
            _out += buf[--n];
    }

    std::string& _out;
    int _track = -1;
    size_t _chunkStart = 0;
    uint8_t _running = 0;
    std::string _sysex;
    uint32_t _sysexDelta = 0;
};

// Absolute times of a copy of the track's events, at `division` ticks per quarter.
std::vector<MidiEvent> SmfAbsoluteCopy(const MidiTrack& track, int division)
{
    std::vector<MidiEvent> events = track.Events();
    if (track.IsDeltaMode()) {
        int64_t t = 0;
        for (MidiEvent& e : events) {
            t += e.time;
            e.time = static_cast<int32_t>(t);
        }
    }
    if (division != 960)
        for (MidiEvent& e : events)
            e.time = static_cast<int32_t>(int64_t(e.time) * division / 960);
    return events;
}

constexpr size_t kSmfEventLimit = 1000000;

}  // namespace

MidiFile::~MidiFile()
{
    if (_mode == 'w')
        Close();
}

bool MidiFile::OpenRead(const std::filesystem::path& path, std::string* error)
{
    Close();
    std::string why;
    auto bytes = ReadWholeFile(path, &why);
    if (!bytes) {
        if (error)
            *error = why;
        return false;
    }
    return OpenBytes(std::move(*bytes), error);
}

bool MidiFile::OpenBytes(std::string bytes, std::string* error)
{
    Close();
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        _in.clear();
        return false;
    };
    if (bytes.size() < 14 || bytes.compare(0, 4, "MThd") != 0)
        return fail("This is no MIDI file.");
    const uint32_t headerLength = SmfBigEndian(bytes, 4, 4);
    if (headerLength < 6 || headerLength > bytes.size() - 8)
        return fail("The MIDI file's header is damaged.");
    _in = std::move(bytes);
    _format = static_cast<int>(SmfBigEndian(_in, 8, 2));
    if (_format == 2)
        _format = 1;
    const int announced = static_cast<int>(SmfBigEndian(_in, 10, 2));
    _division = static_cast<int>(SmfBigEndian(_in, 12, 2));
    // Chunks are found by their headers; a chunk of another kind is stepped over.
    _chunks.clear();
    size_t pos = 8 + headerLength;
    while (pos + 8 <= _in.size() && static_cast<int>(_chunks.size()) < announced) {
        const uint32_t length = SmfBigEndian(_in, pos + 4, 4);
        const size_t start = pos + 8;
        const size_t available = std::min<size_t>(length, _in.size() - start);
        if (_in.compare(pos, 4, "MTrk") == 0)
            _chunks.push_back({start, available});
        pos = start + available;
    }
    _trackCount = static_cast<int>(_chunks.size());
    _mode = 'r';
    return true;
}

SmfTrackData MidiFile::ReadTrackChunk(int index) const
{
    if (index < 0 || index >= static_cast<int>(_chunks.size()))
        return {};
    SmfChunkReader reader(_in, _chunks[static_cast<size_t>(index)].start, _chunks[static_cast<size_t>(index)].length);
    return reader.ReadAll(kSmfEventLimit);
}

bool MidiFile::ReadSong(MidiSong& song, std::string* error)
{
    if (_mode != 'r')
        return false;
    _errorShown = false;
    if (_chunks.empty()) {
        ErrorBox("No track contained!");
        _errorShown = true;
        if (error)
            *error = "No track contained!";
        return false;
    }
    song.SetResolution(_division & 0x7FFF ? (_division & 0x8000 ? 960 : _division) : 960);
    song.SetFileFormat(_format);
    MidiTrack& conductor = song.InsertConductorTrack();
    conductor.EnsureAbsolute();
    std::vector<std::pair<std::unique_ptr<MidiTrack>, int>> lyricTracks;   // with their channel, -1 none
    for (int i = 0; i < static_cast<int>(_chunks.size()); ++i) {
        SmfChunkReader reader(_in, _chunks[static_cast<size_t>(i)].start, _chunks[static_cast<size_t>(i)].length);
        SmfTrackData data = reader.ReadAll(kSmfEventLimit);
        if (!data.ended && data.events.size() + data.metas.size() >= kSmfEventLimit) {
            char text[80];
            std::snprintf(text, sizeof text, "Fehlerhafte Midi-Datei: error in track %d", i);
            ShowErrorF("%s\n", text);
            _errorShown = true;
            if (error)
                *error = text;
            break;
        }
        auto track = std::make_unique<MidiTrack>();
        track->EnsureAbsolute();
        int notes = 0;
        std::vector<int> keptBefore;   // per event read: the events kept before it
        keptBefore.reserve(data.events.size() + 1);
        for (const MidiEvent& e : data.events) {
            keptBefore.push_back(track->NumEvents());
            if (e.status < 0x80)
                continue;
            track->AddEvent(e);
            if (e.IsNoteOn())
                ++notes;
            if (e.IsChannelMessage())
                track->UseChannel(e.status & 15);
        }
        keptBefore.push_back(track->NumEvents());
        bool named = false;
        bool meterSeen = false, keySeen = false, tempoSeen = false;
        auto lyrics = std::make_unique<MidiTrack>();
        lyrics->EnsureAbsolute();
        std::map<int, int> lyricChannels;
        for (const SmfMeta& m : data.metas) {
            switch (m.type) {
            case 0x03:
                if (!named) {
                    named = true;
                    std::string name = m.data;
                    std::replace(name.begin(), name.end(), '\0', ' ');
                    track->SetName(name);
                    // Kept as an event so that the name is written back at its place.
                    track->InsertEvent({m.time, kTrackName, 0, 0, 0}, keptBefore[std::min(m.eventIndex, keptBefore.size() - 1)]);
                }
                break;
            case 0x58:
                if (m.data.size() >= 2) {
                    const int num = static_cast<uint8_t>(m.data[0]);
                    const int exponent = std::min(static_cast<uint8_t>(m.data[1]), uint8_t(7));
                    conductor.AddEvent({m.time, kTimeSignature, static_cast<uint8_t>(num),
                                        static_cast<uint8_t>(exponent), 0});
                    if (!meterSeen || m.time == 0) {
                        song.SetMeter(Meter(1, num, 1 << exponent, 4, 4, 4, 4));
                        song.SetMeterFound(true);
                    } else {
                        song.SetMeterChanges(true);
                    }
                    meterSeen = true;
                }
                break;
            case 0x59:
                if (m.data.size() == 2) {
                    const int sharps = std::clamp<int>(static_cast<int8_t>(m.data[0]), -7, 7);
                    conductor.AddEvent({m.time, kKeySignature, static_cast<uint8_t>(static_cast<int8_t>(sharps)), 0, 0});
                    if (!keySeen) {
                        song.SetKey(Key(sharps));
                        song.SetKeyFound(true);
                    }
                    keySeen = true;
                }
                break;
            case 0x51:
                if (m.data.size() >= 3) {
                    const int tempo = static_cast<int>(SmfBigEndian(m.data, 0, 3));
                    // Every tempo stays in the conductor track, so a song read and written
                    // again keeps it; the first at the start is also the song's tempo.
                    if (!tempoSeen && m.time == 0 && tempo > 0) {
                        song.SetTempo(tempo);
                        song.SetTempoFound(true);
                    }
                    tempoSeen = true;
                    conductor.AddEvent({m.time, kTempoChange, static_cast<uint8_t>(m.data[0]),
                                        static_cast<uint8_t>(m.data[1]), static_cast<uint8_t>(m.data[2])});
                }
                break;
            case 0x05: {
                const int channel = m.channel < 0 ? 255 : m.channel;
                lyrics->AddText(m.time, m.data, channel);
                if (m.channel >= 0)
                    ++lyricChannels[m.channel];
                break;
            }
            default:
                break;
            }
        }
        track->SetNoteCount(notes);
        song.AddReadTrack(std::move(track));
        if (lyrics->NumEvents() > 0) {
            int best = -1, bestCount = 0;
            for (const auto& [ch, n] : lyricChannels)
                if (n > bestCount) {
                    best = ch;
                    bestCount = n;
                }
            lyricTracks.emplace_back(std::move(lyrics), best);
        }
    }
    // Each lyric track goes to the track of its channel, or to the one whose notes lie nearest.
    for (auto& [lyrics, lyricChannel] : lyricTracks) {
        MidiTrack* target = nullptr;
        for (int t = 0; t < song.NumTracks() && !target && lyricChannel >= 0; ++t) {
            MidiTrack* tr = song.GetTrack(t);
            if (tr->IsConductor())
                continue;
            const int ch = tr->Channels().empty() ? tr->GetChannel() : *tr->Channels().begin();
            if (ch == lyricChannel)
                target = tr;
        }
        if (!target) {
            int64_t bestSum = -1;
            for (int t = 0; t < song.NumTracks(); ++t) {
                MidiTrack* tr = song.GetTrack(t);
                if (tr->IsConductor())
                    continue;
                std::vector<int> onsets;
                int64_t time = 0;
                for (const MidiEvent& e : tr->Events()) {
                    time = tr->IsDeltaMode() ? time + e.time : e.time;
                    if (e.IsNoteOn())
                        onsets.push_back(static_cast<int>(time));
                }
                if (onsets.empty())
                    continue;
                int64_t sum = 0;
                for (const MidiEvent& l : lyrics->Events()) {
                    auto it = std::lower_bound(onsets.begin(), onsets.end(), l.time);
                    int64_t d = INT64_MAX;
                    if (it != onsets.end())
                        d = *it - int64_t(l.time);
                    if (it != onsets.begin())
                        d = std::min<int64_t>(d, l.time - int64_t(*(it - 1)));
                    sum += d;
                }
                if (bestSum < 0 || sum < bestSum) {
                    bestSum = sum;
                    target = tr;
                }
            }
        }
        if (target)
            target->MergeFrom(*lyrics);
    }
    conductor.Normalize();
    song.AnalyseForImport();
    return true;
}

bool MidiFile::OpenWrite(const std::filesystem::path& path, int format)
{
    Close();
    _path = path;
    _format = format;
    _trackCount = 0;
    _out.clear();
    _mode = 'w';
    return true;
}

void MidiFile::RegisterTrack(MidiTrack* track, int position)
{
    if (position < 0 || position >= static_cast<int>(_tracks.size()))
        _tracks.push_back(track);
    else
        _tracks.insert(_tracks.begin() + position, track);
}

void MidiFile::WriteSong(int division)
{
    if (_mode != 'w')
        return;
    division = std::clamp(division, 1, 0x7FFF);
    SmfWriter w(_out);
    w.Header(_format == 1 ? 1 : 0, division);
    if (_format == 1) {
        for (size_t i = 0; i < _tracks.size(); ++i) {
            const MidiTrack& track = *_tracks[i];
            const int chunk = static_cast<int>(i);
            w.Select(chunk);
            int32_t last = 0;
            for (const MidiEvent& e : SmfAbsoluteCopy(track, division)) {
                const auto delta = static_cast<uint32_t>(std::max(0, e.time - last));
                switch (e.status) {
                case kTempoChange:
                    w.Event(chunk, delta, e);
                    break;
                case kKeySignature:
                    w.Meta(chunk, delta, 0x59, std::string{char(e.data1), char(e.data2)});
                    break;
                case kTimeSignature:
                    // Clocks per click: one beat of the denominator; 8 notated 32nds per quarter.
                    w.Meta(chunk, delta, 0x58,
                           std::string{char(e.data1), char(e.data2), char(std::clamp(96 >> std::min<int>(e.data2, 5), 1, 127)), char(8)});
                    break;
                case kText: {
                    const size_t index = (size_t(e.data1) << 8) | e.data2;
                    if (index >= track.Texts().size())
                        continue;
                    w.Meta(chunk, delta, 0x05, track.Texts()[index]);
                    break;
                }
                case kTrackName:
                    w.Meta(chunk, delta, 0x03, track.GetName());
                    break;
                default:
                    if (e.status < 0x80)
                        continue;
                    w.Event(chunk, delta, e);
                    break;
                }
                last = e.time;
            }
        }
        if (_tracks.empty())
            w.Select(0);
    } else {
        std::vector<MidiEvent> all;
        for (const MidiTrack* track : _tracks) {
            auto events = SmfAbsoluteCopy(*track, division);
            all.insert(all.end(), events.begin(), events.end());
        }
        std::stable_sort(all.begin(), all.end(), [](const MidiEvent& a, const MidiEvent& b) { return a.time < b.time; });
        w.Select(0);
        int32_t last = 0;
        for (const MidiEvent& e : all) {
            if (e.status != kTempoChange && e.status < 0x80)
                continue;
            const auto delta = static_cast<uint32_t>(std::max(0, e.time - last));
            w.Event(0, delta, e);
            last = e.time;
        }
    }
    w.Finish();
}

bool MidiFile::Close(std::string* error)
{
    bool ok = true;
    if (_mode == 'w' && !_path.empty()) {
        if (_out.empty()) {
            SmfWriter w(_out);
            w.Header(_format == 1 ? 1 : 0, 960);
        }
        std::string why;
        ok = WriteFileAtomically(_path, _out, &why);
        if (!ok && error)
            *error = why;
    }
    _mode = ' ';
    _in.clear();
    _chunks.clear();
    _tracks.clear();
    _path.clear();
    return ok;
}

bool SaveSongAsMidiFile(MidiSong& song, const std::filesystem::path& path, int format, int division,
                        std::string* error)
{
    if (song.NumTracks() == 0) {
        if (error)
            *error = "There is nothing to export.";
        return false;
    }
    song.NormalizeStart();
    song.PrepareForExport();
    MidiFile file;
    file.OpenWrite(path, format);
    for (int i = 0; i < song.NumTracks(); ++i)
        file.RegisterTrack(song.GetTrack(i));
    file.WriteSong(division);
    return file.Close(error);
}

bool LoadMidiFileIntoSong(MidiSong& song, const std::filesystem::path& path, std::string* error, bool* shown)
{
    if (shown)
        *shown = false;
    MidiFile file;
    if (!file.OpenRead(path, error))
        return false;
    song.Clear();
    song.SetFileFormat(file.GetFormat());
    const bool read = file.ReadSong(song, error);
    if (shown)
        *shown = file.ErrorShown();
    return read;
}
