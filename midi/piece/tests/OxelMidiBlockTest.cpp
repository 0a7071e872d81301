// OxelMidiBlockTest.cpp: a document's "Midi ... End" block imports its MIDI file as a
// piece with the block's options, and "Set pianoroll" puts a piano-roll picture of one
// bar of one staff after the piece; the document is written, read back and written
// again to the same text.
#include "document/tests/PieceOxelFixture.h"

#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "files/oxel/document/OxelMidiBlock.h"
#include "layout/shapes/ExtraRects.h"
#include "layout/shapes/VShape.h"
#include "midi/MidiFile.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiExport.h"
#include "midi/piece/PieceMidiImport.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The reader's MIDI import for one test, and the one before put back after it.
struct InstalledOxelMidiImport
{
    OxelMidiImporter before = TheOxelMidiImporter();
    InstalledOxelMidiImport() { SetOxelMidiImporter(&MidiBlockToOxel); }
    ~InstalledOxelMidiImport() { SetOxelMidiImporter(before); }
};

// Two staves; the second staff's second bar holds g, a, g.
const char* const kRollSource = "Music\nStaff{name=\"Up\"}\nStaff{name=\"Down\"}\n"
                                "Voice\n Time{4/4} 1c | 2d 2e | 1f |\nEnd\n"
                                "Voice\n Time{4/4} 1c | 4g 4a 2g | 1c |\nEnd\nEnd\n";

std::vector<PianoRollGraphic*> PianoRolls(Doc& doc)
{
    std::vector<PianoRollGraphic*> rolls;
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* shape = dynamic_cast<VShape*>(doc.GetVListElement(i)))
            if (auto* roll = dynamic_cast<PianoRollGraphic*>(shape->GetShape()))
                rolls.push_back(roll);
    return rolls;
}

std::string WrittenDoc(Doc& doc)
{
    std::ostringstream out;
    WriteDocOxel(doc, out, "roll", OxelExportOptions());
    return out.str();
}

// The document file read as the program reads it (layout kept); the reader's messages in `messages`.
int ReadDocFile(Doc& doc, const std::filesystem::path& path, std::string* messages = nullptr)
{
    std::istringstream stream(TempFolder::Read(path));
    ParserInput input = ParserInput::File(&stream, path.string());
    DocParser reader(&input, nullptr, &doc, nullptr);
    const int result = reader.Parse(true);
    if (messages)
        for (const std::string& m : *reader.messages)
            *messages += m + "\n";
    return result;
}

std::string ReadProblems(const RecordingUi& ui)
{
    std::string all;
    for (const std::string& box : ui.boxes)
        all += box + "\n";
    return all;
}

// Writes the piece of the Oxel text `oxel` as the Standard MIDI File `file`
// (960 ticks a quarter), the song a document's block then imports.
void WriteSongOf(const char* oxel, const std::filesystem::path& file)
{
    PieceFromOxel source(oxel);
    ASSERT_NE(source.piece, nullptr);
    std::string error;
    ASSERT_TRUE(ExportPieceAsMidiFile(source.P(), file, 1, 960, &error)) << error;
}

}  // namespace

