// PageFlowTest.cpp: page texts, skips and page breaks of the vertical list read
// from Oxel, written back and read again, and stored in the native stream.
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "files/tests/OxelDocumentFixture.h"
#include "document/VListElement.h"
#include "testing/RecordingUi.h"
#include "text/VText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct PageFlowLoaded : OxelDocument
{
    using OxelDocument::OxelDocument;
    VListElement& E(int i) { return *doc.GetVListElement(i); }
    VText& T(int i) { return static_cast<VText&>(E(i)); }
    // The list as letters: M piece, T text, S skip, B page break.
    std::string Kinds() const
    {
        static const char kLetters[] = "MTBFSY";
        std::string out;
        for (int i = 0; i < doc.NumVListElements(); ++i)
            out += kLetters[doc.GetVListElement(i)->GetKind()];
        return out;
    }
    // What every element but the pieces writes, in list order.
    std::string ElementsText() const
    {
        std::ostringstream out;
        for (int i = 0; i < doc.NumVListElements(); ++i) {
            const VListElement* e = doc.GetVListElement(i);
            if (e->GetKind() == VListElement::kPiece)
                out << "<piece>\n";
            else
                e->WriteText(out);
        }
        return out.str();
    }
};

std::string WholeText(Doc& doc)
{
    std::ostringstream out;
    WriteDocOxel(doc, out, "flow", OxelExportOptions());
    return out.str();
}

const char kFlow[] =
    "VSep 5mm\n"
    "NoFormfeed\n"
    "Invisible\n"
    "Set leftskip 10mm\n"
    "Text{STYLE=\"Standardtext\"} Erster \\b{Absatz}\\End\n"
    "Set leftskip 0\n"
    "VSkip 12mm\n"
    "Music\nVoice c d e f | End\nEnd\n"
    "NewPage\n"
    "AddText{x=1000 y=300} Neben\\End\n"
    "PageText{x=2000 y=4000 origin=PAGE page=2}{Fest}\n"
    "AutoNewPage\n";

}  // namespace

TEST(PageFlow, ElementsAreReadInOrderWithTheirModifiers)
{
    PageFlowLoaded r(kFlow);
    ASSERT_EQ(r.result, DocParser::kReadToEnd) << r.Problems();
    EXPECT_EQ(r.Kinds(), "TSMBTTB");
    VText& first = r.T(0);
    EXPECT_EQ(first._placement, VListElement::kFlow);
    EXPECT_EQ(first.preSpace, 500);
    EXPECT_EQ(first._flags, 255);
    EXPECT_TRUE(first._invisible);
    EXPECT_EQ(first.lskip, 1000);
    EXPECT_EQ(first.GetPlainText(), "Erster Absatz");
    EXPECT_EQ(static_cast<VSkip&>(r.E(1))._height, 1200);
    EXPECT_FALSE(static_cast<Formfeed&>(r.E(3)).IsAutomatic());
    EXPECT_TRUE(static_cast<Formfeed&>(r.E(6)).IsAutomatic());

    VText& added = r.T(4);
    EXPECT_EQ(added._placement, VListElement::kAttached);
    EXPECT_EQ(added.lskip, 1000);
    EXPECT_EQ(added.preSpace, 300);
    VText& fixed = r.T(5);
    EXPECT_EQ(fixed._placement, VListElement::kFixed);
    EXPECT_EQ(fixed.lskip, 2000);
    EXPECT_EQ(fixed.preSpace, 4000);
    EXPECT_EQ(fixed.origin, 1);
    EXPECT_EQ(fixed._pageFrom, 2);
    EXPECT_EQ(fixed.GetPlainText(), "Fest");
}

TEST(PageFlow, ModifiersWaitForAnElementThatTakesThem)
{
    // A skip, a page break and a placed text leave the pending marks for the next text.
    PageFlowLoaded r("VSep 10mm NoFormfeed Unclickable\nVSkip 1cm\nAutoNewPage\nPageText{x=0 y=0 page=1}{p}\n"
             "Text{} zwei\\End\n");
    ASSERT_EQ(r.result, DocParser::kReadToEnd) << r.Problems();
    EXPECT_EQ(r.Kinds(), "SBTT");
    EXPECT_EQ(r.E(0).preSpace, 0);
    EXPECT_FALSE(r.E(2)._unclickable);
    EXPECT_EQ(r.E(3).preSpace, 1000);
    EXPECT_EQ(r.E(3)._flags, 255);
    EXPECT_TRUE(r.E(3)._unclickable);

    // NewPage drops a pending pre-space.
    PageFlowLoaded s("VSep 10mm\nNewPage\nText{} drei\\End\n");
    ASSERT_EQ(s.result, DocParser::kReadToEnd) << s.Problems();
    EXPECT_EQ(s.E(1).preSpace, 0);
}

