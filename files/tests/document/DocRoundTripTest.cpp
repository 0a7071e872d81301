// DocRoundTripTest.cpp: small Oxel files read, written, read back and written again; the writer's text is kept as a golden file.
#include "files/oxel/document/DocWriter.h"

#include "core/app/App.h"
#include "core/files/FileUtils.h"
#include "document/BarlineKind.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/PartExtractionData.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/tests/OxelDocumentFixture.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"
#include "testing/RecordingUi.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using DocRoundTripLoaded = OxelDocument;

class OxelCorpus : public ::testing::TestWithParam<const char*>
{
};

}  // namespace

TEST_P(OxelCorpus, ReadsAndWritesTheReferenceTextAndReadsItBack)
{
    const std::string name = GetParam();
    const std::filesystem::path source = SourcePath("files/tests/data/oxel/" + name + ".oxel");
    DocRoundTripLoaded first(TempFolder::Read(source));
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    ASSERT_EQ(first.doc.NumPieces(), 1);
    const std::string written = PiecesText(first.doc);
    ExpectMatchesGolden(written, "files/tests/data/oxel/" + name + "-ref.oxel");

    DocRoundTripLoaded second(written);
    ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems() << written;
    const Piece& a = *first.doc.GetPiece(0);
    const Piece& b = *second.doc.GetPiece(0);
    EXPECT_EQ(b.NumBars(), a.NumBars());
    EXPECT_EQ(b.NumStaves(), a.NumStaves());
    ASSERT_EQ(b.NumVoices(), a.NumVoices());
    for (int v = 0; v < a.NumVoices(); ++v)
        EXPECT_EQ(b.GetVoice(v)->CountEvents(), a.GetVoice(v)->CountEvents()) << v;
}

// The whole written text comes back unchanged.
TEST_P(OxelCorpus, WrittenTextReadsBackToTheSameText)
{
    DocRoundTripLoaded first(TempFolder::Read(SourcePath(std::string("files/tests/data/oxel/") + GetParam() + ".oxel")));
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    const std::string written = PiecesText(first.doc);
    DocRoundTripLoaded second(written);
    ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems() << written;
    EXPECT_EQ(PiecesText(second.doc), written);
}

INSTANTIATE_TEST_SUITE_P(Files, OxelCorpus,
                         ::testing::Values("pitches", "durations", "rests", "chords", "meters", "beams", "ties",
                                           "tuplets", "slurs", "staves", "voices", "settings", "titles"));

TEST(DocWriter, PieceCommentLineAndKeyword)
{
    DocRoundTripLoaded one("Music Voice c | End End");
    ASSERT_EQ(one.result, DocParser::kReadToEnd) << one.Problems();
    const std::string text = PiecesText(one.doc);
    EXPECT_EQ(text.rfind("%" + std::string(50, '-') + "\nMusic\n", 0), 0u) << text;
    EXPECT_NE(text.find("Set grouping 1-1,\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Set tempochanges"), std::string::npos);
    EXPECT_NE(text.find("%----- Voice iV=0\nVoice"), std::string::npos);
    EXPECT_NE(text.find("\nEnd % Voice 1:1\nEnd % Music \n"), std::string::npos);

    DocRoundTripLoaded two("Music Voice c | End End FreePiece Voice c | End End");
    ASSERT_EQ(two.result, DocParser::kReadToEnd) << two.Problems();
    const std::string both = PiecesText(two.doc);
    EXPECT_EQ(both.rfind("%---------- Page 1 " + std::string(40, '-') + "\nMusic\n", 0), 0u) << both;
    EXPECT_NE(both.find("\nFreePiece\n"), std::string::npos);
}

