// BarAdditionsTest.cpp: system texts and rehearsal marks of a bar: the tempo they carry, the marks'
// numbering, the bar dialog's record, and their Oxel text and MusicXML.
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "document/tests/PieceOxelFixture.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "interchange/XMLDocument.h"
#include "testing/RecordingUi.h"
#include "text/MBarText.h"
#include "text/TextParams.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

const char* const kSixBars = "Music\nVoice\n 1c | 1d | 1e | 1f | 1g | 1a |\nEnd\nEnd\n";

struct Loaded : PieceFromOxel
{
    using PieceFromOxel::PieceFromOxel;
    MasterBar& Bar(int i) { return *piece->GetBarList().GetBar(static_cast<unsigned>(i)); }
    MBarText* NewText(int bar, const std::string& markup)
    {
        auto* text = new MBarText(&Bar(bar), piece->_pStyles, TextParams());
        text->SetText(markup);
        return text;
    }
};

std::string Label(MasterBar& bar)
{
    auto* text = dynamic_cast<TextBase*>(bar._rehearsalText);
    return text ? text->GetPlainText() : std::string("-");
}

std::string XmlOf(const MasterBar& bar)
{
    XMLDocument doc;
    doc.AddElement("measure");
    doc.EnterElement();
    bar.WriteMusicXML(doc);
    std::string out;
    for (char c : doc.GetDocText())
        if (c != '\r' && c != '\n' && c != '\t')
            out += c;
    return out;
}

} // namespace

TEST(BarAdditions, TempoTextSetsAndTakesBackTheTempoChange)
{
    Loaded g(kSixBars);
    ASSERT_NE(g.piece, nullptr);
    g.piece->DeleteTempoChanges();
    MBarText* text = g.NewText(5, "\\note{4} = 120");
    g.piece->_midiTracksValid = true;
    g.Bar(5).AddAddition(text);
    ASSERT_EQ(g.piece->_tempoChanges.size(), 1u);
    EXPECT_EQ(g.piece->_tempoChanges[0].position.bar, 5);
    EXPECT_EQ(g.piece->_tempoChanges[0].position.time, 0);
    EXPECT_EQ(g.piece->_tempoChanges[0].tempo, 500000);
    EXPECT_FALSE(g.piece->_midiTracksValid);
    EXPECT_EQ(text->GetListener(), &g.Bar(5));

    // The text changes: the bar's tempo change follows.
    text->SetText("\\note{4} = 60");
    g.Bar(5).OnTextNotify(2, *text);
    ASSERT_EQ(g.piece->_tempoChanges.size(), 1u);
    EXPECT_EQ(g.piece->_tempoChanges[0].tempo, 1000000);

    EXPECT_TRUE(g.Bar(5).RemoveAddition(text));
    EXPECT_TRUE(g.piece->_tempoChanges.empty());
    EXPECT_FALSE(g.Bar(5).RemoveAddition(text));
    delete text;

    // A text without a tempo leaves the list alone.
    g.Bar(2).AddAddition(g.NewText(2, "dolce"));
    EXPECT_TRUE(g.piece->_tempoChanges.empty());
}

// A bar's texts put back from a record (the bar dialog, the undo of a text step) take the tempo of
// the texts they replace with them and set the tempo of the record's texts.
TEST(BarAdditions, PropertiesPutBackGiveTheTempoOfTheirTextsAlone)
{
    Loaded g(kSixBars);
    g.piece->DeleteTempoChanges();
    MasterBar& bar = g.Bar(3);
    BarProperties without;
    bar.GetProperties(without);
    bar.AddAddition(g.NewText(3, "\\note{4} = 120"));
    BarProperties with;
    bar.GetProperties(with);
    ASSERT_EQ(g.piece->_tempoChanges.size(), 1u);

    bar.SetProperties(without);
    EXPECT_TRUE(g.piece->_tempoChanges.empty());
    EXPECT_EQ(bar.NumAdditions(), 0);
    bar.SetProperties(with);
    ASSERT_EQ(g.piece->_tempoChanges.size(), 1u);
    EXPECT_EQ(g.piece->_tempoChanges[0].position.bar, 3);
    EXPECT_EQ(g.piece->_tempoChanges[0].tempo, 500000);
}

TEST(BarAdditions, RemovingTempoTextsAndDeletingTexts)
{
    Loaded g(kSixBars);
    MasterBar& bar = g.Bar(1);
    bar.AddAddition(g.NewText(1, "\\note{4} = 90"));
    bar.AddAddition(g.NewText(1, "espressivo"));
    ASSERT_TRUE(bar.AddRehearsalMark());
    EXPECT_EQ(bar.NumAdditions(), 3);
    auto removed = bar.RemoveTempoTexts();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(bar.NumAdditions(), 2);
    bar.DeleteTextAdditions();   // the rehearsal mark's text stays
    ASSERT_EQ(bar.NumAdditions(), 1);
    EXPECT_EQ(bar.GetAddition(0), bar._rehearsalText);
    EXPECT_THROW(bar.DeleteAdditionAt(1), std::out_of_range);
    bar.DeleteAdditionAt(0);   // the mark goes with its text
    EXPECT_EQ(bar._rehearsalMark, 0);
    EXPECT_EQ(bar._rehearsalText, nullptr);
}

