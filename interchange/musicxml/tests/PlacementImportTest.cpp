// PlacementImportTest.cpp: where the import puts what it reads so that the page
// shows it: octave lines and the heads under them, credits of the first page
// in the title block and the footer, and the characters of the file's texts.
#include "interchange/musicxml/tests/NoteImportSupport.h"
#include "interchange/musicxml/tests/ReaderTestSupport.h"

#include "core/app/AppSettings.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "document/VListElement.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "text/EventText.h"
#include "notation/Ottava.h"
#include "text/TextObject.h"
#include "text/VText.h"
#include "document/MasterStaff.h"
#include "voices/Note.h"
#include "voices/SONote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace importtest;

namespace {

std::vector<const Ottava*> OttavasOf(const Voice* voice)
{
    std::vector<const Ottava*> out;
    for (const SpannedObject* s : voice->_spans)
        if (const auto* o = dynamic_cast<const Ottava*>(s))
            out.push_back(o);
    return out;
}

} // namespace

// -- octave lines

TEST(PlacementImport, OctaveShiftsBecomeOctaveLinesAndKeepTheHeadsInTheStaff)
{
    // Two A6 under a 15ma (written two octaves lower), a C3 under an 8vb (written
    // an octave higher, as C4), and an A5 after the stop, written where it sounds.
    const auto r = ImportText(Score({
        "<direction placement=\"above\"><direction-type><octave-shift type=\"down\" size=\"15\"/></direction-type></direction>" +
            N("A", 6, 1, "quarter") + N("A", 6, 1, "quarter") +
            "<direction><direction-type><octave-shift type=\"stop\" size=\"15\"/></direction-type></direction>"
            "<direction placement=\"below\"><direction-type><octave-shift type=\"up\" size=\"8\"/></direction-type></direction>" +
            N("C", 3, 1, "quarter") +
            "<direction><direction-type><octave-shift type=\"stop\" size=\"8\"/></direction-type></direction>" +
            N("A", 5, 1, "quarter"),
    }));
    ASSERT_EQ(r->result, 0);
    const std::vector<Event*> ev = r->Visible();
    ASSERT_EQ(ev.size(), 4u);
    const std::vector<const Ottava*> lines = OttavasOf(r->GetVoice());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->_ottavaKind, 2);
    EXPECT_EQ(lines[0]->_from, ev[0]);
    EXPECT_EQ(lines[0]->_to, ev[1]);
    EXPECT_EQ(lines[1]->_ottavaKind, -1);
    EXPECT_EQ(lines[1]->_from, ev[2]);
    EXPECT_EQ(lines[1]->_to, ev[2]);
    // The staff knows its lines, so that edits find the shift there.
    EXPECT_EQ(r->piece->GetStaff(0)->_octChange.size(), 2u);

    struct Head
    {
        int ottava;
        int line;    // treble clef: 0 the bottom line (E4), 8 the top line (F5)
    };
    const Head heads[] = {{2, 3}, {2, 3}, {-1, -2}, {0, 10}};
    for (size_t i = 0; i < ev.size(); ++i) {
        SCOPED_TRACE(i);
        const auto* chord = dynamic_cast<const SONote*>(ev[i]);
        ASSERT_TRUE(chord);
        EXPECT_EQ(chord->GetOttava(), heads[i].ottava);
        EXPECT_EQ(chord->GetNote(0)._line, heads[i].line);
    }
    // The pitch stays the sounding one.
    EXPECT_EQ(dynamic_cast<const SONote*>(ev[0])->GetNote(0)._step, dynamic_cast<const SONote*>(ev[3])->GetNote(0)._step + 7);
}