TEST(PageFlow, OxelRoundTripKeepsEveryElement)
{
    PageFlowLoaded first(kFlow);
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    const std::string written = WholeText(first.doc);
    PageFlowLoaded second(written);
    ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems() << written;
    EXPECT_EQ(second.Kinds(), first.Kinds()) << written;
    EXPECT_EQ(second.T(0).GetMarkupText(), first.T(0).GetMarkupText());
    EXPECT_EQ(second.T(0).preSpace, 500);
    EXPECT_TRUE(second.T(0)._invisible);
    for (int i : {4, 5}) {
        EXPECT_EQ(second.T(i)._placement, first.T(i)._placement) << i;
        EXPECT_EQ(second.T(i).lskip, first.T(i).lskip) << i;
        EXPECT_EQ(second.T(i).preSpace, first.T(i).preSpace) << i;
        EXPECT_EQ(second.T(i).origin, first.T(i).origin) << i;
        EXPECT_EQ(second.T(i)._pageFrom, first.T(i)._pageFrom) << i;
        EXPECT_EQ(second.T(i).GetMarkupText(), first.T(i).GetMarkupText()) << i;
    }
    // Written again, the text is the same.
    const std::string again = WholeText(second.doc);
    PageFlowLoaded third(again);
    ASSERT_EQ(third.result, DocParser::kReadToEnd) << third.Problems();
    EXPECT_EQ(third.ElementsText(), second.ElementsText());
    EXPECT_EQ(WholeText(third.doc), again);
}