TEST(OxelMidiBlock, APianoRollFollowsTheImportedPieceAndTheDocumentReadsBackTheSame)
{
    InstalledOxelMidiImport installed;
    TempFolder folder;
    WriteSongOf(kRollSource, folder / "roll.mid");
    ASSERT_FALSE(HasFatalFailure());
    // Bar 2 of staff 2, both counted from 1 in the document.
    TempFolder::Write(folder / "roll.oxel", "Midi\nSet file \"roll.mid\"\nSet pianoroll 2,2\nEnd\n");

    RecordingUi ui;
    ScopedUi uiHook(&ui);
    Doc first;
    ASSERT_EQ(ReadDocFile(first, folder / "roll.oxel"), DocParser::kReadToEnd) << ReadProblems(ui);
    ASSERT_EQ(first.NumPieces(), 1) << ReadProblems(ui);
    Piece& piece = *first.GetPiece(0);
    ASSERT_EQ(piece.NumStaves(), 2);
    EXPECT_EQ(piece.GetStaff(1)->_name, "Down");
    // The picture comes after the piece in the page flow, filled with g, a, g.
    const std::vector<PianoRollGraphic*> rolls = PianoRolls(first);
    ASSERT_EQ(rolls.size(), 1u);
    int rollAt = -1;
    for (int i = 0; i < first.NumVListElements(); ++i)
        if (auto* shape = dynamic_cast<VShape*>(first.GetVListElement(i)); shape && shape->GetShape() == rolls[0])
            rollAt = i;
    EXPECT_GT(rollAt, first.FindVListElement(&piece));
    const PianoRollGraphic& roll = *rolls[0];
    ASSERT_EQ(roll._notes.size(), 3u);
    std::vector<int> starts, rows;
    for (const PianoRollGraphic::Note& n : roll._notes) {
        starts.push_back(n.start);
        rows.push_back(n.pitch);
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 960, 1920}));
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(roll._top, 1);
    EXPECT_EQ(roll._length, 3840);

    // Written, read back and written again: the same text; the picture keeps its place
    // and size (its notes are the import's and are not stored).
    const std::string written = WrittenDoc(first);
    EXPECT_NE(written.find("VPianoRollGraphic"), std::string::npos) << written;
    Doc second;
    ASSERT_EQ(ReadOxelText(second, written, true), DocParser::kReadToEnd) << ReadProblems(ui) << written;
    ASSERT_EQ(second.NumPieces(), 1);
    ASSERT_EQ(PianoRolls(second).size(), 1u) << written;
    EXPECT_TRUE(PianoRolls(second)[0]->_notes.empty());
    EXPECT_EQ(WrittenDoc(second), written);
}

TEST(OxelMidiBlock, TheBlocksOptionsReachTheImport)
{
    InstalledOxelMidiImport installed;
    TempFolder folder;
    WriteSongOf(kRollSource, folder / "song.mid");
    ASSERT_FALSE(HasFatalFailure());
    struct Case
    {
        const char* name;
        const char* sets;
        int staves;
        int bars;
        const char* title;      // expected in the written piece, or empty
        const char* notText;    // expected to be absent from the written document
    };
    const Case cases[] = {
        {"every track", "", 2, 3, "", "errmsg"},
        {"the second track only", "Set tracks 2\n", 1, 3, "", "\"Up\""},
        {"two bars", "Set maxbar 2\n", 2, 2, "", "errmsg"},
        {"the title from the file's name", "Set autocreatetitle 1\n", 2, 3, "song", "errmsg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder::Write(folder / "doc.oxel", std::string("Midi\nSet file \"song.mid\"\n") + c.sets + "End\n");
        RecordingUi ui;
        ScopedUi uiHook(&ui);
        Doc doc;
        std::string messages;
        ASSERT_EQ(ReadDocFile(doc, folder / "doc.oxel", &messages), DocParser::kReadToEnd) << ReadProblems(ui);
        ASSERT_EQ(doc.NumPieces(), 1);
        EXPECT_EQ(doc.GetPiece(0)->NumStaves(), c.staves);
        EXPECT_EQ(doc.GetPiece(0)->NumBars(), c.bars);
        const std::string written = WrittenDoc(doc);
        if (*c.title) {
            EXPECT_NE(written.find(std::string("Set title {") + c.title), std::string::npos) << written;
        }
        EXPECT_EQ(written.find(c.notText), std::string::npos) << written;
        EXPECT_TRUE(PianoRolls(doc).empty());
    }
}

TEST(OxelMidiBlock, AFileThatIsNoMidiFileLeavesAnErrorTextAndNoPiece)
{
    InstalledOxelMidiImport installed;
    TempFolder folder;
    TempFolder::Write(folder / "bad.mid", "MThd but nothing else");
    TempFolder::Write(folder / "doc.oxel", "Midi\nSet file \"bad.mid\"\nSet pianoroll 1\nSet strategy 2\nEnd\n"
                                           "Music Voice c | End End\n");
    RecordingUi ui;
    ScopedUi uiHook(&ui);
    Doc doc;
    std::string messages;
    ASSERT_EQ(ReadDocFile(doc, folder / "doc.oxel", &messages), DocParser::kReadToEnd) << ReadProblems(ui);
    // Reading went on after the block: the next piece is there, the failed one is not.
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(doc.GetPiece(0)->NumStaves(), 1);
    EXPECT_TRUE(PianoRolls(doc).empty());
    const std::string written = WrittenDoc(doc);
    EXPECT_NE(written.find("Exception beim Verarbeiten des Midifiles"), std::string::npos) << written;
    EXPECT_NE(messages.find("Set strategy: not used by this MIDI import"), std::string::npos) << messages;
}

