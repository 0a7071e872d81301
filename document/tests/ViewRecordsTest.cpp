// ViewRecordsTest.cpp: the active piece's lock, the view focus and its debug frames, and the
// zoom and scroll a document asks for.
#include "core/app/App.h"
#include "core/app/ViewRequest.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/ViewFocus.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(ActivePiece, LockKeepsTheChoiceAndBeepsOnlyForAnotherPiece)
{
    RecordingUi ui;
    ScopedUi scoped(&ui);
    Doc doc;
    EXPECT_EQ(doc.GetActivePieceIndex(), -1);
    EXPECT_FALSE(doc._activePiece.locked);
    doc.AppendNewPiece();
    doc.AppendNewPiece();
    doc.SetActivePiece(0);
    ASSERT_EQ(doc.GetActivePieceIndex(), 0);

    doc.LockActivePiece();
    EXPECT_FALSE(doc.SetActivePiece(1));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(doc.GetActivePieceIndex(), 0);
    EXPECT_TRUE(doc.GetPiece(0)->_isActive);
    EXPECT_FALSE(doc.GetPiece(1)->_isActive);
    EXPECT_FALSE(doc.SetActivePiece(0));   // already active: silent
    EXPECT_EQ(ui.beeps, 1);

    doc.UnlockActivePiece();
    EXPECT_TRUE(doc.SetActivePiece(1));
    EXPECT_EQ(ui.beeps, 1);
}

TEST(ViewFocus, FramesOnlyOnItsPageWithTheSwitchOn)
{
    Doc doc;
    EXPECT_EQ(doc._viewFocus.page, -1);
    RecordingDC dc;
    dc.SetScale(1.0f);
    doc._viewFocus.Draw(dc, 0, 1);
    EXPECT_EQ(dc.Text(), "");   // a new document's focus lies on no page

    ViewFocus& focus = doc._viewFocus;
    focus.Store(2, CRect(100, 200, 900, 1200), CRect(300, 400, 500, 600));
    focus.Draw(dc, 2, 0);
    focus.Draw(dc, 1, 1);
    EXPECT_EQ(dc.Text(), "");
    focus.Draw(dc, 2, 1);
    const std::string text = dc.Text();
    const size_t context = text.find("100,200");
    const size_t target = text.find("300,400");
    ASSERT_NE(context, std::string::npos);
    ASSERT_NE(target, std::string::npos);
    EXPECT_LT(context, target);   // the context frame under the target frame
}

TEST(ViewRequest, ZoomAndScroll)
{
    ViewRequest r;
    EXPECT_FALSE(r.IsSet());
    for (const char* bad : {"10", "1,2,3", ""}) {
        EXPECT_FALSE(r.SetScrollFromText(bad)) << bad;
        EXPECT_FALSE(r.IsSet());
    }
    r.SetZoom(1.5f);
    EXPECT_TRUE(r.IsSet());
    EXPECT_TRUE(r.IsZoomSet());
    EXPECT_FALSE(r.IsScrollSet());
    EXPECT_TRUE(r.SetScrollFromText("120,-40"));
    EXPECT_EQ(r.ScrollX(), 120);
    EXPECT_EQ(r.ScrollY(), -40);
    EXPECT_TRUE(r.SetScrollFromText("7,8"));   // a later one overwrites
    EXPECT_EQ(r.ScrollX(), 7);
    r.Clear();
    EXPECT_FALSE(r.IsSet());
    EXPECT_EQ(r.Zoom(), 1.5f);   // the values stay
}

TEST(ViewRequest, FilledByTheDocumentsSetCommand)
{
    struct Case
    {
        const char* text;
        bool zoom, scroll;
        int x, y;
    };
    const Case cases[] = {
        {"Set zoom 1.25\n", true, false, 0, 0},
        {"Set scroll {300,-20}\n", false, true, 300, -20},
        {"Set scroll {1,2,3}\n", false, false, 0, 0},
        {"Set window {1,2,3,4}\n", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ViewRequest& request = ovGetApp()->_viewRequest;
        request = ViewRequest();
        RecordingUi ui;
        ScopedUi scoped(&ui);
        Doc doc;
        std::istringstream stream(c.text);
        ParserInput input = ParserInput::Text(&stream);
        DocParser reader(&input, nullptr, &doc, nullptr);
        reader.Parse(true);
        EXPECT_EQ(request.IsZoomSet(), c.zoom);
        EXPECT_EQ(request.IsScrollSet(), c.scroll);
        if (c.zoom) {
            EXPECT_FLOAT_EQ(request.Zoom(), 1.25f);
        }
        if (c.scroll) {
            EXPECT_EQ(request.ScrollX(), c.x);
            EXPECT_EQ(request.ScrollY(), c.y);
        }
    }
}
