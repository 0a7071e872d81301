// SongTest.cpp: reading ZOK files into the song model: result codes, header gates, extension blocks,
// note cutting, and damaged files that must end in a read error, never a crash or a wrong success.
#include "zok2oxel/Song.h"
#include "zok2oxel/tests/TestSupport.h"

#include <gtest/gtest.h>

using namespace zoktest;

namespace {

struct ReadOutcome
{
    int result = -1;
    std::string out, err;
};

ReadOutcome ReadBytes(const std::string& bytes, QMB::Song& song)
{
    std::ostringstream out, err;
    ReadOutcome outcome;
    outcome.result = song.Read(bytes, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

ReadOutcome ReadBytes(const std::string& bytes)
{
    QMB::Song song;
    return ReadBytes(bytes, song);
}

SongBuilder OneVoice(int bars)
{
    SongBuilder song;
    song.barCount = bars;
    song.voices = {VoiceSpec{}};
    return song;
}

} // namespace

TEST(SongRead, ResultCodesByFileHead)
{
    const struct { const char* name; std::string bytes; int result; } cases[] = {
        {"QMB5", Bytes({0xF0, 0xF0, 0x00, 0x01}), QMB::kQmb5},
        {"type EC", Bytes({0xF0, 0xEE, 0xEC}), QMB::kTypeEC},
        {"type 02", Bytes({0xF0, 0xEE, 0x02}), QMB::kType02},
        {"type 01", Bytes({0xF0, 0xEE, 0x01}), QMB::kType01},
        {"type 77", Bytes({0xF0, 0xEE, 0x77}), QMB::kOtherType},
        {"not a song", Bytes({0x00, 0x00}), QMB::kNotASong},
        {"empty file", "", QMB::kReadFailed},
        {"one byte", Bytes({0xF0}), QMB::kReadFailed},
        {"song type without data", Bytes({0xF0, 0xEE, 0xED}), QMB::kReadFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome outcome = ReadBytes(c.bytes);
        EXPECT_EQ(outcome.result, c.result);
        if (c.result != QMB::kReadOk) {
            EXPECT_NE(outcome.err.find("Fehler " + std::to_string(c.result) + " beim Lesen des Headers "),
                      std::string::npos) << outcome.err;
        }
    }
}

TEST(SongRead, MinimalSongHasNoMusicAndTheDefaultFontsAndMixer)
{
    QMB::Song song;
    ASSERT_EQ(ReadBytes(SongBuilder().Build(), song).result, QMB::kReadOk);
    EXPECT_EQ(song.voiceCount, 0);
    EXPECT_EQ(song.barCount, 0);
    EXPECT_NEAR(song.version, 1.7, 1e-9);
    EXPECT_TRUE(song.notes.empty());
    ASSERT_EQ(song.fonts.size(), 10u);
    EXPECT_EQ(song.fonts[2].description, "3  Times New Roman 10 italic");
    EXPECT_TRUE(song.fonts[2].data.italic);
    EXPECT_EQ(song.fonts[3].data.face, "Arial");
    EXPECT_EQ(song.fonts[3].data.weight, 700);
    EXPECT_EQ(song.fonts[3].data.height, -16);
    EXPECT_EQ(song.fonts[0].data.quality, 2);
    EXPECT_FALSE(song.fonts[4].defined);
    EXPECT_EQ(song.mixer.channelCount, 0);
    EXPECT_EQ(song.ChannelVolume(1), 100);
    EXPECT_EQ(song.ChannelPan(1), 63);
    EXPECT_EQ(song.zoom, 100);
}

// Version 1.7 is not above 1.7: the 38 bytes of the later header are absent.
// A song claiming 1.8 needs them, and the same bytes then fail to read.
TEST(SongRead, VersionGatesFollowTheVersionTextAsWritten)
{
    SongBuilder song;
    const std::string bytes = song.Build();
    EXPECT_EQ(ReadBytes(bytes).result, QMB::kReadOk);
    std::string claimsLater = bytes;
    claimsLater[6] = '8';  // "11.7" -> "11.8"
    EXPECT_EQ(ReadBytes(claimsLater).result, QMB::kReadFailed);

    for (const char* version : {"11.8", "11.9", "12.0", "12.5", "13.0", "11.5"}) {
        SCOPED_TRACE(version);
        SongBuilder later = OneVoice(1);
        later.versionText = version;
        later.nameMode = 3;
        later.bars = {{Bar({NoteSpec().Bytes()})}};
        QMB::Song read;
        ASSERT_EQ(ReadBytes(later.Build(), read).result, QMB::kReadOk);
        EXPECT_EQ(read.nameMode, std::stod(version) > 11.71 ? 3 : 0);
        EXPECT_EQ(read.NotesOf(0, 0).size(), 1u);
    }
}

TEST(SongRead, VoiceRecordsNamesAndAbbreviations)
{
    SongBuilder builder = OneVoice(1);
    builder.voices[0] = VoiceSpec{"Violine [Vl.]", 123, 1, -2, 1, 384, 4, -1, 10, 0, 0, 2};
    QMB::Song song;
    ASSERT_EQ(ReadBytes(builder.Build(), song).result, QMB::kReadOk);
    const QMB::VoiceRecord& voice = song.voices[0];
    EXPECT_EQ(voice.name, "Violine");
    EXPECT_EQ(voice.abbreviation, "Vl.");
    EXPECT_EQ(voice.y, 123);
    EXPECT_EQ(voice.lineCount, 1);
    EXPECT_EQ(voice.transposition, -2);
    EXPECT_EQ(voice.smallStaff, 1);
    EXPECT_EQ(voice.beaming, 384);
    EXPECT_EQ(voice.clef, 4);
    EXPECT_EQ(voice.midiChannel, 10);
    EXPECT_EQ(voice.visible, 0);
    EXPECT_EQ(voice.audible, 0);
    EXPECT_EQ(voice.joinsPrevious, 2);
}

TEST(SongRead, AVoiceWithoutStoredBarsStillHasOneBarString)
{
    SongBuilder builder = OneVoice(2);
    builder.voices[0].storedBars = 0;
    builder.bars = {{Bar({NoteSpec().Bytes()})}};
    QMB::Song song;
    ASSERT_EQ(ReadBytes(builder.Build(), song).result, QMB::kReadOk);
    EXPECT_EQ(song.NotesOf(0, 0).size(), 1u);
    EXPECT_TRUE(song.NotesOf(0, 1).empty());
}

TEST(SongRead, NotesAreCutAtTheirNumberedMarkers)
{
    const struct { const char* name; std::string bar; std::vector<std::string> notes; } cases[] = {
        {"two notes", Bytes({0xFE, 1, 0xAA, 0xFE, 2, 0xBB, 0xCC}), {"\xAA", "\xBB\xCC"}},
        {"no note 1", Bytes({0xFE, 2, 0xAA}), {}},
        {"a marker of another number inside a note", Bytes({0xFE, 1, 0xFE, 3, 0xFE, 2, 7}), {"\xFE\x03", "\x07"}},
        {"bytes before note 1", Bytes({9, 9, 0xFE, 1, 5}), {"\x05"}},
        {"empty bar", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SongBuilder builder = OneVoice(1);
        builder.bars = {{c.bar}};
        QMB::Song song;
        ASSERT_EQ(ReadBytes(builder.Build(), song).result, QMB::kReadOk);
        EXPECT_EQ(song.NotesOf(0, 0), c.notes);
    }
}

TEST(SongRead, VoltasAndTheRepairOfABarInTheHighByte)
{
    SongBuilder builder = OneVoice(4);
    builder.voltas = Bytes({0xFF, 0xFF}) + Word(2) + Bytes({1, 121, 0}) + Bytes({0xFF, 0xFF}) + Word(0x0300)
                     + Bytes({2, 120, 0});
    QMB::Song song;
    const ReadOutcome outcome = ReadBytes(builder.Build(), song);
    ASSERT_EQ(outcome.result, QMB::kReadOk);
    ASSERT_EQ(song.voltas.size(), 2u);
    EXPECT_EQ(song.voltas[0].bar, 2);
    EXPECT_EQ(song.voltas[0].value, 1);
    EXPECT_EQ(song.voltas[1].bar, 3);
    EXPECT_EQ(song.barVolta, (std::vector<int>{-1, 0, 1, -1}));
    EXPECT_EQ(outcome.out, "Kaputte Taktklammer-Taktnummer repariert\n");

    SongBuilder old = OneVoice(2);
    old.versionText = "11.5";
    old.voltas = Bytes({0xFF, 2, 1, 120, 0});
    QMB::Song oldSong;
    ASSERT_EQ(ReadBytes(old.Build(), oldSong).result, QMB::kReadOk);
    EXPECT_EQ(oldSong.barVolta, (std::vector<int>{-1, 0}));
}

TEST(SongRead, TextObjects)
{
    SongBuilder builder = OneVoice(1);
    builder.texts = Bytes({0xFF, 0xFF, 2}) + Word(1) + Word(5060) + Word(4994) + Bytes({3, 1, 0}) + Str("Allegro");
    QMB::Song song;
    ASSERT_EQ(ReadBytes(builder.Build(), song).result, QMB::kReadOk);
    ASSERT_EQ(song.texts.size(), 1u);
    const QMB::TextRecord& text = song.texts[0];
    EXPECT_EQ(text.voice, 2);
    EXPECT_EQ(text.bar, 1);
    EXPECT_EQ(text.x, 60);
    EXPECT_EQ(text.y, -6);
    EXPECT_EQ(text.style, 3);
    EXPECT_EQ(text.centred, 1);
    EXPECT_EQ(text.text, "Allegro");
}

TEST(SongRead, ExtensionBlocks)
{
    SongBuilder builder = OneVoice(3);
    builder.blocks = {
        TypedBlock(1, Byte(7) + std::string(21, 'g')),  // the control byte '2' (50) ends the list
        TypedBlock(2, Str(Bytes({0xFF, 0xFF, 0, 2, 3, 1}))),
        TypedBlock(3, Word(41)),
        TypedBlock(4, Bytes({2, 0, 0}) + Word(5010) + Byte(2)),
        TypedBlock(5, Bytes({3, 1, 1})),
        TypedBlock(7, ""),
        TypedBlock(9, Word(1) + Word(3)),
        TypedBlock(10, Bytes({0x0F, 52, 4, 0})),
        TypedBlock(13, Bytes({0, 0, 0, 0, 1})),
        TypedBlock(14, std::string(20, '\x02')),
        TypedBlock(15, Str("drums")),
        TypedBlock(6, "MIXER:" + Bytes({2, 4, 127}) + Str("V") + Bytes({0, 7, 90, 80}) + Str("H") + Bytes({0, 91, 1, 2})
                          + Str("C") + Bytes({0, 93, 3, 4}) + Str("P") + Bytes({0, 10, 30, 40})),
        Bytes({1, 2, 3}),  // an untyped block is skipped
    };
    QMB::Song song;
    const ReadOutcome outcome = ReadBytes(builder.Build(), song);
    ASSERT_EQ(outcome.result, QMB::kReadOk) << outcome.err;
    EXPECT_EQ(song.grids[7], std::string(21, 'g'));
    ASSERT_EQ(song.clefChanges[0].size(), 1u);
    EXPECT_EQ(song.clefChanges[0][0].bar, 2);
    EXPECT_EQ(song.clefChanges[0][0].note, 3);
    EXPECT_EQ(song.clefChanges[0][0].clef, 1);
    EXPECT_EQ(song.voices[0].sound, 41);
    EXPECT_EQ(song.barNumberMode, 2);
    EXPECT_EQ(song.barNumberOffset, 10);
    EXPECT_EQ(song.barNumberFrame, 2);
    EXPECT_EQ(song.clefIndication, 1);
    EXPECT_TRUE(song.hideEmptyStaves);
    EXPECT_EQ(song.emptyStaffMode, 1);
    EXPECT_EQ(song.barNumberSteps, (std::vector<int>{1, 3}));
    EXPECT_EQ(song.voices[0].extensionFlags, 0x0D);
    EXPECT_EQ(song.voices[0].shift, 2);
    EXPECT_EQ(song.voices[0].sizeCode, 4);
    EXPECT_EQ(song.categoryFonts, std::string(20, '\x02'));
    EXPECT_EQ(song.drumMaps[0], "drums");
    EXPECT_EQ(song.mixer.channelCount, 2);
    EXPECT_EQ(song.ChannelVolume(2), 80);
    EXPECT_EQ(song.ChannelPan(1), 30);
    EXPECT_EQ(song.ChannelVolume(3), 100);
    EXPECT_EQ(song.ChannelPan(3), 63);
}

TEST(SongRead, ZoomBlock)
{
    const struct { const char* digits; double zoom; } cases[] = {
        {"150", 150}, {"250", 100}, {"15", 100}, {"80", 80}, {"20", 20}, {"1x0", 100}, {"", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        SongBuilder builder;
        builder.blocks = {TypedBlock(16, c.digits)};
        QMB::Song song;
        ASSERT_EQ(ReadBytes(builder.Build(), song).result, QMB::kReadOk);
        EXPECT_EQ(song.zoom, c.zoom);
    }
}

TEST(SongRead, FontTableOfLaterVersions)
{
    SongBuilder builder;
    builder.versionText = "13.0";
    std::string logFont(50, '\0');
    logFont[0] = static_cast<char>(0xE6);  // height -26, little-endian
    logFont[1] = static_cast<char>(0xFF);
    logFont[8] = static_cast<char>(0xBC);  // weight 700
    logFont[9] = 0x02;
    logFont.replace(18, 7, "Georgia");
    builder.fonts = Byte(2) + Bytes({5, 1, 1}) + Str("Titel") + Str(logFont) + Str("x") + Bytes({6, 0, 0}) + Str("");
    QMB::Song song;
    ASSERT_EQ(ReadBytes(builder.Build(), song).result, QMB::kReadOk);
    ASSERT_EQ(song.fonts.size(), 2u);
    EXPECT_EQ(song.fonts[0].data.face, "Georgia");
    EXPECT_EQ(song.fonts[0].data.height, -26);
    EXPECT_EQ(song.fonts[0].data.weight, 700);
    EXPECT_FALSE(song.fonts[1].defined);
    EXPECT_EQ(song.fonts[1].description, "Font Nr...");
}

TEST(SongRead, ColumnRecordSizeIsDecidedByTheFirstTellingTable)
{
    const struct { const char* name; std::vector<size_t> lengths; int size; } cases[] = {
        {"no tables", {}, 14},
        {"two records of 10", {29}, 10},
        {"one record of 14", {23}, 14},
        {"70 bytes say nothing, the next decides", {79, 19}, 10},
        {"short strings say nothing", {5, 0, 23}, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMB::Song song;
        for (size_t length : c.lengths)
            song.columnTables.push_back(std::string(length, 'x'));
        EXPECT_EQ(song.ColumnRecordSize(), c.size);
    }
}

// Damaged files: every one ends in result 8 with a message naming what and
// where, never a crash, an endless loop or "not supported".
TEST(SongRead, DamageIsAReadErrorWithAMessage)
{
    auto withVoices = [](int count) {
        SongBuilder song;
        song.voices.assign(count, VoiceSpec{});
        return song;
    };
    SongBuilder negativeString;
    SongBuilder storedBeyond = OneVoice(1);
    storedBeyond.voices[0].storedBars = 2;
    SongBuilder gridBeyond;
    gridBeyond.blocks = {TypedBlock(1, Byte(35) + std::string(21, 'g'))};
    SongBuilder noControlByte;
    noControlByte.blocks = {Bytes({0xFF, 0xFF, 6}) + "MIXER:x"};
    SongBuilder tooManyNotes = OneVoice(1);
    {
        std::vector<std::string> notes(255, NoteSpec().Bytes());
        tooManyNotes.bars = {{Bar(notes)}};
    }
    SongBuilder missingMeter = OneVoice(2);
    missingMeter.barMeters = Bytes({0, 1});
    SongBuilder shortBarTable = OneVoice(3);
    shortBarTable.barKeys = Bytes({20, 20});
    SongBuilder badVolta = OneVoice(2);
    badVolta.voltas = Bytes({0xFF, 0x00, 0, 1, 1, 120, 0});
    SongBuilder badText = OneVoice(1);
    badText.texts = Bytes({0xFF, 0x01, 1});
    SongBuilder badMixer;
    badMixer.blocks = {TypedBlock(6, "MIXER:" + Bytes({2, 4, 127}))};

    const struct { const char* name; std::string bytes; const char* message; } cases[] = {
        {"65 voices", withVoices(65).Build(), "Stimmenzahl 65"},
        {"negative string length", Bytes({0xF0, 0xEE, 0xED, 0xFF, 0xFE}), "Negative Textl"},
        {"control bytes", [] { std::string b = SongBuilder().Build(); b[16] = 13; return b; }(), "Kontrollbyte 12"},
        {"stored bars beyond the song", storedBeyond.Build(), "gespeicherte Takte"},
        {"grid number 35", gridBeyond.Build(), "Griffbild-Nummer 35"},
        {"block without control byte 50", noControlByte.Build(), "Kontrollbyte '50' nicht gefunden"},
        {"255 notes in a bar", tooManyNotes.Build(), "Mehr als 254"},
        {"meter number without meter", missingMeter.Build(), "Taktart 1"},
        {"bar tables shorter than the bars", shortBarTable.Build(), "Takttabellen"},
        {"volta marker", badVolta.Build(), "Marke FF FF fehlt"},
        {"text marker", badText.Build(), "Marke FF FF fehlt"},
        {"mixer cut short", badMixer.Build(), "Dateiende"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome outcome = ReadBytes(c.bytes);
        EXPECT_EQ(outcome.result, QMB::kReadFailed);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

// Every prefix of a rich song is a truncated file: each must give result 8.
TEST(SongRead, EveryTruncationIsAReadError)
{
    SongBuilder builder = OneVoice(3);
    builder.versionText = "13.0";
    builder.layoutPresent = 1;
    builder.texts = Bytes({0xFF, 0xFF, 1}) + Word(1) + Word(5000) + Word(5000) + Bytes({0, 0, 0}) + Str("T");
    builder.blocks = {TypedBlock(16, "150")};
    builder.columnTables = {std::string(19, '\0')};
    builder.bars = {{Bar({NoteSpec().Bytes()}), Bar({NoteSpec().Bytes()}), ""}};
    std::string layout;
    for (int i = 0; i < 9; ++i)
        layout += Word(100);
    layout += Word(1) + Word(0) + Word(1) + Word(100) + Word(1) + Word(3) + Word(50) + Str("") + Byte(0);
    builder.layout = layout;
    const std::string whole = builder.Build();
    ASSERT_EQ(ReadBytes(whole).result, QMB::kReadOk);
    for (size_t length = 3; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(ReadBytes(whole.substr(0, length)).result, QMB::kReadFailed);
    }
}

TEST(SongRead, LayoutRecord)
{
    SongBuilder builder = OneVoice(2);
    builder.versionText = "12.5";
    builder.layoutPresent = 1;
    std::string layout;
    for (int w : {0, 992, 712, 0, 0, 50, 40, 60, 70})
        layout += Word(w);
    layout += Word(1) + Word(12) + Word(2);
    layout += Word(90) + Word(1) + Word(1) + Word(150) + Str("skip");
    layout += Word(80) + Word(2) + Word(2) + Word(250) + Str("");
    layout += Byte(1) + Word(0) + Bytes({0, 1, 0}) + Word(0) + Word(0) + Word(0) + Word(0);
    builder.layout = layout;
    QMB::Song song;
    ASSERT_EQ(ReadBytes(builder.Build(), song).result, QMB::kReadOk);
    EXPECT_EQ(song.layout.pageWords[1], 992);
    EXPECT_EQ(song.layout.indent, 12);
    ASSERT_EQ(song.layout.pages.size(), 1u);
    ASSERT_EQ(song.layout.pages[0].lines.size(), 2u);
    EXPECT_EQ(song.layout.pages[0].lines[1].barWidth, 80);
    EXPECT_EQ(song.layout.pages[0].lines[1].y, std::vector<int>{250});
    EXPECT_TRUE(song.layout.pageNumbers);
    EXPECT_TRUE(song.layout.pageNumberAtTop);
}