TEST(BarAdditions, RehearsalMarksAreNumberedInBarOrder)
{
    Loaded g(kSixBars);
    EXPECT_TRUE(g.Bar(3).AddRehearsalMark());
    EXPECT_FALSE(g.Bar(3).AddRehearsalMark());
    EXPECT_TRUE(g.Bar(1).AddRehearsalMark());
    EXPECT_TRUE(g.Bar(5).CreateRehearsalMark(CPoint(100, -900)));
    EXPECT_EQ(g.Bar(1)._rehearsalMark, 1);
    EXPECT_EQ(g.Bar(3)._rehearsalMark, 2);
    EXPECT_EQ(g.Bar(5)._rehearsalMark, 3);
    EXPECT_EQ(Label(g.Bar(1)) + Label(g.Bar(3)) + Label(g.Bar(5)), "ABC");

    EXPECT_TRUE(g.Bar(1).RemoveRehearsalMark());
    EXPECT_FALSE(g.Bar(1).RemoveRehearsalMark());
    EXPECT_EQ(Label(g.Bar(1)) + Label(g.Bar(3)) + Label(g.Bar(5)), "-AB");
    EXPECT_EQ(g.Bar(1).NumAdditions(), 0);

    g.piece->_rehearsalStyle.style = 1;   // numbers
    g.Bar(5).SetRehearsalNumber(7);
    EXPECT_EQ(Label(g.Bar(5)), "7");
}

TEST(BarAdditions, PropertiesExchangedWithTheBarDialog)
{
    Loaded g(kSixBars);
    MasterBar& from = g.Bar(2);
    from.AddAddition(g.NewText(2, "a tempo"));
    from.AddRehearsalMark();
    from.SetStep(3);
    from._numberOffset = CPoint(5, -5);
    from._lineBreakWish = 1;
    from.SetJumpListFixed({0, 1, kJumpContinue});

    BarProperties record;
    from.GetProperties(record);
    EXPECT_EQ(record.additions.size(), 2u);
    EXPECT_EQ(record.rehearsalIndex, 1);
    EXPECT_EQ(record.rehearsalMark, 1);
    EXPECT_TRUE(record.stepGiven);
    EXPECT_EQ(record.step, 3);
    EXPECT_FALSE(record.jumpText.empty());

    MasterBar& to = g.Bar(4);
    to.SetProperties(record);
    EXPECT_EQ(to.NumAdditions(), 2);
    EXPECT_EQ(to._rehearsalText, to.GetAddition(1));
    EXPECT_EQ(to._step, 3);
    EXPECT_EQ(to._numberOffset.x, 5);
    EXPECT_EQ(to._lineBreakWish, 1);
    EXPECT_EQ(to.GetJumpText(true), from.GetJumpText(true));
    EXPECT_EQ(from._rehearsalMark, 1);   // both marks numbered again in bar order
    EXPECT_EQ(to._rehearsalMark, 2);

    // A record without the mark's text gives no mark.
    BarProperties plain;
    plain.rehearsalMark = 4;
    to.SetProperties(plain);
    EXPECT_EQ(to._rehearsalMark, 0);
    EXPECT_EQ(to.NumAdditions(), 0);
    EXPECT_FALSE(to.HasJumpList());
}

TEST(BarAdditions, RehearsalMarkOxelText)
{
    Loaded g(kSixBars);
    g.Bar(1).AddRehearsalMark();
    std::string out;
    g.Bar(1).WriteText(out);
    EXPECT_EQ(out, " RehearsalMark ");

    g.Bar(1).MoveRehearsalText(CPoint(0, -800));
    out.clear();
    g.Bar(1).WriteText(out);
    EXPECT_EQ(out, " RehearsalMark{y=800} ");
}

TEST(BarAdditions, OxelRoundTripKeepsMarksAndTexts)
{
    Loaded g(kSixBars);
    g.Bar(1).AddRehearsalMark();
    g.Bar(4).CreateRehearsalMark(CPoint(0, -900));
    g.Bar(2).AddAddition(g.NewText(2, "\\note{4} = 100"));
    const std::string first = PieceOxel(*g.piece);
    EXPECT_NE(first.find("RehearsalMark"), std::string::npos) << first;
    EXPECT_NE(first.find("Systemtext{"), std::string::npos) << first;

    Loaded back(first);
    ASSERT_NE(back.piece, nullptr);
    EXPECT_EQ(back.Bar(1)._rehearsalMark, 1);
    EXPECT_EQ(back.Bar(4)._rehearsalMark, 2);
    EXPECT_EQ(Label(back.Bar(4)), "B");
    EXPECT_EQ(back.Bar(4)._rehearsalText->GetPos().y, -900);
    ASSERT_EQ(back.Bar(2).NumAdditions(), 1);
    ASSERT_EQ(back.piece->_tempoChanges.size(), 1u);   // the text brings its tempo back
    EXPECT_EQ(back.piece->_tempoChanges[0].position.bar, 2);
    EXPECT_EQ(PieceOxel(*back.piece), first);
}

TEST(BarAdditions, MusicXMLDirections)
{
    Loaded g(kSixBars);
    g.Bar(1).AddRehearsalMark();
    g.Bar(1).AddAddition(g.NewText(1, "Allegro \\note{4.} = 80"));
    const std::string xml = XmlOf(g.Bar(1));
    EXPECT_NE(xml.find("<direction placement=\"above\"><direction-type><rehearsal"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">A</rehearsal>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<words"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">Allegro </words>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<metronome><beat-unit>quarter</beat-unit><beat-unit-dot/><per-minute>80</per-minute>"
                       "</metronome>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<sound tempo=\"120\"/>"), std::string::npos) << xml;
}
