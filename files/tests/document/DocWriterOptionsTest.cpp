// DocWriterOptionsTest.cpp: what the export options and the writer's settings change in the
// written Oxel text, and the settings that only read back through the writer.
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "files/tests/OxelDocumentFixture.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string DocText(Doc& doc, const OxelExportOptions& options)
{
    std::ostringstream out;
    WriteDocOxel(doc, out, "t", options);
    return out.str();
}

// The settings a test switches come back to what they were.
struct WriterSettings
{
    bool lyrics = AppSettings::_exportSeparateLyrics;
    bool breaks = AppSettings::_exportBreaksAsList;
    bool older = AppSettings::_oxelstoreBackwardsCompatible;
    ~WriterSettings()
    {
        AppSettings::_exportSeparateLyrics = lyrics;
        AppSettings::_exportBreaksAsList = breaks;
        AppSettings::_oxelstoreBackwardsCompatible = older;
    }
};

std::string Syllables(Doc& doc)
{
    std::string out;
    for (Event* e = doc.GetPiece(0)->GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        out += (e->_pLyrics && e->_pLyrics->GetSyllable(0) ? e->_pLyrics->GetSyllable(0)->ToText() : "-") + " ";
    return out;
}

std::string Wishes(Doc& doc)
{
    std::string out;
    const Piece& piece = *doc.GetPiece(0);
    for (int i = 0; i < piece.NumBars(); ++i)
        out += std::to_string(piece._barList.GetBar(static_cast<unsigned>(i))->_lineBreakWish) + " ";
    return out;
}

// The written text without the piece's settings table (its lines start with two
// blanks): the other corpus files hold the table; these show what follows it.
std::string WithoutSettingsTable(const std::string& text)
{
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("  Set ", 0) != 0)
            out += line + "\n";
    return out;
}

class WriterCorpus : public ::testing::TestWithParam<const char*>
{
};

} // namespace

TEST_P(WriterCorpus, ReadsWritesTheReferenceAndReadsItBackToTheSameText)
{
    const std::string name = GetParam();
    OxelDocument first(TempFolder::Read(SourcePath("files/tests/data/oxel/" + name + ".oxel")));
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    const std::string written = PiecesText(first.doc);
    ExpectMatchesGolden(WithoutSettingsTable(written), "files/tests/data/oxel/" + name + "-ref.oxel");
    OxelDocument second(written);
    ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems();
    EXPECT_EQ(PiecesText(second.doc), written);
    EXPECT_EQ(Wishes(second.doc), Wishes(first.doc));
}

INSTANTIATE_TEST_SUITE_P(Files, WriterCorpus, ::testing::Values("sysopt", "breaks"));