TEST(PlacementImport, AnOctaveShiftWithoutStopRunsToItsStaffsLastNote)
{
    const auto r = ImportText(Score({
        "<direction><direction-type><octave-shift type=\"down\"/></direction-type></direction>" + N("C", 6, 2, "half") +
            N("D", 6, 2, "half"),
        N("E", 6, 4, "whole"),
    }));
    ASSERT_EQ(r->result, 0);
    const std::vector<Event*> ev = r->Visible();
    ASSERT_EQ(ev.size(), 3u);
    const std::vector<const Ottava*> lines = OttavasOf(r->GetVoice());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->_ottavaKind, 1);
    EXPECT_EQ(lines[0]->_from, ev[0]);
    EXPECT_EQ(lines[0]->_to, ev[2]);
}

// -- credits

namespace {

// A song's first page as a notation program writes it: identification texts, and credits
// for the title block (title, subtitle, poet at the left, composer at the right) and the foot.
std::string SongWithCredits()
{
    const std::string head =
        "<work><work-number>D.911</work-number><work-title>Winterreise, D.911</work-title></work>"
        "<movement-number>1</movement-number><movement-title>Gute Nacht</movement-title>"
        "<identification><creator type=\"composer\">Franz Schubert</creator><rights>OpenScore</rights></identification>"
        "<defaults><scaling><millimeters>7</millimeters><tenths>40</tenths></scaling>"
        "<page-layout><page-height>1697</page-height><page-width>1200</page-width>"
        "<page-margins><left-margin>80</left-margin><right-margin>80</right-margin>"
        "<top-margin>80</top-margin><bottom-margin>120</bottom-margin></page-margins></page-layout></defaults>"
        "<credit page=\"1\"><credit-type>title</credit-type><credit-words default-x=\"600\" default-y=\"1600\" "
        "justify=\"center\" valign=\"top\" font-size=\"14\">Winterreise, D.911</credit-words></credit>"
        "<credit page=\"1\"><credit-type>subtitle</credit-type><credit-words default-x=\"600\" default-y=\"1540\" "
        "justify=\"center\" valign=\"top\" font-size=\"20\">1. Gute Nacht</credit-words></credit>"
        "<credit page=\"1\"><credit-type>lyricist</credit-type><credit-words default-x=\"80\" default-y=\"1450\" "
        "justify=\"left\" valign=\"bottom\">Wilhelm Mueller</credit-words></credit>"
        "<credit page=\"1\"><credit-type>composer</credit-type><credit-words default-x=\"1120\" default-y=\"1450\" "
        "justify=\"right\" valign=\"bottom\">Franz Schubert</credit-words></credit>"
        "<credit page=\"1\"><credit-type>rights</credit-type><credit-words default-x=\"600\" default-y=\"120\" "
        "justify=\"center\" valign=\"bottom\" font-size=\"8\">OpenScore (CC0)</credit-words></credit>"
        "<credit page=\"2\"><credit-words default-x=\"600\" default-y=\"120\" justify=\"center\" valign=\"bottom\" "
        "font-size=\"8\">OpenScore (CC0)</credit-words></credit>";
    std::string score = Score({N("C", 5, 4, "whole"), N("D", 5, 4, "whole")});
    return score.insert(score.find("<part-list>"), head);
}

std::string HeaderMarkup(const Piece& piece, int slot)
{
    const TextObject* text = piece.GetPieceText(slot);
    return text ? text->GetMarkupText() : std::string();
}

} // namespace

