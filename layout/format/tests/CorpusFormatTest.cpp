// Real scores from the shared corpus, imported from MusicXML (whose import ends by
// formatting the document): every bar stands in exactly one system, in order, and
// every system on a page. Skipped when the corpus is absent.
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "interchange/XMLDocument.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "interchange/musicxml/XMLParser.h"
#include "layout/format/PieceLayout.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(CorpusFormat, ImportedScoresAreBrokenIntoSystemsAndPages)
{
    const fs::path corpus = TAVRIN_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const std::vector<std::string> names = {
        "lilypond-musicxml-testsuite/xmlFiles/01a-Pitches-Pitches.xml",
        "lilypond-musicxml-testsuite/xmlFiles/03aa-Rhythm-Durations.xml",
        "lilypond-musicxml-testsuite/xmlFiles/24a-GraceNotes.xml",
        "lilypond-musicxml-testsuite/xmlFiles/43a-PianoStaff.xml",
        "lilypond-musicxml-testsuite/xmlFiles/46a-Barlines.xml",
        "lilypond-musicxml-testsuite/xmlFiles/74a-FiguredBass.xml",
        "openscore-lieder/scores/Schubert,_Franz/Winterreise,_D.911/4_Erstarrung/lc5015573.mxl",
    };
    SetLanguage(0);
    RecordingUi recording;
    ScopedUi ui(&recording);
    int formatted = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path file = corpus / name;
        if (!fs::exists(file))
            continue;
        std::string text;
        if (file.extension() == ".mxl") {
            std::string bytes;
            ASSERT_EQ(ReadCompressedMusicXMLBytes(file.string(), bytes), 0);
            XMLDocument::DecodeText(std::move(bytes), text);
        } else
            ASSERT_TRUE(ReadMusicXMLText(file.string(), text));
        Doc doc;
        XMLParser parser(text.c_str(), &doc);
        ASSERT_EQ(parser.Import(), 0);
        Piece* piece = parser.GetPiece();
        ASSERT_NE(piece, nullptr);
        const PieceLayout* layout = piece->FindLayout();
        ASSERT_NE(layout, nullptr);
        ASSERT_GT(layout->NumSystems(), 0);
        int next = 0;
        for (int i = 0; i < layout->NumSystems(); ++i) {
            const SystemLine& s = *layout->GetSystem(i);
            EXPECT_EQ(s._firstBar, next) << i;
            EXPECT_GE(s._lastBar, s._firstBar) << i;
            EXPECT_GE(s._pageIndex, 0) << i;
            next = s._lastBar + 1;
        }
        EXPECT_EQ(next, piece->NumBars());
        EXPECT_GE(doc._pageCount, 1);
        ++formatted;
    }
    EXPECT_GT(formatted, 0);
}

}  // namespace
