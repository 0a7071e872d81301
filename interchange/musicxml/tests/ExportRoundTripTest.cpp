// ExportRoundTripTest.cpp: a piece exported as MusicXML and imported again keeps its staves, voices,
// pitches, durations and ties: the Oxel corpus, and corpus scores imported, exported and imported again.
#include "interchange/musicxml/MusicXMLExport.h"

#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "interchange/XMLDocument.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "notation/Crescendo.h"
#include "testing/CoreScopes.h"
#include "testing/Golden.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Steps count from C of octave -1: octave 8 begins at (8 + 1) x 7.
constexpr int kFirstStepAboveOctave7 = 63;

// What must survive the trip, one line per event: bar, time, duration, and
// for notes the heads (step and alteration) with their tie marks; rests as "r".
std::string VoiceSignature(const Voice& voice)
{
    std::ostringstream out;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next) {
        out << e->_ibar << "@" << e->_time << " " << e->GetDuration();
        if (const auto* chord = dynamic_cast<const SONote*>(e)) {
            std::vector<std::pair<int, int>> heads;
            for (int i = 0; i < chord->GetNoteCount(); ++i) {
                int step = chord->_notes[static_cast<size_t>(i)]._step;
                // By design the importer reads octaves above 7 as octave 7 (and
                // says so); the exported octave 8 comes back there.
                if (step >= kFirstStepAboveOctave7)
                    step = kFirstStepAboveOctave7 - 7 + step % 7;
                heads.emplace_back(step, chord->_notes[static_cast<size_t>(i)]._alter);
            }
            std::sort(heads.begin(), heads.end());
            for (const auto& [step, alter] : heads)
                out << " " << step << (alter > 0 ? std::string(static_cast<size_t>(alter), '#')
                                                 : std::string(static_cast<size_t>(-alter), 'b'));
            if (chord->_tieStarts > 0)
                out << " ~";
            if (e->IsGrace())
                out << " grace";
        } else {
            out << " r";
        }
        out << "\n";
    }
    return out.str();
}

// Staff by staff, the signatures of the voices that hold notes (voices of
// rests only may be added or dropped by design).
std::vector<std::vector<std::string>> PieceSignature(const Piece& piece)
{
    std::vector<std::vector<std::string>> staves;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        std::vector<std::string> voices;
        for (const Voice* v : piece.GetStaff(s)->_voices) {
            bool notes = false;
            for (const Event* e = v->GetFirstEvent(); e && !notes; e = e->_next)
                notes = dynamic_cast<const SONote*>(e) != nullptr;
            if (notes)
                voices.push_back(VoiceSignature(*v));
        }
        staves.push_back(voices);
    }
    return staves;
}

struct Session
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    ScopedLanguage english{kEnglish};
};

// Exports the active piece of `doc` into the folder and imports it into a new document.
void ExportAndImport(Doc& doc, const TempFolder& folder, const std::string& name, Doc& into, bool compress)
{
    const std::string path = (folder / (name + (compress ? ".mxl" : ".xml"))).string();
    const MusicXMLExportResult written = ExportMusicXML(doc, path, compress);
    ASSERT_TRUE(written.ok) << written.message;
    if (!compress) {
        // The written file opens in the XML engine as a well-formed document.
        std::string text;
        ASSERT_TRUE(XMLDocument::ReadFile(path, text));
        const XMLDocument parsed(text);
        EXPECT_TRUE(parsed.IsWellFormed()) << parsed.GetResultText();
    }
    const MusicXMLImportOutcome read = compress ? ImportMusicXMLFile(into, path, false, nullptr)
                                                : ImportMusicXMLFromTemplate(into, path, false, nullptr);
    ASSERT_TRUE(read.Succeeded()) << read.message;
    ASSERT_NE(into.GetActivePiece(), nullptr);
}

void ExpectSameMusic(const Piece& a, const Piece& b)
{
    EXPECT_EQ(b.NumBars(), a.NumBars());
    const auto sa = PieceSignature(a);
    const auto sb = PieceSignature(b);
    ASSERT_EQ(sb.size(), sa.size()) << "staves";
    for (size_t s = 0; s < sa.size(); ++s) {
        SCOPED_TRACE("staff " + std::to_string(s + 1));
        ASSERT_EQ(sb[s].size(), sa[s].size()) << "voices";
        for (size_t v = 0; v < sa[s].size(); ++v)
            EXPECT_EQ(sb[s][v], sa[s][v]) << "voice " << v + 1;
    }
}

class OxelExportRoundTrip : public ::testing::TestWithParam<const char*>
{
};

}  // namespace

