// MidiFileTest.cpp: Standard MIDI Files written and read back byte for byte, the reader's
// handling of channels, names, lyrics and signatures, damaged input, and the shared corpus.
#include "core/diag/Trace.h"
#include "midi/MidiFile.h"
#include "midi/MidiSong.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

MidiEvent Ev(int t, int status, int d1 = 0, int d2 = 0, int d3 = 0)
{
    return {t, static_cast<uint8_t>(status), static_cast<uint8_t>(d1), static_cast<uint8_t>(d2), static_cast<uint8_t>(d3)};
}

// A song as the score builds it: a conductor track with signatures and tempos,
// a named melody track with a lyric and a system-exclusive message, and drums.
void FillSong(MidiSong& song)
{
    MidiTrack& conductor = song.InsertConductorTrack();
    conductor.EnsureAbsolute();
    conductor.AddEvent(Ev(0, kTempoChange, 0x07, 0xA1, 0x20));
    conductor.AddEvent(Ev(0, kTimeSignature, 3, 2));
    conductor.AddEvent(Ev(0, kKeySignature, static_cast<uint8_t>(-2), 0));
    conductor.AddEvent(Ev(1920, kTempoChange, 0x09, 0x27, 0xC0));
    conductor.AddEvent(Ev(2880, kTimeSignature, 6, 3));
    conductor.Normalize();

    MidiTrack& melody = song.AddTrack();
    melody.SetName("Flute");
    StaffMidiSettings s;
    s.channel = 2;
    s.sound = 73;
    melody.SetStaffSettings(s);
    melody.EnsureAbsolute();
    melody.AddEvent(Ev(0, 0xF0, 0xF0));
    for (int b : {0x7E, 0x7F, 0x09, 0x01, 0xF7})
        melody.AddEvent(Ev(0, 0xF0, b));
    for (int i = 0; i < 8; ++i) {
        melody.AddScoreEvent(Ev(i * 480, 0x90, 60 + i, 80 + i));
        melody.AddScoreEvent(Ev(i * 480 + 450, 0x80, 60 + i, 0));
    }
    melody.AddScoreEvent(Ev(960, 0xE0, 0, 0x50));
    melody.AddText(960 + 10, "la", 2);
    melody.Normalize();

    MidiTrack& drums = song.AddTrack();
    StaffMidiSettings d;
    d.channel = 9;
    drums.SetStaffSettings(d);
    drums.EnsureAbsolute();
    for (int i = 0; i < 6; ++i) {
        drums.AddScoreEvent(Ev(i * 480, 0x90, 36 + (i % 2) * 2, 100));
        drums.AddScoreEvent(Ev(i * 480 + 100, 0x90, 36 + (i % 2) * 2, 0));
    }
    drums.Normalize();
}

std::string Write(MidiSong& song, int format, int division)
{
    MidiFile file;
    file.OpenWrite({}, format);
    for (int i = 0; i < song.NumTracks(); ++i)
        file.RegisterTrack(song.GetTrack(i));
    file.WriteSong(division);
    return file.Bytes();
}

bool Read(const std::string& bytes, MidiSong& song, std::string* error = nullptr)
{
    MidiFile file;
    if (!file.OpenBytes(bytes, error))
        return false;
    song.Clear();
    return file.ReadSong(song, error);
}

std::vector<MidiEvent> Absolute(const MidiTrack& track)
{
    std::vector<MidiEvent> out = track.Events();
    int t = 0;
    for (MidiEvent& e : out)
        e.time = (t += e.time);
    return out;
}

