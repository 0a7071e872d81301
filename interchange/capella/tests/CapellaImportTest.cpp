// CapellaImportTest.cpp: capella files opened and appended through the
// document loader: the notes, lyrics and texts that arrive, and damaged files
// that leave the open document as it was and no converted file behind.
#include "interchange/capella/CapellaToOxel.h"
#include "interchange/capella/tests/CapellaBytes.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/LogSink.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/ScriptImport.h"
#include "notation/EventLyrics.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "text/VText.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace captest;
namespace fs = std::filesystem;

namespace {

class CapellaImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLanguage(0);
        InstallCapellaImport();
    }
    void TearDown() override { SetCapella3Converter(nullptr); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        TempFolder::Write(_dir / name, bytes);
        return (_dir / name).string();
    }

    std::vector<Event*> Events(const Doc& doc, int voice = 0)
    {
        std::vector<Event*> events;
        Piece* piece = doc.GetActivePiece();
        if (!piece || voice >= piece->NumVoices())
            return events;
        for (Event* e = piece->GetVoice(voice)->GetFirstEvent(); e; e = e->_next)
            events.push_back(e);
        return events;
    }

    TempFolder _dir;
    RecordingUi _recording;
    ScopedUi _ui{&_recording};
};

// Two staves in a brace, lyrics, a title on the page, a key and a chord.
ScoreBytes Song()
{
    ScoreBytes s;
    s.layouts[0].name = "Voice";
    LayoutBytes bass;
    bass.clef = ClefByte(2, 0, 1);
    bass.name = "Bass";
    s.layouts.push_back(bass);
    s.brackets = {{0, 1, true}};
    s.pageTexts = {SimpleText(0, -64, 1, FontDefinition("Times", 20000, 700), "My Song")};
    ChordExtras la;
    la.verses = {{"1.", "Sun", true, false}};
    ChordExtras ny;
    ny.verses = {{"", "ny", false, false}};
    Dur half;
    half.code = 1;
    s.systems = {SystemBytes(
        {StaffBytes(0, {VoiceBytes({KeyObj(1), Chord(Dur{}, {HeadBytes(-7)}, la), Chord(Dur{}, {HeadBytes(-6, 1)}, ny),
                                    Chord(half, {HeadBytes(-7), HeadBytes(-5), HeadBytes(-3)})})}),
         StaffBytes(1, {VoiceBytes({KeyObj(1), RestObj(Dur{}), NoteBytes(0), Chord(half, {HeadBytes(3)})})})})};
    return s;
}

} // namespace

TEST_F(CapellaImport, OpensWithExactNotesLyricsAndTexts)
{
    const std::string path = Write("song.cap", Song().Build());
    Doc doc;
    LoadByFileType(doc, FileLoadInfo(path));
    Piece* piece = doc.GetActivePiece();
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->NumVoices(), 2);
    const std::vector<Event*> upper = Events(doc, 0);
    ASSERT_EQ(upper.size(), 3u);
    // In G major step -7 over the G clef is g1 (step 39); the raised step is a sharp.
    // capella counts steps from the key's tonic: step -6 with a raised head is a sharp a1.
    // Accidental codes: 0 none, 2 sharp.
    struct Expected { int noteCount, step, acc, ticks; } cases[] = {{1, 39, 0, 960}, {1, 40, 2, 960}, {3, 39, 0, 1920}};
    for (size_t i = 0; i < upper.size(); ++i) {
        auto* chord = dynamic_cast<SONote*>(upper[i]);
        ASSERT_NE(chord, nullptr) << i;
        ASSERT_EQ(chord->GetNoteCount(), cases[i].noteCount) << i;
        EXPECT_EQ(chord->GetNote(0)._step, cases[i].step) << i;
        EXPECT_EQ(chord->GetNote(0)._acc, cases[i].acc) << i;
        EXPECT_EQ(chord->_noteValue.GetTicks(), cases[i].ticks) << i;
    }
    EXPECT_EQ(dynamic_cast<SONote*>(upper[2])->GetNote(1)._step, 41);
    EXPECT_EQ(dynamic_cast<SONote*>(upper[2])->GetNote(2)._step, 43);
    ASSERT_NE(upper[0]->_pLyrics, nullptr);
    const std::string first = upper[0]->_pLyrics->LineToText(0);
    EXPECT_EQ(first.substr(0, 2), "1.");
    EXPECT_EQ(first.substr(first.size() - 4), "Sun-");
    ASSERT_NE(upper[1]->_pLyrics, nullptr);
    EXPECT_EQ(upper[1]->_pLyrics->LineToText(0), "ny");
    const std::vector<Event*> lower = Events(doc, 1);
    ASSERT_EQ(lower.size(), 3u);
    EXPECT_EQ(dynamic_cast<SONote*>(lower[0]), nullptr);   // the rest
    // Bass clef: step 0 is c, which in G major is the tonic g (step 32).
    EXPECT_EQ(dynamic_cast<SONote*>(lower[1])->GetNote(0)._step, 32);
    // The page title arrives as a text of the page in its own style.
    std::vector<std::string> texts;
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* text = dynamic_cast<VText*>(doc.GetVListElement(i)))
            texts.push_back(text->GetPlainText());
    EXPECT_EQ(texts, (std::vector<std::string>{"My Song"}));
    EXPECT_EQ(doc._name, path);
    EXPECT_TRUE(doc._path.empty());
    EXPECT_FALSE(doc._modified);
}

