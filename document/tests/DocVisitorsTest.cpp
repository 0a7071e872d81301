// DocVisitorsTest.cpp: the walks over a document's texts and staves, and finding, marking and translating texts.
#include "document/DocVisitors.h"

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "document/tests/PieceOxelFixture.h"
#include "testing/RecordingUi.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffGeometry.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DocVisitorsLoaded = PieceFromOxel;

// "kind:piece:staff:bar:text" per text.
class DocVisitorsRecorder : public TextVisitor
{
public:
    void VisitText(TextObject& text) override
    {
        seen += std::to_string(_type) + ":" + std::to_string(_iPiece) + ":" + std::to_string(_iStaff) + ":" +
                std::to_string(_iBar) + ":" + text.GetPlainText() + " ";
    }
    void VisitStaff(MasterStaff&) override { ++staves; }
    void VisitVoice(Voice&) override { ++voices; }
    std::string seen;
    int staves = 0, voices = 0;
};

const char* const kDocVisitorsTwoPieces = "Music\nVoice\n 1c | 1d |\nEnd\nEnd\nMusic\nVoice\n 1e |\nEnd\nVoice\n 1f |\nEnd\nEnd\n";

} // namespace

TEST(DocVisitors, EveryTextWithItsPlace)
{
    DocVisitorsLoaded g(kDocVisitorsTwoPieces);
    ASSERT_EQ(g.doc.NumPieces(), 2);
    g.P(0).SetTitle("Title");
    auto* text = new MBarText(g.P(1).GetBarList().GetBar(0), g.P(1)._pStyles, TextParams());
    text->SetText("dolce");
    g.P(1).GetBarList().GetBar(0)->AddAddition(text);
    DocVisitorsRecorder r;
    DocWalks::VisitTextObjects(g.doc, r);
    EXPECT_EQ(r.seen, "7:0:-1:-1:Title 5:1:-1:0:dolce ");
    EXPECT_EQ(r.staves, 3);
    EXPECT_EQ(r.voices, 3);
    EXPECT_EQ(r._iPiece, -1);
    EXPECT_EQ(r._type, 0);
}