TEST(PlacementImport, FirstPageCreditsAreTheTitleBlockAndTheFoot)
{
    const auto r = ImportText(SongWithCredits());
    ASSERT_EQ(r->result, 0);
    const Piece& piece = *r->piece;
    // The credits name the header's texts; those of the identification ("D.911\\1\\Gute
    // Nacht", "Music by Franz Schubert") give way, so no title is printed twice.
    EXPECT_EQ(HeaderMarkup(piece, PieceHeader::kTitle), "Winterreise, D.911");
    EXPECT_EQ(HeaderMarkup(piece, PieceHeader::kSubtitle), "1. Gute Nacht");
    EXPECT_EQ(HeaderMarkup(piece, PieceHeader::kComposer), "Franz Schubert");
    EXPECT_EQ(HeaderMarkup(piece, PieceHeader::kLyricist), "Wilhelm Mueller");
    // The poet at the left margin, the composer at the right: the title layout has a left row.
    EXPECT_TRUE(piece._titleLayout.Contains(TitleLayout::kLeft, TitleLayout::kTexter));
    EXPECT_TRUE(piece._titleLayout.Contains(TitleLayout::kRight, TitleLayout::kComposer));
    // No credit lies over the first system; the header's rows make room above it.
    EXPECT_EQ(piece.GetBarList().GetBar(0)->NumAdditions(), 0);
    EXPECT_GT(piece._header.height, 0);

    // The rights stand at the foot of pages 1 and 2, inside the bottom margin.
    const Doc& doc = *r->doc;
    int feet = 0;
    for (int i = 0; i < doc.NumVListElements(); ++i) {
        const auto* text = dynamic_cast<const VText*>(doc.GetVListElement(i));
        if (!text || text->GetPlainText() != "OpenScore (CC0)")
            continue;
        SCOPED_TRACE(text->_pageFrom);
        ++feet;
        EXPECT_EQ(text->_placement, VListElement::kFixed);
        const CRect box = text->GetBox();
        EXPECT_GE(text->preSpace + box.top, doc._pageLayout.height - doc._pageLayout.bottomMargin);
        EXPECT_LE(text->preSpace + box.bottom, doc._pageLayout.height);
    }
    EXPECT_EQ(feet, 2);
}

TEST(PlacementImport, UntypedCreditsFindTheirPlaceByTextAndSide)
{
    // Without credit types: the centred lines from the top are title and subtitle, a text
    // that repeats the header's composer is the composer, one at the right joins it.
    std::string song = SongWithCredits();
    for (const char* type : {"<credit-type>title</credit-type>", "<credit-type>subtitle</credit-type>",
                             "<credit-type>lyricist</credit-type>", "<credit-type>composer</credit-type>"})
        song.erase(song.find(type), std::string(type).size());
    song.insert(song.find("<part-list>"), "<credit page=\"1\"><credit-words default-x=\"1120\" default-y=\"1420\" "
                                          "justify=\"right\">Dedication</credit-words></credit>");
    const auto r = ImportText(song);
    ASSERT_EQ(r->result, 0);
    const Piece& piece = *r->piece;
    EXPECT_EQ(HeaderMarkup(piece, PieceHeader::kTitle), "Winterreise, D.911");
    EXPECT_EQ(HeaderMarkup(piece, PieceHeader::kSubtitle), "1. Gute Nacht");
    EXPECT_EQ(HeaderMarkup(piece, PieceHeader::kComposer), "Franz Schubert\\\\Dedication");
    EXPECT_EQ(HeaderMarkup(piece, PieceHeader::kLyricist), "Wilhelm Mueller");
}

// -- characters

// Instrument names print their key's flat or sharp as the sign, whether the file writes it
// as letters ("Bb") or as the accidental of the name's display.
TEST(PlacementImport, InstrumentKeysInNamesPrintTheirSigns)
{
    Doc doc;
    const MusicXMLImportOutcome outcome =
        ImportMusicXMLFromTemplate(doc, DataPath("part-name-signs.musicxml"), false, nullptr);
    ASSERT_EQ(outcome.result, MusicXMLImportOutcome::Done) << outcome.message;
    ASSERT_GT(doc.NumPieces(), 0);
    const Piece& piece = *doc.GetPiece(doc.NumPieces() - 1);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"B\\symbol{accflat} Clarinet", "Cl. in B\\symbol{accflat}"},
        {"Horn in E\\symbol{accflat}", "E\\symbol{accflat} Hn."},
        {"B\\symbol{accflat} (basso) Horn", "Hn. in B\\symbol{accflat}"},
        {"Trumpet in F\\symbol{accsharp}", "Tpt."},
        {"Contrabass", "Cb"},   // the double bass's abbreviation is no key
        {"Bb", "Cb."},
    };
    ASSERT_EQ(piece.NumStaves(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        const MasterStaff* staff = piece.GetStaff(static_cast<int>(i));
        ASSERT_TRUE(staff->GetNameText());
        EXPECT_EQ(staff->GetNameText()->GetMarkupText(), expected[i].first);
        ASSERT_TRUE(staff->GetAbbrevText());
        EXPECT_EQ(staff->GetAbbrevText()->GetMarkupText(), expected[i].second);
    }
}