TEST(OxelMidiBlock, TheParameterReportListsTheQuantisationAndTheSwitches)
{
    InstalledOxelMidiImport installed;
    TempFolder folder;
    WriteSongOf("Music\nVoice\n Time{4/4} 4c d e f |\nEnd\nEnd\n", folder / "one.mid");
    ASSERT_FALSE(HasFatalFailure());
    TempFolder::Write(folder / "doc.oxel",
                      "Midi\nSet file \"one.mid\"\nSet quantisation 8\nSet triplets 1\nSet parameterdump 1\nEnd\n");
    RecordingUi ui;
    ScopedUi uiHook(&ui);
    Doc doc;
    std::string messages;
    ASSERT_EQ(ReadDocFile(doc, folder / "doc.oxel", &messages), DocParser::kReadToEnd) << ReadProblems(ui);
    ASSERT_EQ(doc.NumPieces(), 1);
    const std::string written = WrittenDoc(doc);
    // The report follows the piece as a text of the debug style (the writer keeps one blank between words).
    const size_t report = written.find("Text{STYLE=\"Debug\"");
    ASSERT_NE(report, std::string::npos) << written;
    EXPECT_GT(report, written.find("End % Music"));
    EXPECT_NE(written.find("Quantisation : 8 ", report), std::string::npos) << written;
    EXPECT_NE(written.find("Triplets : 1 ", report), std::string::npos) << written;
    EXPECT_NE(written.find("Quintolen : 0 ", report), std::string::npos) << written;
}