TEST(DocWriter, PieceVariablesReadBack)
{
    DocRoundTripLoaded l("Music Set tempo 90 Set swingunit 16 Set recordfactor 1.5 Set tempochanges 2.480:60,3.0:150 "
             "Set locked Additions Set linebars 2,1 Set comment {one\ntwo} RehearsalMarks{style=2 start=3} "
             "TitleLayout{TOP={composer} BOTTOM={title pos=LEFT}} Voice c | d | e | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    const std::string text = PiecesText(l.doc);
    DocRoundTripLoaded back(text);
    ASSERT_EQ(back.result, DocParser::kReadToEnd) << back.Problems() << text;
    const Piece& a = *l.doc.GetPiece(0);
    const Piece& b = *back.doc.GetPiece(0);
    EXPECT_EQ(b._playSettings.tempo, a._playSettings.tempo);
    EXPECT_EQ(b._playSettings.swingUnit, 240);
    EXPECT_FLOAT_EQ(b._recordSettings._tempoFactor, 1.5f);
    ASSERT_EQ(b._tempoChanges.size(), 2u);
    EXPECT_EQ(b._tempoChanges[0].position.bar, 2);
    EXPECT_EQ(b._tempoChanges[0].position.time, 480);
    EXPECT_EQ(b._tempoChanges[0].tempo, 1000000);
    EXPECT_EQ(b._tempoChanges[1].tempo, 400000);
    EXPECT_EQ(b._locks, 2);
    EXPECT_EQ(b._savedSystems, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(b._comment, "one\ntwo");
    EXPECT_EQ(b._rehearsalStyle.style, 2);
    EXPECT_EQ(b._rehearsalStyle.start, 3);
    EXPECT_TRUE(b._titleLayout == a._titleLayout);
    // Everything before the voices is written again the same (the voices are the corpus's business).
    const std::string again = PiecesText(back.doc);
    EXPECT_EQ(again.substr(0, again.find("%----- Voice")), text.substr(0, text.find("%----- Voice")));
}

TEST(DocWriter, ShiftedFreePieceKeepsItsPlace)
{
    DocRoundTripLoaded l("FreePiece Voice c | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    Piece& p = *l.doc.GetPiece(0);
    p._pos = {0, 0};
    OxelExportOptions options;
    options.shiftFreePieces = true;
    std::ostringstream out;
    WritePieceOxel(p, out, options, false);
    EXPECT_NE(out.str().find("Set x 300"), std::string::npos) << out.str();
    EXPECT_EQ(p._pos.x, 0);
    EXPECT_EQ(p._pos.y, 0);
}

TEST(DocWriter, StrippedSettingsAndTexts)
{
    DocRoundTripLoaded l("Music Set title {T} Set tempo 100 Voice c | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    OxelExportOptions options;
    options.stripPieceSettings = true;
    options.noPieceTexts = true;
    std::ostringstream out;
    WritePieceOxel(*l.doc.GetPiece(0), out, options, false);
    EXPECT_EQ(out.str().find("Set "), std::string::npos) << out.str();
}

TEST(DocWriter, DocumentHeaderAndVariables)
{
    DocRoundTripLoaded l("Set docauthor \"Me\" Set dochistory {one\ntwo} Set keepselections 1 Music Voice c | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    std::ostringstream out;
    WriteDocOxel(l.doc, out, "Title", OxelExportOptions{});
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("%" + std::string(50, '-') + "\n% Title\n% created      : ", 0), 0u) << text;
    EXPECT_NE(text.find("Creator{ program={Tavrin}"), std::string::npos) << text;
    EXPECT_NE(text.find("Created{date=\""), std::string::npos);
    EXPECT_NE(text.find("Set docauthor \"Me\"\n"), std::string::npos);
    EXPECT_NE(text.find("Set dochistory [[one\ntwo]]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Set keepselections 1\n"), std::string::npos);
    EXPECT_NE(text.find("Layout{ leftmargin="), std::string::npos) << text;

    // The whole document reads back with the same variables and piece.
    DocRoundTripLoaded back(text);
    ASSERT_EQ(back.result, DocParser::kReadToEnd) << back.Problems() << text;
    EXPECT_EQ(back.doc._docAuthor, "Me");
    EXPECT_EQ(back.doc._docHistory, "one\ntwo");
    EXPECT_TRUE(back.doc._keepSelections);
    EXPECT_EQ(back.doc._pageLayout, l.doc._pageLayout);
    EXPECT_EQ(back.doc.NumPieces(), 1);

    OxelExportOptions strip;
    strip.stripDocumentSettings = true;
    std::ostringstream bare;
    WriteDocOxel(l.doc, bare, "Title", strip);
    EXPECT_EQ(bare.str().find("docauthor"), std::string::npos);
}

TEST(DocWriter, TheExportNamesTheVersionTheProgramReports)
{
    DocRoundTripLoaded l("Music Voice c | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    std::ostringstream out;
    WriteDocOxel(l.doc, out, "Version", OxelExportOptions{});
    const std::string text = out.str();
    // "--version" prints the same VersionInfo as "major.minor.build".
    const VersionInfo running = App::GetVersion();
    EXPECT_NE(text.find("Creator{ program={Tavrin} version=" + std::to_string(running.major) +
                        " subversion=" + std::to_string(running.minor) + " build=" + std::to_string(running.build) +
                        "\n   oxelversion=4}"),
              std::string::npos)
        << text;
    // A document made by this program says so in both stamps.
    EXPECT_NE(text.find("\" version=" + running.ToString() + "}\nModified{"), std::string::npos) << text;
    EXPECT_NE(text.find("with Tavrin " + running.ToString() + "\n"), std::string::npos) << text;
}

TEST(DocWriter, PartExtractionSettingsReadBackFromTheirBlock)
{
    DocRoundTripLoaded l("Music Voice c | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    PartExtractionData& data = l.doc._partExtraction;
    data.ResetFromDocument(l.doc);
    ASSERT_EQ(data.settings.size(), 1u);
    // A value of every kind of key, each away from what a reset gives.
    PartExtractionSettings& s = data.settings.front();
    s.showPartName = false;
    s.locatePartName = 2;
    s.offsetPartNameX = -35;
    s.offsetPartNameY = 120;
    s.leftMargin = 777;
    s.pageH = 42000;
    s.stretchPieceFrames = !s.stretchPieceFrames;
    s.firstName = 2;
    s.hideEmptyLines = 1;
    s.titleSpacing = 3;
    s.topDist = -300;
    s.startJoinFrom = 5;
    s.replaceTacetPieces = true;

    std::ostringstream out;
    WriteDocOxel(l.doc, out, "Parts", OxelExportOptions{});
    const std::string text = out.str();
    const size_t block = text.find("\nPartExtraction{\n");
    ASSERT_NE(block, std::string::npos) << text;
    const std::string written = text.substr(block);
    for (const char* line : {"{\n   showpartname=0\n", "\n   locatepartname=2\n", "\n   offsetpartnamex=-35\n",
                             "\n   leftmargin=777\n", "\n   firstname=FULLNAME\n", "\n   hideemptylines=ALLBUTFIRST\n",
                             "\n   replacetacetpieces=1\n}\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << written;

    DocRoundTripLoaded back(text);
    ASSERT_EQ(back.result, DocParser::kReadToEnd) << back.Problems() << text;
    ASSERT_EQ(back.doc._partExtraction.settings.size(), 1u);
    const PartExtractionSettings& r = back.doc._partExtraction.settings.front();
    EXPECT_FALSE(r.showPartName);
    EXPECT_EQ(r.offsetPartNameY, 120);
    EXPECT_EQ(r.pageH, 42000);
    EXPECT_EQ(r.topDist, -300);
    EXPECT_EQ(r.firstName, 2);
    EXPECT_TRUE(r.replaceTacetPieces);
    // Every key came back: the block written again is the same text.
    std::ostringstream again;
    back.doc._partExtraction.WriteOxel(again);
    EXPECT_EQ(again.str(), written);
}

TEST(DocWriter, SmallTextHelpers)
{
    EXPECT_STREQ(BoolName(true), "true");
    EXPECT_STREQ(BoolName(false), "false");
    EXPECT_EQ(MinusLine(3), "---\n");
    const std::pair<int, const char*> styles[] = {{0, "regular"}, {1, "light-light"}, {2, "heavy-light"},
                                                  {5, "heavy-light"}, {3, "light-heavy"}, {6, "light-heavy"},
                                                  {7, "heavy-heavy"}, {8, "heavy-heavy"}, {9, "none"},
                                                  {10, "dotted"}, {11, "dotted"}, {12, "regular"}};
    for (const auto& [kind, name] : styles)
        EXPECT_STREQ(BarlineKind::MusicXMLStyle(kind), name) << kind;
}

namespace {

// "bar:time:ticks:step step ..." for every event of the first voice; rests have no steps.
std::string EventsText(Doc& doc)
{
    std::string out;
    for (Event* e = doc.GetPiece(0)->GetVoice(0)->GetFirstEvent(); e; e = e->_next) {
        out += std::to_string(e->_ibar) + ":" + std::to_string(e->_time) + ":" +
               std::to_string(e->GetNoteValue().GetTicks());
        if (const auto* note = dynamic_cast<const SONote*>(e))
            for (const Note& head : note->_notes)
                out += " " + std::to_string(head._step) + (head._acc ? "a" + std::to_string(head._acc) : "");
        out += "\n";
    }
    return out;
}

}  // namespace

TEST(DocReader, ExactPitchesDurationsAndBars)
{
    DocRoundTripLoaded pitches(TempFolder::Read(SourcePath("files/tests/data/oxel/pitches.oxel")));
    ASSERT_EQ(pitches.result, DocParser::kReadToEnd) << pitches.Problems();
    EXPECT_EQ(pitches.doc.GetPiece(0)->NumBars(), 4);
    const std::string p = EventsText(pitches.doc);
    // The first letter lies nearest the treble clef's middle line (h, step 41): c of
    // the octave above middle C; each further letter is the nearest of its name.
    EXPECT_EQ(p.substr(0, p.find("\n", p.find("1:0"))),
              "0:0:960 42\n0:960:960 43\n0:1920:960 44\n0:2880:960 45\n1:0:960 46")
        << p;

    DocRoundTripLoaded durations(TempFolder::Read(SourcePath("files/tests/data/oxel/durations.oxel")));
    ASSERT_EQ(durations.result, DocParser::kReadToEnd) << durations.Problems();
    const std::string d = EventsText(durations.doc);
    EXPECT_EQ(d.substr(0, d.find("\n2:")), "0:0:3840 42\n1:0:1920 42\n1:1920:1440 44\n1:3360:480 45") << d;
}