TEST(PlacementImport, MusicSignsOfTheFileBecomeTheTextsOwnSymbols)
{
    // The report of the import is shown in the document.
    struct Reporting
    {
        bool was = AppSettings::_musicxmlImportWithWarnings;
        Reporting() { AppSettings::_musicxmlImportWithWarnings = true; }
        ~Reporting() { AppSettings::_musicxmlImportWithWarnings = was; }
    } reporting;
    Doc doc;
    const MusicXMLImportOutcome outcome = ImportMusicXMLFromTemplate(doc, DataPath("music-signs.musicxml"), false, nullptr);
    ASSERT_EQ(outcome.result, MusicXMLImportOutcome::Done) << outcome.message;
    ASSERT_GT(doc.NumPieces(), 0);
    const Piece& piece = *doc.GetPiece(doc.NumPieces() - 1);
    ASSERT_GT(piece.NumStaves(), 0);

    // The part name keeps its flat as the music font's sign, not a '?'.
    const TextObject* name = piece.GetStaff(0)->GetNameText();
    ASSERT_TRUE(name);
    EXPECT_EQ(name->GetMarkupText(), "B\\symbol{accflat} Trumpet");

    // The title: the en dash is the code page's own, the Hungarian o its nearest form.
    EXPECT_EQ(HeaderMarkup(piece, PieceHeader::kTitle), "Ballade f\xFCr Horn in F und Klavier \x96 Erd\xF6s");

    // The words: the note sign and the sharp as the text's own symbols; the music font's
    // private sign, which has no text form, is left out rather than printed as '?'.
    const Voice* voice = piece.GetStaff(0)->_voices.at(0);
    const Event* e = voice->GetFirstEvent();
    while (e && e->IsInvisible())
        e = e->_next;
    ASSERT_TRUE(e);
    std::string words;
    for (const EventAddition* a : e->_additions)
        if (const auto* t = dynamic_cast<const EventText*>(a))
            words = t->GetMarkupText();
    EXPECT_EQ(words, "\\note{4} = 60, F\\symbol{accsharp} ") << words;

    // The music font's dynamics in words are the text's own dynamics symbols.
    const Event* second = e->_next;
    while (second && (second->IsInvisible() || second->_ibar < 1))
        second = second->_next;
    ASSERT_TRUE(second);
    std::string dynamics;
    for (const EventAddition* a : second->_additions)
        if (const auto* t = dynamic_cast<const EventText*>(a))
            dynamics = t->GetMarkupText();
    EXPECT_EQ(dynamics, "\\symbol{dynp} dolce, \\symbol{dynmf}\\symbol{dynff}");

    // The lyric: its sharp is a symbol character of the syllable.
    ASSERT_TRUE(e->_pLyrics);
    const Syllable* syllable = e->_pLyrics->GetSyllable(0);
    ASSERT_TRUE(syllable);
    ASSERT_EQ(syllable->_attrs.size(), 2u);
    EXPECT_EQ(syllable->_attrs[1].style, Syllable::kSymbol);

    // The document says once which characters it replaced.
    int reports = 0;
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (const auto* t = dynamic_cast<const VText*>(doc.GetVListElement(i)))
            reports += t->GetPlainText().find("U+266D") != std::string::npos;
    EXPECT_EQ(reports, 1);
}
