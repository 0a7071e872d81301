// TextLineOxelTest.cpp: lines with a text between events, read from Oxel,
// written back and kept through native files.
#include "core/diag/ProblemList.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "files/tests/OxelDocumentFixture.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/TextLine.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<SpanShape*> TextLineSpans(Doc& doc)
{
    std::vector<SpanShape*> found;
    for (SpannedObject* s : doc.GetPiece(0)->GetVoice(0)->_spans)
        if (auto* span = dynamic_cast<SpanShape*>(s))
            if (dynamic_cast<TextLine*>(span->GetShape()))
                found.push_back(span);
    return found;
}

TextLine& LineOf(SpanShape* span)
{
    return static_cast<TextLine&>(*span->GetShape());
}

const char* const kTextLineOxelMusic =
    "Music\nVoice\n Time{4/4} c StartTextLine{\"poco \\\"rit.\\\"\" dy=-3 dxe=2} d e StopTextLine f |"
    " g StartTextLine cresc. a StopTextLine b c |\nEnd\nEnd\n";

}  // namespace

TEST(TextLineOxel, StartAndStopMakeALevelLineWithItsText)
{
    OxelDocument read(kTextLineOxelMusic);
    ASSERT_EQ(read.result, DocParser::kReadToEnd) << read.Problems();
    const auto spans = TextLineSpans(read.doc);
    ASSERT_EQ(spans.size(), 2u);
    TextLine& first = LineOf(spans[0]);
    ASSERT_NE(first.GetText(), nullptr);
    EXPECT_EQ(first.GetText()->GetChars(), "poco \"rit.\"");
    EXPECT_EQ(first._a.y, first._e.y);   // dy sets both ends
    EXPECT_NE(first._a.y, 0);
    EXPECT_EQ(first.parm, 1);
    // The span runs from the event after the start to the event after the stop.
    EXPECT_EQ(spans[0]->_from->_next, spans[0]->_to->_prev);
    // Without a brace the text is one word.
    EXPECT_EQ(LineOf(spans[1]).GetText()->GetChars(), "cresc.");
    // The text takes the piece's line-text style.
    EXPECT_EQ(first.GetText()->GetManager(), read.doc.GetPiece(0)->_pStyles);
}

TEST(TextLineOxel, WrittenTextReadsBackToTheSameText)
{
    OxelDocument first(kTextLineOxelMusic);
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    const std::string written = PiecesText(first.doc);
    EXPECT_NE(written.find("StartTextLine{\"poco \\\"rit.\\\"\""), std::string::npos) << written;
    EXPECT_NE(written.find("StopTextLine"), std::string::npos) << written;
    OxelDocument second(written);
    ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems() << written;
    ASSERT_EQ(TextLineSpans(second.doc).size(), 2u);
    EXPECT_EQ(PiecesText(second.doc), written);
}

TEST(TextLineOxel, NativeSaveLoadSaveKeepsTheLinesByteForByte)
{
    ProblemList problems;
    ScopedProblemList hook(&problems);
    OxelDocument read(kTextLineOxelMusic);
    ASSERT_EQ(read.result, DocParser::kReadToEnd) << read.Problems();
    const std::string bytes = WriteNativeBytes(read.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, {}).code, 0) << problems.Newest();
    const auto spans = TextLineSpans(loaded);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(LineOf(spans[0]).GetText()->GetChars(), "poco \"rit.\"");
    EXPECT_EQ(WriteNativeBytes(loaded), bytes);
    EXPECT_EQ(PiecesText(loaded), PiecesText(read.doc));
}

TEST(TextLineOxel, SecondStartBeforeAnEventIsRefused)
{
    VoiceFixture f;
    f.Read("StartTextLine one StartTextLine{two} c d StopTextLine e End");
    EXPECT_TRUE(f.Said("TextLine doppelt begonnen: ignoriere zweiten Befehl")) << f.Messages();
    std::vector<TextLine*> lines;
    for (SpannedObject* s : f.V()._spans)
        if (auto* span = dynamic_cast<SpanShape*>(s))
            if (auto* line = dynamic_cast<TextLine*>(span->GetShape()))
                lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetText()->GetChars(), "one");
}