std::string Be(uint32_t v, int n)
{
    std::string s;
    for (int i = n - 1; i >= 0; --i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string Smf(int format, int division, const std::vector<std::string>& tracks)
{
    std::string s = "MThd" + Be(6, 4) + Be(format, 2) + Be(static_cast<uint32_t>(tracks.size()), 2) + Be(division, 2);
    for (const std::string& t : tracks)
        s += "MTrk" + Be(static_cast<uint32_t>(t.size()), 4) + t;
    return s;
}

// Note-ons with velocity above 0, counted from the bytes of a file by walking
// its chunks and events the plain way (running status, metas, system exclusive).
int CountNoteOnsInBytes(const std::string& b)
{
    if (b.size() < 14 || b.compare(0, 4, "MThd") != 0)
        return -1;
    auto u = [&](size_t at) { return static_cast<uint8_t>(b[at]); };
    auto be = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | u(at + static_cast<size_t>(i));
        return v;
    };
    const size_t ntracks = be(10, 2);
    size_t pos = 8 + be(4, 4);
    int count = 0;
    size_t found = 0;
    while (pos + 8 <= b.size() && found < ntracks) {
        const size_t len = be(pos + 4, 4);
        const bool track = b.compare(pos, 4, "MTrk") == 0;
        size_t p = pos + 8;
        const size_t end = std::min(b.size(), p + len);
        pos = end;
        if (!track)
            continue;
        ++found;
        uint8_t running = 0;
        auto varlen = [&](uint32_t& v) {
            v = 0;
            for (int i = 0; i < 5 && p < end; ++i) {
                const uint8_t c = u(p++);
                v = (v << 7) | (c & 0x7F);
                if (!(c & 0x80))
                    return true;
            }
            return false;
        };
        while (p < end) {
            uint32_t v;
            if (!varlen(v) || p >= end)
                break;
            uint8_t c = u(p);
            if (c == 0xFF) {
                if (p + 2 > end)
                    break;
                const uint8_t type = u(p + 1);
                p += 2;
                if (!varlen(v) || type == 0x2F)
                    break;
                p += v;
                continue;
            }
            if (c == 0xF0 || c == 0xF7) {
                ++p;
                if (!varlen(v))
                    break;
                p += v;
                continue;
            }
            if (c < 0x80) {
                if (!running) {
                    ++p;
                    continue;
                }
                c = running;
            } else {
                ++p;
                if (c < 0xF8)
                    running = c < 0xF0 ? c : 0;
            }
            int n = 0;
            if (c < 0xF0)
                n = ((c & 0xF0) == 0xC0 || (c & 0xF0) == 0xD0) ? 1 : 2;
            else if (c == 0xF1 || c == 0xF3)
                n = 1;
            else if (c == 0xF2)
                n = 2;
            const uint8_t d1 = p < end && n >= 1 ? u(p) : 0;
            const uint8_t d2 = p + 1 < end && n >= 2 ? u(p + 1) : 0;
            (void)d1;
            p += static_cast<size_t>(n);
            if ((c & 0xF0) == 0x90 && (d2 & 0x7F) > 0 && p <= end)
                ++count;
        }
    }
    return count;
}

}  // namespace

TEST(MidiFile, SongsWrittenReadAndWrittenAgainGiveTheSameBytes)
{
    struct Case
    {
        int format;
        int division;
    } cases[] = {{1, 960}, {1, 480}, {1, 96}, {0, 960}, {0, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << c.format << " division " << c.division);
        MidiSong song;
        FillSong(song);
        song.PrepareForExport();
        const std::string first = Write(song, c.format, c.division);
        MidiSong again;
        std::string error;
        ASSERT_TRUE(Read(first, again, &error)) << error;
        EXPECT_EQ(again.GetResolution(), 960);
        EXPECT_EQ(Write(again, c.format, c.division), first);
    }
}

TEST(MidiFile, ReadingGivesTheTracksNamesSignaturesAndTempoOfTheSong)
{
    MidiSong song;
    FillSong(song);
    song.PrepareForExport();
    MidiSong back;
    ASSERT_TRUE(Read(Write(song, 1, 480), back));
    ASSERT_EQ(back.NumTracks(), 3);
    EXPECT_TRUE(back.GetTrack(0)->IsConductor());
    EXPECT_EQ(back.GetTempo(), 0x07A120);
    EXPECT_TRUE(back.TempoFound());
    EXPECT_EQ(back.GetMeter(), Meter(1, 3, 4, 4, 4, 4, 4));
    EXPECT_TRUE(back.MeterFound());
    EXPECT_EQ(back.GetKey().GetCount(), 2);
    // The conductor track keeps the signatures as the score makes them: the denominator as a power of two.
    const std::vector<MidiEvent> conductor = Absolute(*back.GetTrack(0));
    EXPECT_NE(std::find(conductor.begin(), conductor.end(), Ev(2880, kTimeSignature, 6, 3)), conductor.end());
    EXPECT_NE(std::find(conductor.begin(), conductor.end(), Ev(1920, kTempoChange, 0x09, 0x27, 0xC0)), conductor.end());
    EXPECT_EQ(back.GetTrack(1)->GetName(), "Flute");
    EXPECT_EQ(back.GetTrack(1)->GetChannel(), 2);
    EXPECT_EQ(back.GetTrack(1)->GetStaffSettings().sound, 73);
    EXPECT_EQ(back.GetTrack(1)->GetNoteCount(), 8);
    ASSERT_EQ(back.GetTrack(1)->Texts().size(), 1u);
    EXPECT_EQ(back.GetTrack(1)->Texts()[0], "la");
    EXPECT_EQ(back.GetTrack(2)->GetChannel(), 9);
    // Note times, keys and velocities come back at 960 ticks per quarter.
    std::vector<MidiEvent> notes;
    for (const MidiEvent& e : Absolute(*back.GetTrack(1)))
        if ((e.status & 0xF0) == 0x90 || (e.status & 0xF0) == 0x80)
            notes.push_back(e);
    ASSERT_EQ(notes.size(), 16u);
    EXPECT_EQ(notes[2], Ev(480, 0x92, 61, 81));
    EXPECT_EQ(notes[3], Ev(930, 0x82, 61, 0));
}