TEST(DocWriterOptions, BarsWithoutSystemOptimisationAreRangesOfTheReadPiece)
{
    OxelDocument l("Music Set nosystemoptimisation 2-3,5 Voice 1c | 1d | 1e | 1f | 1g | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    const Piece& piece = *l.doc.GetPiece(0);
    ASSERT_EQ(piece._noSystemOptimisation._ranges.size(), 2u);
    EXPECT_EQ(piece._noSystemOptimisation._ranges[0].first, 1);
    EXPECT_EQ(piece._noSystemOptimisation._ranges[0].last, 2);
    EXPECT_EQ(piece._noSystemOptimisation._ranges[1].first, 4);
    EXPECT_TRUE(piece._noSystemOptimisationText.empty());
}

TEST(DocWriterOptions, PiecesOnlyLeavesOutTheOtherElements)
{
    OxelDocument l("Text{} Before\\End Music Voice c | End End VSkip 5mm Music Voice d | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    OxelExportOptions options;
    const std::string all = DocText(l.doc, options);
    EXPECT_NE(all.find("Before"), std::string::npos);
    EXPECT_NE(all.find("VSkip"), std::string::npos);
    options.piecesOnly = true;
    const std::string pieces = DocText(l.doc, options);
    EXPECT_EQ(pieces.find("Before"), std::string::npos) << pieces;
    EXPECT_EQ(pieces.find("VSkip"), std::string::npos) << pieces;
    OxelDocument back(pieces);
    ASSERT_EQ(back.result, DocParser::kReadToEnd) << back.Problems();
    EXPECT_EQ(back.doc.NumPieces(), 2);
    EXPECT_EQ(back.doc.NumVListElements(), 2);
}

TEST(DocWriterOptions, ActivePieceOnlyTakesTheTextsUpToTheNextPiece)
{
    OxelDocument l("Text{} Before\\End Music Voice c | End End Text{} After one\\End VSkip 5mm "
                   "Text{} After two\\End VSkip 7mm Music Voice d | End End Text{} Last\\End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    l.doc.SetActivePiece(0);
    ASSERT_EQ(l.doc.GetActivePieceIndex(), 0);
    OxelExportOptions options;
    options.activePieceOnly = true;
    const std::string text = DocText(l.doc, options);
    EXPECT_EQ(text.find("Before"), std::string::npos) << text;
    EXPECT_NE(text.find("After one"), std::string::npos) << text;
    EXPECT_NE(text.find("After two"), std::string::npos) << text;
    EXPECT_EQ(text.find("VSkip 7"), std::string::npos) << text;
    EXPECT_EQ(text.find("Last"), std::string::npos) << text;
    OxelDocument back(text);
    ASSERT_EQ(back.result, DocParser::kReadToEnd) << back.Problems();
    EXPECT_EQ(back.doc.NumPieces(), 1);
    EXPECT_EQ(back.doc.NumVListElements(), 4);

    l.doc.SetActivePiece(1);
    ASSERT_EQ(l.doc.GetActivePieceIndex(), 1);
    const std::string second = DocText(l.doc, options);
    EXPECT_NE(second.find("Last"), std::string::npos) << second;
    EXPECT_EQ(second.find("After"), std::string::npos) << second;
}

TEST(DocWriterOptions, SeparateLyricsStandBeforeTheirVoiceAndReadBack)
{
    WriterSettings kept;
    OxelDocument l("Music Lyrics {Hal-lo Welt und} Voice c p d e f | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    const std::string syllables = Syllables(l.doc);
    EXPECT_EQ(syllables, "Hal- - lo Welt und ");

    AppSettings::_exportSeparateLyrics = true;
    const std::string text = PiecesText(l.doc);
    const size_t block = text.find("Lyrics\n");
    ASSERT_NE(block, std::string::npos) << text;
    EXPECT_LT(block, text.find("%----- Voice iV=0\nVoice"));
    EXPECT_NE(text.find("\\End\n\n%----- Voice"), std::string::npos) << text;
    OxelDocument back(text);
    ASSERT_EQ(back.result, DocParser::kReadToEnd) << back.Problems() << text;
    EXPECT_EQ(Syllables(back.doc), syllables) << text;
    EXPECT_EQ(PiecesText(back.doc), text);
}

TEST(DocWriterOptions, ASyllableOnARestKeepsItsPlace)
{
    // "\!" gives the next syllable to the next event of any kind; without it a
    // rest takes none.
    WriterSettings kept;
    OxelDocument l("Music Lyrics {a \\! b c} Voice c p d e | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    EXPECT_EQ(Syllables(l.doc), "a b c - ");
    AppSettings::_exportSeparateLyrics = true;
    const std::string text = PiecesText(l.doc);
    EXPECT_NE(text.find("Lyrics\na \\! b c\n"), std::string::npos) << text;
    OxelDocument back(text);
    ASSERT_EQ(back.result, DocParser::kReadToEnd) << back.Problems() << text;
    EXPECT_EQ(Syllables(back.doc), "a b c - ") << text;
}

TEST(DocWriterOptions, LyricsTextSkipsAndShifts)
{
    OxelDocument l("Music Lyrics {a \\skip b} Voice c d e f | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    const Voice& voice = *l.doc.GetPiece(0)->GetVoice(0);
    std::ostringstream out;
    voice.WriteLyrics(out, false);
    EXPECT_EQ(out.str(), "a \\skip  b\n");
    std::ostringstream framed;
    voice.WriteLyrics(framed, true);
    EXPECT_EQ(framed.str(), "Lyrics\na \\skip  b\n\\End\n\n");
}

TEST(DocWriterOptions, BreakWishesAsAListReadBack)
{
    WriterSettings kept;
    OxelDocument l("Music Voice 1c | Break 1d | Nobreak 1e | 1f | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    const std::string wishes = Wishes(l.doc);
    AppSettings::_exportBreaksAsList = true;
    const std::string text = PiecesText(l.doc);
    EXPECT_NE(text.find("Set breakcommands "), std::string::npos) << text;
    EXPECT_EQ(text.find("Break "), std::string::npos) << text;
    OxelDocument back(text);
    ASSERT_EQ(back.result, DocParser::kReadToEnd) << back.Problems();
    EXPECT_EQ(Wishes(back.doc), wishes);
}

TEST(DocWriterOptions, OlderOxelLeavesOutThePieceTexts)
{
    WriterSettings kept;
    OxelDocument l("Music Set comment {A comment} Set tocentry {Entry} Voice c | End End");
    ASSERT_EQ(l.result, DocParser::kReadToEnd) << l.Problems();
    EXPECT_NE(PiecesText(l.doc).find("Set comment"), std::string::npos);
    AppSettings::_oxelstoreBackwardsCompatible = true;
    const std::string text = PiecesText(l.doc);
    EXPECT_EQ(text.find("Set comment"), std::string::npos) << text;
    EXPECT_EQ(text.find("Set tocentry"), std::string::npos) << text;
}
