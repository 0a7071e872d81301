// ShapeVoiceFilesTest.cpp: shapes at events, at staff bars and between events through Oxel and native documents.
#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "files/tests/OxelDocumentFixture.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/RectBase.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const char* const kMusic =
    "Music\nVoice\n Time{4/4} AddLine{0 5 1000 0 end=CLOSEDARROW} c d Rect{100 200 1000 500 filled=0 xmode=FIXED} e f |"
    " StartLine{dya=2 start=CIRCLE} g a StopLine h c | g Glissando{TEXT=GLISS} c StartRect{fillcolor=(10,20,30)} d"
    " StopRect e | AddRect{0 0 500 300 shape=OVAL} c d e f |\nEnd\nEnd\n";

std::string OxelOf(Doc& doc)
{
    std::ostringstream out;
    WritePieceOxel(*doc.GetPiece(0), out, OxelExportOptions(), false);
    return out.str();
}

// What the voice holds, in a few words: "event shapes, bar shapes, span shapes".
std::string Census(Doc& doc)
{
    Piece& piece = *doc.GetPiece(0);
    Voice& voice = *piece.GetVoice(0);
    int events = 0, bars = 0, spans = 0;
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        for (EventAddition* a : e->_additions)
            events += dynamic_cast<EventShape*>(a) != nullptr;
    for (int b = 0; b < piece.NumBars(); ++b)
        if (StaffBar* sb = piece.GetStaff(0)->GetStaffBar(b))
            for (StaffbarAddition* a : sb->_additions)
                bars += dynamic_cast<BarShape*>(a) != nullptr;
    for (SpannedObject* s : voice._spans)
        spans += dynamic_cast<SpanShape*>(s) != nullptr;
    return std::to_string(events) + " " + std::to_string(bars) + " " + std::to_string(spans);
}

// Notes each shape a walk meets, with the bar it was told.
class Counter : public ShapeVisitor, public DocumentLocation
{
public:
    void Visit(ShapeBase& shape) override { seen += shape.GetTypeName() + "@" + std::to_string(_iBar) + " "; }
    std::string seen;
};

}  // namespace

TEST(ShapeVoiceFiles, OxelDocumentOxelKeepsTheShapes)
{
    OxelDocument first(kMusic);
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    EXPECT_EQ(Census(first.doc), "3 1 2");
    const std::string written = OxelOf(first.doc);
    OxelDocument second(written);
    ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems() << written;
    EXPECT_EQ(Census(second.doc), "3 1 2");
    EXPECT_EQ(OxelOf(second.doc), written);
}

TEST(ShapeVoiceFiles, NativeSaveLoadSaveKeepsTheShapesByteForByte)
{
    ProblemList problems;
    ScopedProblemList hook(&problems);
    OxelDocument read(kMusic);
    ASSERT_EQ(read.result, DocParser::kReadToEnd) << read.Problems();
    const std::string bytes = WriteNativeBytes(read.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, {}).code, 0) << problems.Newest();
    EXPECT_TRUE(problems.Empty()) << problems.Newest();
    EXPECT_EQ(Census(loaded), "3 1 2");
    EXPECT_EQ(WriteNativeBytes(loaded), bytes);
    EXPECT_EQ(OxelOf(loaded), OxelOf(read.doc));
    // The glissando keeps its kind and text through the record.
    bool glissando = false;
    for (Event* e = loaded.GetPiece(0)->GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        for (EventAddition* a : e->_additions)
            if (auto* s = dynamic_cast<EventShape*>(a))
                if (auto* g = dynamic_cast<GlissandoLine*>(s->GetShape()))
                    glissando = g->_glissText == GlissandoLine::GLISS;
    EXPECT_TRUE(glissando);
}

TEST(ShapeVoiceFiles, APieceWalkVisitsEveryShapeWithItsBar)
{
    OxelDocument read(kMusic);
    ASSERT_EQ(read.result, DocParser::kReadToEnd) << read.Problems();
    Counter counter;
    VisitPieceShapes(*read.doc.GetPiece(0), counter);
    // Only the rectangle kinds accept a shape visitor; lines let it pass.
    EXPECT_EQ(counter.seen, "Rect@3 Rect@-1 Rect@0 ");
    RectCollector rects;
    VisitPieceShapes(*read.doc.GetPiece(0), rects);
    ASSERT_EQ(rects.Items().size(), 3u);
    EXPECT_EQ(rects.Items()[2].location._iBar, 0);   // the bar's rectangle comes last, with its bar
    // The event's own walk tells the index in the bar.
    Event* fourth = read.doc.GetPiece(0)->GetVoice(0)->GetFirstEvent();
    for (int i = 0; i < 12; ++i)
        fourth = fourth->_next;
    Counter one;
    fourth->VisitShapes(one);
    EXPECT_EQ(one.seen, "Rect@3 ");
    EXPECT_EQ(one._reserved1, 0);
}