TEST(MidiFile, TheWrittenBytesFollowTheFileFormat)
{
    MidiSong song;
    MidiTrack& conductor = song.InsertConductorTrack();
    conductor.EnsureAbsolute();
    conductor.AddEvent(Ev(0, kTimeSignature, 6, 3));
    conductor.Normalize();
    MidiTrack& t = song.AddTrack();
    t.EnsureAbsolute();
    t.AddEvent(Ev(0, 0x90, 60, 100));
    t.AddEvent(Ev(960, kTempoChange, 0x07, 0xA1, 0x20));
    t.AddEvent(Ev(960, 0x90, 62, 100));
    t.AddEvent(Ev(1920, 0x90, 62, 0));
    t.Normalize();
    const std::string bytes = Write(song, 0, 960);
    // Format 0, one chunk; the tempo goes between the notes and running status carries over it.
    const std::string body = std::string("\x00\x90\x3C\x64", 4) + "\x87\x40\xFF\x51\x03\x07\xA1\x20" +
                             std::string("\x00\x3E\x64\x87\x40\x3E\x00", 7) + std::string("\x00\xFF\x2F\x00", 4);
    EXPECT_EQ(bytes, Smf(0, 960, {body}));
    // Format 1: a time signature of 6/8 with 12 clocks per click and 8 32nds per quarter.
    const std::string one = Write(song, 1, 960);
    EXPECT_NE(one.find(std::string("\x00\xFF\x58\x04\x06\x03\x0C\x08", 8)), std::string::npos);
    EXPECT_EQ(one.substr(8, 6), std::string("\x00\x01\x00\x02\x03\xC0", 6));
}

TEST(MidiFile, ExportingAtAnotherResolutionLeavesTheSongAsItWas)
{
    MidiSong song;
    FillSong(song);
    const std::vector<MidiEvent> before = song.GetTrack(1)->Events();
    Write(song, 1, 480);
    EXPECT_EQ(song.GetTrack(1)->Events(), before);
    // A note at 960 ticks in the song is written at 480.
    MidiFile file;
    ASSERT_TRUE(file.OpenBytes(Write(song, 1, 480)));
    const SmfTrackData data = file.ReadTrackChunk(1);
    std::vector<int> onsets;
    for (const MidiEvent& e : data.events)
        if (e.IsNoteOn())
            onsets.push_back(e.time);
    ASSERT_GE(onsets.size(), 3u);
    EXPECT_EQ(onsets[2], 480);
}

TEST(MidiFile, ExportWriteFailuresAreReported)
{
    TempFolder folder;
    MidiSong song;
    FillSong(song);
    std::string error;
    EXPECT_FALSE(SaveSongAsMidiFile(song, folder / "missing-folder/out.mid", 1, 960, &error));
    EXPECT_FALSE(error.empty());
    MidiSong empty;
    EXPECT_FALSE(SaveSongAsMidiFile(empty, folder / "empty.mid", 1, 960, &error));
    EXPECT_EQ(error, "There is nothing to export.");
    error.clear();
    ASSERT_TRUE(SaveSongAsMidiFile(song, folder / "song.mid", 1, 960, &error)) << error;
    MidiSong back;
    ASSERT_TRUE(LoadMidiFileIntoSong(back, folder / "song.mid", &error)) << error;
    EXPECT_EQ(back.CountNoteOns(), 14);
}