TEST_F(CapellaImport, DamagedFilesLeaveTheDocumentAndNoConvertedFile)
{
    const std::string good = Song().Build();
    const struct { const char* name; std::string bytes; const char* message; } cases[] = {
        {"short.cap", good.substr(0, good.size() / 2), "unexpected end of file"},
        {"cut.cap", good.substr(0, good.size() - 1), "unexpected end of file"},
        // the page text's type byte, 42 bytes before its font's face name, made 16
        {"type.cap", [&] { std::string b = good; b[b.find("Times") - 42] = 16; return b; }(), "unknown draw-object type"},
        {"old.cap", std::string("\x89\xe2\xb3\x74", 4) + good.substr(4), "veraltete capella-2.0-Format"},
        {"none.cap", "not a score at all", "kein capella-Format"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        ASSERT_EQ(ReadOxelText(doc, "Set doctitle Kept Music Voice c | End End", true), 0);
        doc._path = "/somewhere/kept.tvn";
        const std::string path = Write(c.name, c.bytes);
        std::string message;
        try {
            LoadByFileType(doc, FileLoadInfo(path));
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_NE(message, "");
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(doc._docTitle, "Kept");
        EXPECT_EQ(doc._path, "/somewhere/kept.tvn");
        EXPECT_EQ(Events(doc).size(), 1u);
    }
    // The converted file appears only for a file read whole.
    std::string temp;
    EXPECT_EQ(ImportCapella3File(Write("short2.cap", good.substr(0, 100)), temp, false, (_dir / "").string()).code, 3);
    EXPECT_TRUE(temp.empty());
    EXPECT_FALSE(fs::exists(_dir / "tmp-short2.oxel"));
    EXPECT_FALSE(fs::exists(_dir / "tmp-short2.oxel.part"));
    const CommentedInt done = ImportCapella3File(Write("whole.cap", good), temp, false, (_dir / "").string());
    EXPECT_EQ(done.code, 0) << done.comment;
    EXPECT_EQ(temp, (_dir / "tmp-whole.oxel").string());
    EXPECT_TRUE(fs::exists(temp));
}

TEST_F(CapellaImport, AppendingKeepsTheOpenLayoutAndAddsAPiece)
{
    const std::string path = Write("song.cap", Song().Build());
    Doc doc;
    ASSERT_EQ(ReadOxelText(doc, "Set doctitle Kept Music Voice c | End End", true), 0);
    const int before = doc.NumPieces();
    FileLoadInfo info(path);
    info._appendMode = true;
    LoadByFileType(doc, info);
    EXPECT_EQ(doc.NumPieces(), before + 1);
    EXPECT_EQ(doc._docTitle, "Kept");
}

TEST_F(CapellaImport, EveryDrawObjectTypeLoadsWithoutComplaint)
{
    Dur d;
    d.attached = EveryDrawObject();
    ScoreBytes s;
    s.systems = {SystemBytes({StaffBytes(0, {VoiceBytes({Chord(d, {HeadBytes(0)}), NoteBytes(1), NoteBytes(2),
                                                         NoteBytes(3)})})})};
    Doc doc;
    LoadByFileType(doc, FileLoadInfo(Write("drawn.cap", s.Build())));
    EXPECT_EQ(Events(doc).size(), 4u);
    std::vector<std::string> texts;
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* text = dynamic_cast<VText*>(doc.GetVListElement(i)))
            texts.push_back(text->GetPlainText());
    // Only the note that a picture could not be shown: the reader found nothing to warn about.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Metafile pictures cannot be shown here", 0), 0u) << texts[0];
}

TEST_F(CapellaImport, TheProgramsDebugSettingsAddMarkerTextsAndTraceLines)
{
    const std::string path = Write("song.cap", Song().Build());
    const std::string out = (_dir / "song.oxel").string();
    const bool debug = AppSettings::_capellaDebug, debugEx = AppSettings::_capellaDebugEx;
    const int capimport = DebugSwitches::_capimport;
    ConvertCapellaFile(path, out, false);
    const std::string plain = TempFolder::Read(out);
    EXPECT_EQ(plain.find("style=capdbg"), std::string::npos);

    // With the extended debug setting every lyric list is also a marker text;
    // with the trace switch each system's length is traced.
    AppSettings::_capellaDebugEx = true;
    DebugSwitches::_capimport = 1;
    struct Collect : LogSink
    {
        std::string text;
        void AddText(const char* t) override { text += t; }
    } traced;
    {
        const ScopedLogWin window(&traced);
        ConvertCapellaFile(path, out, false);
    }
    const std::string marked = TempFolder::Read(out);
    EXPECT_NE(marked.find(" Text{style=capdbg x=0 y=600}{"), std::string::npos) << marked;
    EXPECT_NE(traced.text.find("System 0: Dauer = "), std::string::npos) << traced.text;
    AppSettings::_capellaDebug = debug;
    AppSettings::_capellaDebugEx = debugEx;
    DebugSwitches::_capimport = capimport;
}