TEST(PageFlow, FullWidthTextsStayFullWidth)
{
    // Each line once as read and as written; the width a full-width text is
    // formatted to never comes back as a fixed width.
    struct Case
    {
        const char* name;
        const char* oxel;
        int fixedWidth;
    };
    const Case cases[] = {
        {"placed, width from its style", "PageText{x=2000 y=4000 page=1}{Fest}\n", -1},
        {"attached, width from its style", "AddText{x=1000 y=300} Neben\\End\n", -1},
        {"in the flow, width from its style", "Text{} Fluss\\End\n", -1},
        {"full width asked of an automatic style", "PageText{STYLE=\"Standardtext\" wmode=FULL x=0 y=0 page=1}{Voll}\n", -1},
        {"automatic width asked of a full-width style", "PageText{wmode=AUTO x=0 y=0 page=1}{Auto}\n", 0},
        {"fixed width", "PageText{wmode=FIX w=3000 x=0 y=0 page=1}{Schmal}\n", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFlowLoaded first(c.oxel);
        ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
        ASSERT_EQ(first.doc.NumVListElements(), 1);
        EXPECT_EQ(first.T(0).GetFixedWidth(), c.fixedWidth);
        const std::string written = WholeText(first.doc);
        EXPECT_EQ(first.ElementsText().find(" w="), c.fixedWidth > 0 ? first.ElementsText().find(" w=3000") : std::string::npos)
            << first.ElementsText();
        PageFlowLoaded second(written);
        ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems() << written;
        ASSERT_EQ(second.doc.NumVListElements(), 1) << written;
        EXPECT_EQ(second.T(0).GetFixedWidth(), c.fixedWidth) << written;
        EXPECT_EQ(second.T(0).GetWidth(), first.T(0).GetWidth()) << written;
        EXPECT_EQ(second.ElementsText(), first.ElementsText());
        EXPECT_EQ(WholeText(second.doc), written);
    }
}

TEST(PageFlow, WidthsOfEarlierFilesStillRead)
{
    // Files written before full-width texts kept their mode carry the width
    // alone; such a text reads as a text of that fixed width.
    PageFlowLoaded r("PageText{x=0 y=0 w=5000 page=1}{Alt}\n");
    ASSERT_EQ(r.result, DocParser::kReadToEnd) << r.Problems();
    ASSERT_EQ(r.doc.NumVListElements(), 1);
    EXPECT_EQ(r.T(0).GetFixedWidth(), 5000);
    EXPECT_EQ(r.T(0).GetWidth(), 5000);
    EXPECT_EQ(r.T(0).GetPlainText(), "Alt");
}

TEST(PageFlow, PieceSpacingIsWrittenBeforeItsMusic)
{
    PageFlowLoaded first("VSep 7mm\nNoFormfeed\nMusic\nVoice c | End\nEnd\nInvisible\nAddMusic\nVoice d | End\nEnd\n");
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    ASSERT_EQ(first.doc.NumPieces(), 2);
    const std::string written = WholeText(first.doc);
    PageFlowLoaded second(written);
    ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems();
    ASSERT_EQ(second.doc.NumPieces(), 2);
    EXPECT_EQ(second.doc.GetPiece(0)->preSpace, 700);
    EXPECT_EQ(second.doc.GetPiece(0)->_flags, 255);
    EXPECT_EQ(second.doc.GetPiece(1)->preSpace, 0);
    EXPECT_TRUE(second.doc.GetPiece(1)->_invisible);
    EXPECT_EQ(second.doc.GetPiece(1)->_placement, VListElement::kAttached);
}

TEST(PageFlow, VerbatimTextKeepsTheSavedLines)
{
    PageFlowLoaded r("Savetext ignored\nif {a} \\ b\r\nzwei\\\\\r\n\r\n\\Endsave\nVerbtext\n");
    ASSERT_EQ(r.result, DocParser::kReadToEnd) << r.Problems();
    ASSERT_GE(r.doc.NumVListElements(), 1);
    VText& t = r.T(0);
    EXPECT_EQ(t.GetPlainText().find("if {a} \\ b"), 0u) << t.GetPlainText();
    // The trailing line breaks are gone.
    EXPECT_EQ(DocParser::VerbatimMarkup({"a\\\\\r", "\r", "\r"}), "a");
    EXPECT_EQ(DocParser::VerbatimMarkup({"x\r", "y"}), "x\\\\y");
    EXPECT_EQ(DocParser::VerbatimMarkup({"{\\}"}), "\\{\\backslash \\}");
}

TEST(PageFlow, NativeStreamKeepsTheVerticalList)
{
    PageFlowLoaded first(kFlow);
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    first.T(0)._storedValue = 9;
    const std::string bytes = WriteNativeBytes(first.doc);

    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc second;
    const CommentedInt result = ReadNativeBytes(second, bytes, NativeReadOptions());
    ASSERT_EQ(result.code, 0) << result.comment;
    ASSERT_EQ(second.NumVListElements(), first.doc.NumVListElements());
    for (int i = 0; i < second.NumVListElements(); ++i)
        EXPECT_EQ(second.GetVListElement(i)->GetKind(), first.doc.GetVListElement(i)->GetKind()) << i;
    auto& text = static_cast<VText&>(*second.GetVListElement(0));
    EXPECT_EQ(text._storedValue, 9);
    EXPECT_EQ(text.preSpace, 500);
    EXPECT_EQ(text.GetPlainText(), "Erster Absatz");
    const std::string again = WriteNativeBytes(second);
    EXPECT_EQ(again.size(), bytes.size());
    size_t at = 0;
    while (at < again.size() && at < bytes.size() && again[at] == bytes[at])
        ++at;
    EXPECT_EQ(at, bytes.size()) << "first difference at byte " << at;
}

TEST(PageFlow, AppendedFixedElementsMoveBehindThePagesPresent)
{
    PageFlowLoaded source("Music\nVoice c | End\nEnd\nPageText{x=0 y=0 page=1}{p}\n");
    ASSERT_EQ(source.result, DocParser::kReadToEnd) << source.Problems();
    const std::string bytes = WriteNativeBytes(source.doc);

    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc target;
    target._pageCount = 3;
    NativeReadOptions append;
    append.append = true;
    ASSERT_EQ(ReadNativeBytes(target, bytes, append).code, 0);
    ASSERT_EQ(target.NumVListElements(), 2);
    EXPECT_EQ(target.GetVListElement(1)->_pageFrom, 4);
}