TEST(MidiFile, AChunkHeaderAcrossAReadBlockBoundaryIsFound)
{
    // A chunk of another kind pushes the track's "MTrk" across byte 8192.
    const std::string track = std::string("\x00\x90\x3C\x64\x60\x80\x3C\x00", 8) + std::string("\x00\xFF\x2F\x00", 4);
    std::string bytes = "MThd" + Be(6, 4) + Be(1, 2) + Be(1, 2) + Be(96, 2);
    const size_t fill = 8190 - bytes.size() - 8;
    bytes += "XFIL" + Be(static_cast<uint32_t>(fill), 4) + std::string(fill, 'M');
    ASSERT_EQ(bytes.size(), 8190u);
    bytes += "MTrk" + Be(static_cast<uint32_t>(track.size()), 4) + track;
    MidiSong song;
    ASSERT_TRUE(Read(bytes, song));
    EXPECT_EQ(song.CountNoteOns(), 1);
}

TEST(MidiFile, OneTrackOfTwoChannelsBecomesOneTrackPerChannelWithTheFileName)
{
    const std::string body = std::string("\x00\xFF\x03\x04", 4) + "Band" + std::string("\x00\x90\x3C\x64\x00\x99\x24\x64", 8) +
                             std::string("\x60\x80\x3C\x00\x00\x89\x24\x00\x00\xC3\x05", 11) + std::string("\x00\xFF\x2F\x00", 4);
    MidiSong song;
    ASSERT_TRUE(Read(Smf(0, 96, {body}), song));
    ASSERT_EQ(song.NumTracks(), 3);
    EXPECT_EQ(song.GetTrack(1)->GetChannel(), 0);
    EXPECT_EQ(song.GetTrack(2)->GetChannel(), 9);
    EXPECT_EQ(song.GetTrack(1)->GetName(), "Band");
    EXPECT_EQ(song.GetTrack(2)->GetName(), "Band");
    // Channel 3 had no note: its track is dropped and only the name stays in the list.
    EXPECT_EQ(song.TrackNames(), std::vector<std::string>{"Band"});
    EXPECT_EQ(Absolute(*song.GetTrack(2)).back(), Ev(960, 0x89, 0x24, 0));
}

TEST(MidiFile, ALyricBeforeAnyChannelMessageGoesToTheTrackWithTheNearestNotes)
{
    const std::string first = std::string("\x00\x90\x3C\x64\x83\x60\x80\x3C\x00", 9) + std::string("\x00\xFF\x2F\x00", 4);
    const std::string second = std::string("\x81\x70\x91\x40\x64\x20\x81\x40\x00", 9) + std::string("\x00\xFF\x2F\x00", 4);
    const std::string lyrics = std::string("\x81\x70\xFF\x05\x02ho", 7) + std::string("\x00\xFF\x2F\x00", 4);
    MidiSong song;
    ASSERT_TRUE(Read(Smf(1, 960, {first, second, lyrics}), song));
    ASSERT_EQ(song.NumTracks(), 3);
    EXPECT_TRUE(song.GetTrack(1)->Texts().empty());
    ASSERT_EQ(song.GetTrack(2)->Texts(), std::vector<std::string>{"ho"});
    const std::vector<MidiEvent> events = Absolute(*song.GetTrack(2));
    EXPECT_NE(std::find(events.begin(), events.end(), Ev(240, kText, 0, 0, 255)), events.end());
}