TEST(OxelMidiBlock, TheQuantisationTreeOfTheAskedBarIsWrittenOnlyInsideTheDocumentsFolder)
{
    InstalledOxelMidiImport installed;
    TempFolder folder, elsewhere;
    WriteSongOf(kRollSource, folder / "song.mid");
    ASSERT_FALSE(HasFatalFailure());
    const std::string outside = (elsewhere / "outside.gif").string();
    struct Case
    {
        const char* name;
        std::string treeFile;
        std::filesystem::path graph;   // where the graph must be, or empty: nowhere
        const char* message;
    };
    const Case cases[] = {
        {"beside the document", "tree.gif", folder / "tree.dot", ""},
        {"outside the document's folders", outside, {}, "lies outside the document's folders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bar 2 of staff 2, counted from 1 in the document.
        TempFolder::Write(folder / "doc.oxel", "Midi\nSet file \"song.mid\"\nSet qtree 2,2\nSet qtreefile \"" +
                                                   c.treeFile + "\"\nEnd\n");
        RecordingUi ui;
        ScopedUi uiHook(&ui);
        Doc doc;
        std::string messages;
        ASSERT_EQ(ReadDocFile(doc, folder / "doc.oxel", &messages), DocParser::kReadToEnd) << ReadProblems(ui);
        ASSERT_EQ(doc.NumPieces(), 1);
        EXPECT_EQ(doc.GetPiece(0)->NumStaves(), 2);
        EXPECT_FALSE(std::filesystem::exists(elsewhere / "outside.dot"));
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        if (c.graph.empty())
            continue;
        ASSERT_TRUE(std::filesystem::exists(c.graph));
        const std::string graph = TempFolder::Read(c.graph);
        EXPECT_EQ(graph.rfind("digraph g { \n size=\"8,8\"; node[fontsize=36]; ", 0), 0u) << graph;
        // The picture follows the piece where graphviz drew it; without graphviz the reader says so.
        const std::string written = WrittenDoc(doc);
        if (std::filesystem::exists(folder / "tree.gif"))
            EXPECT_NE(written.find("tree.gif"), std::string::npos) << written;
        else
            EXPECT_NE(messages.find("Set qtree: no picture"), std::string::npos) << messages;
        std::filesystem::remove(c.graph);
    }
}

TEST(OxelMidiBlock, TheTimeHistogramListsTheOnsetGapsOfTheImportedTracks)
{
    InstalledOxelMidiImport installed;
    TempFolder folder;
    WriteSongOf(kRollSource, folder / "song.mid");
    ASSERT_FALSE(HasFatalFailure());
    TempFolder::Write(folder / "doc.oxel", "Midi\nSet file \"song.mid\"\nSet timehistogram 1\nEnd\n");
    RecordingUi ui;
    ScopedUi uiHook(&ui);
    Doc doc;
    std::string messages;
    ASSERT_EQ(ReadDocFile(doc, folder / "doc.oxel", &messages), DocParser::kReadToEnd) << ReadProblems(ui);
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(messages.find("timehistogram"), std::string::npos) << messages;
    // Upper staff: whole, half, half, whole; lower: whole, quarters, half, whole.
    const std::string written = WrittenDoc(doc);
    // A listing: a row of the gaps, then a row of their counts.
    const size_t listing = written.find("Text{STYLE=\"Oxel-Listing\" }\nHistogramm:");
    ASSERT_NE(listing, std::string::npos) << written;
    EXPECT_NE(written.find("960 1920 3840 \\\\2 3 2 ", listing), std::string::npos) << written;
}

// "Set midisave" writes the finished piece as a MIDI file beside the document, under the
// document's name with the piece's number or the name "Set file" gives; a name outside the
// document's folder is refused. Each file plays the notes of its piece.
TEST(OxelMidiBlock, MidiSaveWritesTheMidiCopyOfEachPieceBesideTheDocument)
{
    ScopedOxelMidiSaver saver(&SavePieceMidiCopy);
    TempFolder dir;
    TempFolder other;
    const std::string outside = (other / "away.mid").string();
    const char* const pieces[] = {
        "Music Set midisave 1 Voice Time{4/4} 4c d e f | End End\n",
        "Music Set midisave 1 Set file named.mid Voice Time{4/4} 4g a h c | End End\n",
        "Music Voice Time{4/4} 1c | End End\n",
    };
    std::string text;
    for (const char* piece : pieces)
        text += piece;
    text += "Music Set midisave 1 Set file \"" + outside + "\" Voice Time{4/4} 1c | End End\n";
    TempFolder::Write(dir / "song.oxel", text);
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    doc.SetPath((dir / "song.oxel").string());
    std::string messages;
    EXPECT_EQ(ReadDocFile(doc, dir / "song.oxel", &messages), DocParser::kReadToEnd);
    ASSERT_EQ(doc.NumPieces(), 4);
    const struct
    {
        const char* file;
        int piece;
    } written[] = {{"song-Piece1.mid", 0}, {"named.mid", 1}};
    for (const auto& w : written) {
        SCOPED_TRACE(w.file);
        ASSERT_TRUE(std::filesystem::exists(dir / w.file));
        MidiSong copy, expected;
        std::string error;
        ASSERT_TRUE(LoadMidiFileIntoSong(copy, dir / w.file, &error)) << error;
        PieceFromOxel alone(pieces[w.piece]);
        ASSERT_NE(alone.piece, nullptr);
        ASSERT_TRUE(ExportPieceAsMidiFile(alone.P(), other / "expected.mid", 1, 960, &error)) << error;
        ASSERT_TRUE(LoadMidiFileIntoSong(expected, other / "expected.mid", &error)) << error;
        ASSERT_EQ(copy.NumTracks(), expected.NumTracks());
        EXPECT_EQ(copy.CountNoteOns(), 4);
        for (int t = 0; t < copy.NumTracks(); ++t)
            EXPECT_EQ(copy.GetTrack(t)->Events(), expected.GetTrack(t)->Events()) << t;
    }
    // Only the asked copies: none for the third piece, none outside.
    EXPECT_FALSE(std::filesystem::exists(dir / "song-Piece3.mid"));
    EXPECT_FALSE(std::filesystem::exists(other / "away.mid"));
    EXPECT_NE(messages.find("outside the document's folder"), std::string::npos) << messages;
}