TEST_P(OxelExportRoundTrip, ExportedAndImportedKeepsTheMusic)
{
    Session session;
    const std::string name = GetParam();
    Doc original;
    ASSERT_EQ(ReadOxelText(original, TempFolder::Read(SourcePath("files/tests/data/oxel/" + name + ".oxel")), true),
              0);
    TempFolder folder;
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        Doc imported;
        ExportAndImport(original, folder, name, imported, compress);
        ExpectSameMusic(*original.GetActivePiece(), *imported.GetActivePiece());
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, OxelExportRoundTrip,
                         ::testing::Values("beams", "chords", "durations", "meters", "pitches", "rests", "settings",
                                           "slurs", "staves", "ties", "titles", "tuplets", "voices"));

// A grand staff with two voices on its upper staff keeps its staves and voices.
TEST(ExportRoundTrip, AGrandStaffKeepsBothStavesAndAllVoices)
{
    Session session;
    Doc original;
    ASSERT_EQ(ReadOxelText(original,
                           "Music Staff{name=\"Piano\" group=1} Staff{} Set grouping 1~2\n"
                           "Voice $G Time{3/4} 4e f g | 2.a |\nEnd\n"
                           "AddVoice Time{3/4} 2c 4d | 2.c |\nEnd\n"
                           "Voice $F Time{3/4} 2.c | 4c~ c c |\nEnd\nEnd",
                           true),
              0);
    TempFolder folder;
    Doc imported;
    ExportAndImport(original, folder, "piano", imported, false);
    ExpectSameMusic(*original.GetActivePiece(), *imported.GetActivePiece());
}

namespace {

// The voltas of a piece (text, bars, open or closed end) and its wedges (bars and times of
// their ends), one line each.
std::vector<std::string> VoltasAndWedges(const Piece& piece)
{
    std::vector<std::string> lines;
    for (const auto& volta : piece._voltas)
        lines.push_back("volta " + volta->_text + " " + std::to_string(volta->_fromBar) + "-" +
                        std::to_string(volta->_toBar) + (volta->_openEnd ? " open" : " closed"));
    for (int s = 0; s < piece.NumStaves(); ++s)
        for (const Voice* v : piece.GetStaff(s)->_voices)
            for (const SpannedObject* span : v->_spans)
                if (const auto* wedge = dynamic_cast<const Crescendo*>(span))
                    lines.push_back("wedge " + std::to_string(wedge->_from->_ibar) + "@" +
                                    std::to_string(wedge->_from->_time) + "-" + std::to_string(wedge->_to->_ibar) +
                                    "@" + std::to_string(wedge->_to->_time));
    return lines;
}

}  // namespace

// A first ending closed at its repeat and a second one left open ("discontinue"), each with a
// wedge under it, the second's wedge running on past the open end: both endings keep their
// ends and every wedge its notes through an export and a second import.
TEST(ExportRoundTrip, OpenAndClosedEndingsKeepTheirEndsAndTheirWedges)
{
    Session session;
    const auto note = [](const char* step) {
        return std::string("<note><pitch><step>") + step + "</step><octave>4</octave></pitch><duration>2</duration>"
               "<voice>1</voice><type>half</type></note>";
    };
    const auto wedge = [](const char* type) {
        return std::string("<direction placement=\"below\"><direction-type><wedge type=\"") + type +
               "\"/></direction-type></direction>";
    };
    const auto barline = [](const char* location, const char* ending, const char* type, const char* repeat) {
        return std::string("<barline location=\"") + location + "\">" +
               (std::string(repeat).empty() ? "" : std::string("<bar-style>light-heavy</bar-style>")) +
               "<ending number=\"" + ending + "\" type=\"" + type + "\"/>" +
               (std::string(repeat).empty() ? "" : "<repeat direction=\"" + std::string(repeat) + "\"/>") +
               "</barline>";
    };
    const std::string measures[] = {
        "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G"
        "</sign><line>2</line></clef></attributes>" + note("C") + note("D"),
        barline("left", "1", "start", "") + wedge("crescendo") + note("E") + wedge("stop") + note("F") +
            barline("right", "1", "stop", "backward"),
        barline("left", "2", "start", "") + wedge("diminuendo") + note("G") + note("A") +
            barline("right", "2", "discontinue", ""),
        note("B") + wedge("stop") + note("C"),
    };
    std::string xml = "<?xml version=\"1.0\"?>\n<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                      "<part-name>Flute</part-name></score-part></part-list><part id=\"P1\">";
    for (size_t m = 0; m < std::size(measures); ++m)
        xml += "<measure number=\"" + std::to_string(m + 1) + "\">" + measures[m] + "</measure>";
    xml += "</part></score-partwise>";
    TempFolder folder;
    const std::string path = (folder / "endings.xml").string();
    std::ofstream(path) << xml;
    Doc first;
    ASSERT_TRUE(ImportMusicXMLFromTemplate(first, path, false, nullptr).Succeeded());
    const std::vector<std::string> expected = {"volta 1. 1-1 closed", "volta 2. 2-2 open", "wedge 1@0-1@1920",
                                               "wedge 2@0-3@1920"};
    EXPECT_EQ(VoltasAndWedges(*first.GetActivePiece()), expected);
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        Doc second;
        ExportAndImport(first, folder, "again", second, compress);
        ASSERT_NE(second.GetActivePiece(), nullptr);
        EXPECT_EQ(VoltasAndWedges(*second.GetActivePiece()), expected);
    }
}