TEST(MidiFile, DamagedInputIsRefusedWithAReason)
{
    struct Case
    {
        std::string bytes;
        bool opens;
        std::string error;
        std::string box;   // what the reader showed itself
    } cases[] = {
        {"", false, "This is no MIDI file.", ""},
        {"RIFF0000000000000000", false, "This is no MIDI file.", ""},
        {"MThd" + Be(200, 4) + Be(1, 2) + Be(1, 2) + Be(96, 2), false, "The MIDI file's header is damaged.", ""},
        {"MThd" + Be(6, 4) + Be(1, 2) + Be(0, 2) + Be(96, 2), true, "No track contained!",
         "Tavrin-Error: No track contained!"},
        {"MThd" + Be(6, 4) + Be(1, 2) + Be(3, 2) + Be(96, 2), true, "No track contained!",
         "Tavrin-Error: No track contained!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        RecordingUi recording;
        ScopedUi ui(&recording);
        MidiFile file;
        std::string error;
        EXPECT_EQ(file.OpenBytes(c.bytes, &error), c.opens);
        if (c.opens) {
            MidiSong song;
            EXPECT_FALSE(file.ReadSong(song, &error));
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(file.ErrorShown(), !c.box.empty());
        EXPECT_EQ(recording.boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        // Read from a file, the caller learns whether the user has been told.
        TempFolder folder;
        TempFolder::Write(folder / "damaged.mid", c.bytes);
        MidiSong song;
        bool shown = true;
        EXPECT_FALSE(LoadMidiFileIntoSong(song, folder / "damaged.mid", &error, &shown));
        EXPECT_EQ(shown, !c.box.empty());
    }
    // Truncated tracks, data bytes without a status, lengths running past the end: read, no crash.
    const std::string broken[] = {
        std::string("\x00\x90\x3C", 3),
        std::string("\x00\x3C\x64\x00\x90\x3C\x64", 7),
        std::string("\x00\xFF\x03\x7F", 4),
        std::string("\x00\xF0\x7F\x01", 4),
        std::string("\xFF\xFF\xFF\xFF\xFF", 5),
    };
    for (const std::string& body : broken) {
        MidiSong song;
        EXPECT_TRUE(Read(Smf(1, 96, {body}), song));
    }
}

TEST(MidiFile, EveryCorpusFileIsReadWithAllItsNotes)
{
    const fs::path corpus = fs::path(TAVRIN_CORPUS_DIR) / "midi-test-files" / "midi";
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no MIDI corpus at " << corpus;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() != ".mid")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = TempFolder::Read(entry.path());
        const int expected = CountNoteOnsInBytes(bytes);
        MidiFile file;
        std::string error;
        if (!file.OpenBytes(bytes, &error)) {
            EXPECT_LE(expected, 0);
            EXPECT_FALSE(error.empty());
            continue;
        }
        MidiSong song;
        if (!file.ReadSong(song, &error)) {
            EXPECT_EQ(error, "No track contained!");
            EXPECT_LE(expected, 0);
            continue;
        }
        EXPECT_EQ(song.CountNoteOns(), expected);
        // Read songs are written again and read back with the same notes.
        song.PrepareForExport();
        MidiSong back;
        ASSERT_TRUE(Read(Write(song, 1, 960), back));
        EXPECT_EQ(back.CountNoteOns(), expected);
    }
    EXPECT_GT(files, 0);
}

TEST(MidiSong, AReStruckNoteIsNotCutByTheEndOfTheNoteBefore)
{
    MidiSong song;
    MidiTrack& t = song.AddTrack();
    t.EnsureAbsolute();
    t.AddEvent(Ev(0, 0x90, 60, 100));
    t.AddEvent(Ev(480, 0x90, 60, 90));   // struck again before the end is written
    t.AddEvent(Ev(480, 0x90, 60, 0));
    t.AddEvent(Ev(960, 0x90, 60, 0));
    t.Normalize();
    song.MergeTracks();
    const std::vector<MidiEvent>& list = song.PlayList().Events();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1], Ev(480, 0x90, 60, 0));
    EXPECT_EQ(list[2], Ev(480, 0x90, 60, 90));
}

// -- what the reader finds out about a song before it is imported

namespace {

std::string Vlq(uint32_t v)
{
    std::string bytes(1, static_cast<char>(v & 0x7F));
    while (v >>= 7)
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    return bytes;
}

// A track chunk's events: the metas first, then each key struck `length` ticks long,
// the next starting `gaps[i]` ticks after it (the last gap repeats), on one channel.
std::string NoteTrackChunk(int channel, const std::vector<int>& keys, const std::vector<int>& gaps, int length,
                           const std::string& metas = "")
{
    std::string t = metas;
    int wait = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const int gap = gaps[std::min(i, gaps.size() - 1)];
        t += Vlq(static_cast<uint32_t>(wait)) + static_cast<char>(0x90 | channel) + static_cast<char>(keys[i]) + '\x64';
        t += Vlq(static_cast<uint32_t>(length)) + static_cast<char>(0x80 | channel) + static_cast<char>(keys[i]) + '\x00';
        wait = gap - length;
    }
    return t + std::string("\x00\xFF\x2F\x00", 4);
}

const std::vector<int> kGMajorScale = {67, 69, 71, 72, 74, 76, 78, 79};

}  // namespace