// An event's texts are told the event's bar and its index in the bar, also where the events
// before it in its bar carry none.
TEST(DocVisitors, EventTextsAreToldTheirEventsIndexInItsBar)
{
    DocVisitorsLoaded g("Music\nVoice\n 4c 4d 4e 4f | 4g 4a 4b 4c |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    std::vector<Event*> events;
    for (Event* e = g.piece->GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        events.push_back(e);
    ASSERT_GE(events.size(), 6u);
    ASSERT_EQ(events[4]->_ibar, 1);
    for (const size_t i : {1u, 3u, 5u}) {
        TextParams params = TextParams::TextParamsForStyle(g.doc._pTextStyles.get(), TextStyleRef(15, 0));
        params._text = "t" + std::to_string(i);
        events[i]->AddAddition(new EventText(g.doc._pTextStyles.get(), params));
    }
    struct Places : TextVisitor
    {
        void VisitText(TextObject& text) override
        {
            if (_type == 2)
                seen += std::to_string(_iBar) + ":" + std::to_string(_reserved1) + ":" + text.GetPlainText() + " ";
        }
        std::string seen;
    } places;
    DocWalks::VisitTextObjects(g.doc, places);
    EXPECT_EQ(places.seen, "0:1:t1 0:3:t3 1:1:t5 ");
}

TEST(DocVisitors, FindTextMarksEachRun)
{
    DocVisitorsLoaded g(kDocVisitorsTwoPieces);
    g.P(0).SetTitle("ax");
    g.P(0).SetSubtitle("b");
    DocWalks::FindText(g.doc, "x");
    EXPECT_EQ(g.P(0).GetPieceText(0)->GetPlainText(), "=> ax");
    EXPECT_EQ(g.P(0).GetPieceText(1)->GetPlainText(), "b");
    DocWalks::FindText(g.doc, "x");
    EXPECT_EQ(g.P(0).GetPieceText(0)->GetPlainText(), "=> => ax");
}

TEST(DocVisitors, ZombiesAreMarkedAndCounted)
{
    DocVisitorsLoaded g(kDocVisitorsTwoPieces);
    g.P(0).CreateHeaderText(0);
    g.P(1).SetComposer("   ");
    g.P(1).SetTitle("fine");
    EXPECT_EQ(DocWalks::FindZombies(g.doc), 2);
    EXPECT_EQ(g.P(0).GetPieceText(0)->GetPlainText(), "<<<*** LEERTEXT ***>>>");
    EXPECT_EQ(g.P(1).GetPieceText(2)->GetPlainText(), "<<<*** BLANKTEXT ***>>>");
    EXPECT_EQ(g.P(1).GetPieceText(0)->GetPlainText(), "fine");
    ASSERT_EQ(g.recording.boxes.size(), 1u);
    EXPECT_NE(g.recording.boxes[0].find("2 Leere Texte gefunden!"), std::string::npos) << g.recording.boxes[0];
}

TEST(DocVisitors, TranslationList)
{
    const auto map = DocWalks::ParseTranslationList(" Allegro \r Fast \r--\r\r\rAllegro\rQuick\r--\rdolce\rsweet");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("Allegro"), "Fast");   // the first translation stays
    EXPECT_EQ(map.at("dolce"), "sweet");    // a last entry of two lines counts
    EXPECT_TRUE(DocWalks::ParseTranslationList("").empty());

    DocVisitorsLoaded g(kDocVisitorsTwoPieces);
    g.P(0).SetTitle("Allegro");
    g.P(1).SetTitle("Andante");
    g.doc._docScript = "Allegro\nFast\n-\n";
    DocWalks::TranslateTexts(g.doc);
    EXPECT_EQ(g.P(0).GetPieceText(0)->GetPlainText(), "Fast");
    EXPECT_EQ(g.P(1).GetPieceText(0)->GetPlainText(), "Andante");
}

TEST(DocVisitors, StavesOfEveryPiece)
{
    DocVisitorsLoaded g(kDocVisitorsTwoPieces);
    g.P(1).GetStaff(1)->SetSize(900, 2);
    RefHeightCollector collector;
    DocWalks::VisitStaves(g.doc, collector);
    int total = 0;
    for (const auto& [height, count] : collector._heightMap)
        total += count;
    EXPECT_EQ(total, 3);
    EXPECT_EQ(collector._heightMap.size(), 2u);
}

TEST(DocVisitors, PurgeScaledStylesKeepsTheUsedHeightsAnd700)
{
    DocVisitorsLoaded g(kDocVisitorsTwoPieces);
    TextStyleManager& manager = *g.doc._pTextStyles;
    std::vector<int32_t> scales = {500, 700, 900, 1100};
    manager.SetScales(scales);
    for (int p = 0; p < 2; ++p)
        for (MasterStaff* s : g.P(p)._staves)
            s->_size = 900;
    g.P(0).SetTitle("kept");
    g.P(0).SetSubtitle("dropped");
    g.P(0).GetPieceText(0)->SetStyleRef(TextStyleRef(g.P(0).GetPieceText(0)->GetStyle().slot, 2));   // 900
    g.P(0).GetPieceText(1)->SetStyleRef(TextStyleRef(g.P(0).GetPieceText(1)->GetStyle().slot, 3));   // 1100
    g.P(1).GetStaff(0)->_lyricStyle = 2;

    DocWalks::PurgeScaledStyles(g.doc);
    EXPECT_EQ(manager.Scales(), (std::vector<int32_t>{700, 900}));
    EXPECT_EQ(g.P(0).GetPieceText(0)->GetStyle().scale, 1);
    EXPECT_EQ(g.P(0).GetPieceText(1)->GetStyle().scale, 0);   // its variant was dropped
    EXPECT_EQ(g.P(1).GetStaff(0)->_lyricStyle, 1);
}

namespace {

int IndexByWalkFromBarStart(const Event& e)
{
    const Voice* voice = e._pVoice;
    if (!voice || e._ibar < 0 || e._ibar >= voice->GetBarCount())
        return 0;
    int n = 0;
    for (const Event* p = voice->GetBarRecord(e._ibar)._first; p && p != &e; p = p->_next)
        ++n;
    return n;
}

} // namespace

// A walk along the voice is told each event's index in its bar as a count from
// the bar's first event gives it: in order, backwards, skipping events, and
// starting in the middle of a bar.
TEST(DocVisitors, EventsAreCountedInTheirBarsAsFromTheBarsFirstEvent)
{
    const char* const voices[] = {
        "Music\nVoice\n 4c 4d 4e 4f | 2g 2a | 1b |\nEnd\nEnd\n",
        "Music\nVoice\n 1c | 1d | 4e 4f 4g 4a |\nEnd\nEnd\n",
        "Music\nVoice\n 4c 4d 4p 4e | 4f 4g 2a |\nEnd\nEnd\n",
    };
    for (const char* text : voices) {
        SCOPED_TRACE(text);
        DocVisitorsLoaded g(text);
        Voice* voice = g.P().GetVoice(0);
        ASSERT_NE(voice, nullptr);
        std::vector<const Event*> events;
        for (const Event* e = voice->GetFirstEvent(); e; e = e->_next)
            events.push_back(e);
        ASSERT_GE(events.size(), 3u);

        BarIndexCounter inOrder;
        bool counted = false;
        for (const Event* e : events) {
            EXPECT_EQ(inOrder.IndexOf(*e), IndexByWalkFromBarStart(*e));
            counted = counted || IndexByWalkFromBarStart(*e) > 0;
        }
        EXPECT_TRUE(counted);

        BarIndexCounter backwards;
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            EXPECT_EQ(backwards.IndexOf(**it), IndexByWalkFromBarStart(**it));

        BarIndexCounter skipping;
        for (size_t i = 0; i < events.size(); i += 2)
            EXPECT_EQ(skipping.IndexOf(*events[i]), IndexByWalkFromBarStart(*events[i]));

        BarIndexCounter fromTheMiddle;
        for (size_t i = 1; i < events.size(); ++i)
            EXPECT_EQ(fromTheMiddle.IndexOf(*events[i]), IndexByWalkFromBarStart(*events[i]));
    }
}