namespace {

// Every score of a corpus folder: imported, exported, imported again; the two
// imports agree. A file the importer itself refuses is left to the import's
// own corpus test.
void ExpectCorpusFolderSurvives(const std::string& folderName, bool compress)
{
    const std::filesystem::path corpus = CorpusPath();
    if (corpus.empty() || !std::filesystem::exists(corpus / folderName))
        GTEST_SKIP() << "the shared corpus is not there";
    std::vector<std::filesystem::path> paths;
    for (const auto& e : std::filesystem::recursive_directory_iterator(corpus / folderName)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".xml" || ext == ".musicxml" || ext == ".mxl")
            paths.push_back(e.path());
    }
    std::sort(paths.begin(), paths.end());
    Session session;
    TempFolder folder;
    int compared = 0;
    for (const std::filesystem::path& path : paths) {
        SCOPED_TRACE(path.filename().string());
        Doc first;
        const MusicXMLImportOutcome read = path.extension() == ".mxl"
                                               ? ImportMusicXMLFile(first, path.string(), false, nullptr)
                                               : ImportMusicXMLFromTemplate(first, path.string(), false, nullptr);
        if (!read.Succeeded() || !first.GetActivePiece())
            continue;
        Doc second;
        ExportAndImport(first, folder, "score" + std::to_string(compared), second, compress);
        if (!second.GetActivePiece())
            continue;
        ExpectSameMusic(*first.GetActivePiece(), *second.GetActivePiece());
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace

TEST(ExportRoundTrip, CorpusTestSuiteScoresSurviveASecondTrip)
{
    ExpectCorpusFolderSurvives("lilypond-musicxml-testsuite", false);
}

TEST(ExportRoundTrip, CorpusTutorialScoresSurviveASecondTrip)
{
    ExpectCorpusFolderSurvives("musicxml-examples/tutorial", true);
}

// Voice and piano songs: three staves in two parts, cross-staff notes, lyrics.
TEST(ExportRoundTrip, CorpusSongsSurviveASecondTrip)
{
    ExpectCorpusFolderSurvives("openscore-lieder", true);
}

namespace {

// The "note" elements of a MusicXML text, and those of them drawn with print-object="no".
struct NoteCount
{
    int notes = 0;
    int hidden = 0;
};

NoteCount CountNotes(const std::string& text)
{
    NoteCount count;
    for (size_t at = text.find("<note"); at != std::string::npos; at = text.find("<note", at + 5)) {
        const char after = at + 5 < text.size() ? text[at + 5] : '\0';
        if (after != ' ' && after != '>' && after != '\n' && after != '\t')
            continue;   // "<notehead", "<notations"
        ++count.notes;
        const size_t end = text.find('>', at);
        if (text.substr(at, end - at).find("print-object=\"no\"") != std::string::npos)
            ++count.hidden;
    }
    return count;
}

}  // namespace

// Orchestral scores exported again write every note they read, hidden ones hidden: no rest is
// added where a voice starts with a "forward", and hidden rests stay hidden.
TEST(ExportRoundTrip, CorpusOrchestraScoresKeepTheirNotesAndHiddenRests)
{
    const std::filesystem::path corpus = CorpusPath();
    if (corpus.empty() || !std::filesystem::exists(corpus / "openscore-orchestra"))
        GTEST_SKIP() << "the shared corpus is not there";
    Session session;
    TempFolder folder;
    for (const char* name : {"Beethoven_Op.67_1.mxl", "Beethoven_Op.125_4.mxl"}) {
        SCOPED_TRACE(name);
        const std::string path = (corpus / "openscore-orchestra" / name).string();
        std::string input;
        ASSERT_EQ(ReadCompressedMusicXMLBytes(path, input), 0);
        Doc doc;
        const MusicXMLImportOutcome read = ImportMusicXMLFile(doc, path, false, nullptr);
        ASSERT_TRUE(read.Succeeded()) << read.message;
        const std::string out = (folder / "score.xml").string();
        const MusicXMLExportResult written = ExportMusicXML(doc, out, false);
        ASSERT_TRUE(written.ok) << written.message;
        std::string output;
        ASSERT_TRUE(XMLDocument::ReadFile(out, output));
        const NoteCount before = CountNotes(input);
        const NoteCount after = CountNotes(output);
        EXPECT_EQ(after.notes, before.notes);
        EXPECT_EQ(after.hidden, before.hidden);
    }
}