TEST(SongAnalyses, TheKeyIsGuessedWhenTheFileIsReadAndGivesNone)
{
    struct Case
    {
        const char* name;
        std::string metas;
        int sharps;
        bool found;
    };
    const Case cases[] = {
        {"no key signature: the notes' key", "", 1, false},
        {"a key signature: the file's key", std::string("\x00\xFF\x59\x02\xFD\x00", 6), -3, true},
    };
    for (const Case& c : cases) {
        MidiSong song;
        ASSERT_TRUE(Read(Smf(1, 480, {NoteTrackChunk(0, kGMajorScale, {240}, 200, c.metas)}), song)) << c.name;
        EXPECT_EQ(song.GetKey().Value(), c.sharps) << c.name;
        EXPECT_EQ(song.KeyFound(), c.found) << c.name;
        // Read at 480 a quarter, the song is at 960: every time doubled.
        EXPECT_EQ(song.GetResolution(), 960) << c.name;
        EXPECT_EQ(song.LongestTrackTime(), 2 * (7 * 240 + 200)) << c.name;
    }
}

TEST(SongAnalyses, EveryTrackGetsTheGridOfItsOwnNoteStartsAndTheSongOneOfAll)
{
    MidiSong song;
    const std::string eighths = NoteTrackChunk(0, {60, 62, 64, 65, 67}, {480, 960}, 400);
    const std::string sixteenths = NoteTrackChunk(1, {72, 74, 76, 77, 79}, {240, 480}, 200);
    const std::string even = NoteTrackChunk(2, {48, 50, 52, 53}, {960}, 900);
    ASSERT_TRUE(Read(Smf(1, 960, {eighths, sixteenths, even}), song));
    ASSERT_EQ(song.NumTracks(), 4);
    EXPECT_EQ(song.GetTrack(1)->GetSuggestedGrid(), 480);
    EXPECT_EQ(song.GetTrack(2)->GetSuggestedGrid(), 240);
    // Notes all the same distance apart say nothing about the shortest value.
    EXPECT_EQ(song.GetTrack(3)->GetSuggestedGrid(), 0);
    EXPECT_EQ(song.GetSuggestedGrid(), 240);

    // A song of one track proposes nothing for itself.
    MidiSong single;
    single.AddTrack();
    single.SuggestGrid();
    EXPECT_EQ(single.GetSuggestedGrid(), 0);
}

TEST(SongAnalyses, ChannelAndDrumsComeFromTheFirstChannelMessageAndDrumsAreNamed)
{
    MidiSong song;
    // A system-exclusive message before the notes names no channel.
    const std::string sysex = std::string("\x00\xF0\x03\x7E\x7F\xF7", 6);
    ASSERT_TRUE(Read(Smf(1, 960, {NoteTrackChunk(9, {36, 38}, {480}, 100, sysex), NoteTrackChunk(4, {60, 62}, {480}, 100)}),
                     song));
    ASSERT_EQ(song.NumTracks(), 3);
    EXPECT_EQ(song.GetTrack(1)->GetChannel(), 9);
    EXPECT_TRUE(song.GetTrack(1)->IsDrum());
    EXPECT_EQ(song.GetTrack(1)->GetName(), "Drums");
    EXPECT_EQ(song.GetTrack(2)->GetChannel(), 4);
    EXPECT_FALSE(song.GetTrack(2)->IsDrum());
    // Drums say nothing of the key: the other track's two notes decide it.
    EXPECT_EQ(song.GetKey().Value(), 0);
}

TEST(SongAnalyses, TheReaderTracesThePitchesTheKeyWeightsAndEachTracksGaps)
{
    std::string trace;
    ScopedDebugOutput capture([&trace](const char* text) { trace += text; });
    MidiSong song;
    ASSERT_TRUE(Read(Smf(1, 960, {NoteTrackChunk(0, kGMajorScale, {480, 960}, 400)}), song));
    EXPECT_NE(trace.find("H\xE4ufigkeit der Tonh\xF6hen:\n  c  c#   d  d#   e   f  f#   g  g#   a   b   h \n"
                         "  1   0   1   0   1   0   1   2   0   1   0   1 \n"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("Tonartgewicht:\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\n\n ***  Ausgabe des Delta-T-Histogramms (Track 1):\n  480 -   1\n  960 -   6\n"
                         "Vorschlag: 480\n"),
              std::string::npos)
        << trace;
}
