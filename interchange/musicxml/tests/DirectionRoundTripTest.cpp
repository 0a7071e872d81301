// DirectionRoundTripTest.cpp: directions and chord symbols survive a MusicXML export and a second
// import: words, dynamics, metronome marks, wedges, octave lines, pedal marks, segno and coda,
// rehearsal marks and chord symbols come back as many as they were, at the same notes and times.
#include "interchange/musicxml/MusicXMLExport.h"
#include "interchange/musicxml/tests/ReaderTestSupport.h"

#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/XMLDocument.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "notation/ChordSymbol.h"
#include "notation/ChordTable.h"
#include "notation/Crescendo.h"
#include "notation/EventChord.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/Ottava.h"
#include "testing/CoreScopes.h"
#include "testing/Golden.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/TextFontManager.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct DirectionSession
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    ScopedLanguage english{kEnglish};
};

std::string Where(const Event* e)
{
    return e ? std::to_string(e->_ibar) + "@" + std::to_string(e->_time) : std::string("-");
}

// What a piece holds of directions and chord symbols, by kind: one line per item, with the
// staff, the bar and time of the event (or bar) it belongs to and what it says.
std::map<std::string, std::vector<std::string>> Inventory(const Piece& piece)
{
    std::map<std::string, std::vector<std::string>> items;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        const MasterStaff& staff = *piece.GetStaff(s);
        const std::string at = "staff " + std::to_string(s + 1) + " ";
        for (const Voice* v : staff._voices) {
            for (const Event* e = v->GetFirstEvent(); e; e = e->_next) {
                for (const EventAddition* a : e->_additions) {
                    if (const auto* text = dynamic_cast<const EventText*>(a)) {
                        items["words"].push_back(at + Where(e) + " " + text->GetPlainText());
                    } else if (const auto* chord = dynamic_cast<const EventChord*>(a)) {
                        const ChordBase& c = chord->Symbol()._chord;
                        std::string line = at + Where(e) + "+" + std::to_string(chord->GetTimeOffset()) + " " +
                                           c._root.GetStepName() + std::to_string(c._root.Alteration()) + " type " +
                                           std::to_string(c._type);
                        if (c.HasBass())
                            line += " /" + c._bass.GetStepName() + std::to_string(c._bass.Alteration());
                        items["harmony"].push_back(line);
                    } else if (const auto* symbol = dynamic_cast<const EventSymbol*>(a)) {
                        const auto* music = dynamic_cast<const MusicSymbol*>(symbol->GetSymbol());
                        if (!music)
                            continue;
                        const int id = music->GetId();
                        const char* kind = id >= 112 && id <= 131 ? "dynamics"
                                           : id == 59 || id == 61 ? "pedal"
                                           : id == 62 || id == 63 ? "segno-coda"
                                                                  : "symbol";
                        items[kind].push_back(at + Where(e) + " " + std::to_string(id));
                    }
                }
            }
            for (const SpannedObject* span : v->_spans) {
                if (const auto* wedge = dynamic_cast<const Crescendo*>(span))
                    items["wedge"].push_back(at + Where(wedge->_from) + "-" + Where(wedge->_to) + " " +
                                             (wedge->_direction == Crescendo::kCrescendo ? "cresc" : "dim"));
                else if (const auto* ottava = dynamic_cast<const Ottava*>(span))
                    items["octave-shift"].push_back(at + Where(ottava->_from) + "-" + Where(ottava->_to) + " " +
                                                    std::to_string(ottava->_ottavaKind));
            }
        }
        for (int b = 0; b < staff.NumBars(); ++b)
            if (const StaffBar* bar = staff.GetStaffBar(b))
                for (const StaffbarAddition* a : bar->_additions)
                    if (const auto* text = dynamic_cast<const BarText*>(a))
                        items["staff-text"].push_back(at + std::to_string(b) + " " + text->GetPlainText());
    }
    for (int b = 0; b < piece.NumBars(); ++b) {
        const MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
        for (int i = 0; i < bar->NumAdditions(); ++i)
            if (const auto* text = dynamic_cast<const MBarText*>(bar->GetAddition(i)))
                items[bar->GetAddition(i) == bar->_rehearsalText ? "rehearsal" : "system-text"].push_back(
                    std::to_string(b) + " " + text->GetPlainText());
    }
    return items;
}

std::string Listed(const std::map<std::string, std::vector<std::string>>& items)
{
    std::ostringstream out;
    for (const auto& [kind, lines] : items)
        for (const std::string& line : lines)
            out << kind << ": " << line << "\n";
    return out.str();
}

// The places of the marks that carry their own (dynamics, pedal, segno and coda), one per
// mark in the order of the inventory; the file keeps them to a tenth of a staff space.
std::vector<CPoint> SymbolPlaces(const Piece& piece)
{
    std::vector<CPoint> places;
    for (int s = 0; s < piece.NumStaves(); ++s)
        for (const Voice* v : piece.GetStaff(s)->_voices)
            for (const Event* e = v->GetFirstEvent(); e; e = e->_next)
                for (const EventAddition* a : e->_additions)
                    if (const auto* symbol = dynamic_cast<const EventSymbol*>(a))
                        if (dynamic_cast<const MusicSymbol*>(symbol->GetSymbol()))
                            places.push_back(symbol->GetPos());
    return places;
}

// The x offsets of the words and the font heights they are drawn in, one per text in the
// order of the inventory.
std::vector<std::pair<int, int>> WordPlacesAndSizes(const Piece& piece)
{
    std::vector<std::pair<int, int>> words;
    for (int s = 0; s < piece.NumStaves(); ++s)
        for (const Voice* v : piece.GetStaff(s)->_voices)
            for (const Event* e = v->GetFirstEvent(); e; e = e->_next)
                for (const EventAddition* a : e->_additions)
                    if (const auto* text = dynamic_cast<const EventText*>(a))
                        words.emplace_back(text->GetPos1().x, text->GetStyleFontEntry()._font.height);
    return words;
}

class DirectionRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    }

    // Exports the active piece of `from` and imports the file into `into`; the text written.
    static std::string Trip(Doc& from, Doc& into, const TempFolder& folder, const std::string& name, bool compress)
    {
        const std::string path = (folder / (name + (compress ? ".mxl" : ".xml"))).string();
        const MusicXMLExportResult written = ExportMusicXML(from, path, compress);
        EXPECT_TRUE(written.ok) << written.message;
        const MusicXMLImportOutcome read = compress ? ImportMusicXMLFile(into, path, false, nullptr)
                                                    : ImportMusicXMLFromTemplate(into, path, false, nullptr);
        EXPECT_TRUE(read.Succeeded()) << read.message;
        std::string text;
        if (!compress)
            XMLDocument::ReadFile(path, text);
        return text;
    }

    DirectionSession session;
};

struct DirectionFixture
{
    const char* file;
    std::vector<std::string> kinds;   // what the fixture must hold, so that the trip tests them
};

const DirectionFixture kDirectionFixtures[] = {
    {"titles-credits-directions.musicxml",
     {"dynamics", "harmony", "pedal", "rehearsal", "segno-coda", "wedge", "words"}},
    {"directions-piano.musicxml", {"dynamics", "harmony", "octave-shift", "pedal", "staff-text", "wedge", "words"}},
    {"directions-small-staff.musicxml", {"dynamics", "words"}},
};

}  // namespace

// Every direction and chord symbol read from a file comes back from the exported file: as many
// of each kind, at the same staff, bar and time (a chord symbol with its time inside its note),
// saying the same; plain and compressed.
TEST_F(DirectionRoundTrip, FixturesKeepEveryKindAtItsTime)
{
    TempFolder folder;
    for (const DirectionFixture& fixture : kDirectionFixtures) {
        SCOPED_TRACE(fixture.file);
        Doc first;
        const std::string path = SourcePath(std::string("interchange/musicxml/tests/data/") + fixture.file).string();
        ASSERT_TRUE(ImportMusicXMLFromTemplate(first, path, false, nullptr).Succeeded());
        const auto before = Inventory(*first.GetActivePiece());
        std::vector<std::string> kinds;
        for (const auto& [kind, lines] : before)
            kinds.push_back(kind);
        ASSERT_EQ(kinds, fixture.kinds) << Listed(before);
        for (bool compress : {false, true}) {
            SCOPED_TRACE(compress ? "compressed" : "plain");
            Doc second;
            Trip(first, second, folder, "fixture", compress);
            ASSERT_NE(second.GetActivePiece(), nullptr);
            EXPECT_EQ(Listed(Inventory(*second.GetActivePiece())), Listed(before));
            // The marks keep their places to the file's tenth of a space, the words their size.
            const std::vector<CPoint> places = SymbolPlaces(*first.GetActivePiece());
            const std::vector<CPoint> back = SymbolPlaces(*second.GetActivePiece());
            ASSERT_EQ(back.size(), places.size());
            const double unit = first.GetActivePiece()->GetStaff(0)->_unit;
            for (size_t i = 0; i < places.size(); ++i) {
                EXPECT_NEAR(back[i].x, places[i].x, 10 * unit + 1) << "mark " << i;
                EXPECT_NEAR(back[i].y, places[i].y, 10 * unit + 1) << "mark " << i;
            }
            const auto words = WordPlacesAndSizes(*first.GetActivePiece());
            const auto wordsBack = WordPlacesAndSizes(*second.GetActivePiece());
            ASSERT_EQ(wordsBack.size(), words.size());
            for (size_t i = 0; i < words.size(); ++i) {
                EXPECT_NEAR(wordsBack[i].first, words[i].first, 10 * unit + 1) << "words " << i;
                EXPECT_NEAR(wordsBack[i].second, words[i].second, 20) << "words " << i;   // to the point
            }
        }
    }
}

// What a reader needs stands where it looks: a chord's kind before its bass, the bass before
// an added degree, the offset after them; a whole bar's rest keeps the dynamic over it; an octave
// line stops after its last note; the dynamics are directions and no longer notations.
TEST_F(DirectionRoundTrip, WrittenElementsStandInTheirOrder)
{
    TempFolder folder;
    Doc first;
    ASSERT_TRUE(ImportMusicXMLFromTemplate(
                    first, SourcePath("interchange/musicxml/tests/data/directions-piano.musicxml").string(), false,
                    nullptr)
                    .Succeeded());
    Doc second;
    const std::string text = Trip(first, second, folder, "order", false);
    const auto at = [&](const std::string& what, size_t from = 0) { return text.find(what, from); };
    const size_t bass = at("<bass>");
    ASSERT_NE(bass, std::string::npos) << text;
    EXPECT_LT(at("<kind>dominant</kind>"), bass);
    const size_t degree = at("<degree>");
    ASSERT_NE(degree, std::string::npos);
    EXPECT_LT(at("<kind>dominant</kind>", bass), degree);
    EXPECT_NE(at("<offset>960</offset>"), std::string::npos);
    EXPECT_NE(at("<octave-shift type=\"down\" size=\"8\""), std::string::npos);
    EXPECT_NE(at("<octave-shift type=\"up\" size=\"15\""), std::string::npos);
    EXPECT_NE(at("<wedge type=\"diminuendo\" number=\"2\""), std::string::npos);
    EXPECT_NE(at("<pedal type=\"start\""), std::string::npos);
    // The dynamic over the bar's rest comes before the rest's note.
    const size_t pp = at("<pp/>");
    ASSERT_NE(pp, std::string::npos);
    EXPECT_LT(pp, at("<rest"));
    EXPECT_EQ(at("<notations>\n          <dynamics"), std::string::npos);
    // The 8va line stops after its second note (D), before the third (E).
    const size_t stop = at("<octave-shift type=\"stop\" size=\"8\"");
    ASSERT_NE(stop, std::string::npos);
    EXPECT_LT(at("<step>D</step>"), stop);
    EXPECT_LT(stop, at("<step>E</step>"));
}

// A text that names a tempo writes its words and a metronome mark, which come back as the one
// text they were; a tempo mark alone in a staff bar writes no empty words.
// Chord symbols of the kinds beyond the usual sevenths (an eleventh, the functional sixths,
// the Tristan chord, a pedal point, no chord) are written as those kinds and read back as the
// same chords.
TEST_F(DirectionRoundTrip, ChordSymbolsOfEveryKindComeBackAsThemselves)
{
    TempFolder folder;
    Doc first;
    ASSERT_TRUE(ImportMusicXMLFromTemplate(
                    first, SourcePath("layout/pages/tests/data/chord-kinds-and-signs.musicxml").string(), false,
                    nullptr)
                    .Succeeded());
    Doc second;
    const std::string text = Trip(first, second, folder, "kinds", false);
    for (const char* kind : {"major-11th", "Neapolitan", "Italian", "French", "German", "Tristan", "pedal", "none"})
        EXPECT_NE(text.find(std::string("<kind>") + kind + "</kind>"), std::string::npos) << kind;
    ASSERT_NE(second.GetActivePiece(), nullptr);
    const std::vector<std::string> before = Inventory(*first.GetActivePiece())["harmony"];
    const std::vector<std::string> after = Inventory(*second.GetActivePiece())["harmony"];
    ASSERT_EQ(before.size(), 20u);
    ASSERT_EQ(after.size(), before.size());
    // The writer names no kind for "alt", "maj7#11" and "7#5#9" (the 10th, 16th and 19th
    // chords): those come back as major chords on their roots, as before.
    for (size_t i = 0; i < before.size(); ++i)
        if (i != 9 && i != 15 && i != 18) {
            EXPECT_EQ(after[i], before[i]) << "chord " << i + 1;
        }
}

TEST_F(DirectionRoundTrip, TempoTextsKeepTheirMetronomeMark)
{
    TempFolder folder;
    Doc first;
    ASSERT_TRUE(ImportMusicXMLFromTemplate(
                    first, SourcePath("interchange/musicxml/tests/data/titles-credits-directions.musicxml").string(),
                    false, nullptr)
                    .Succeeded());
    Doc second;
    const std::string text = Trip(first, second, folder, "tempo", false);
    EXPECT_NE(text.find(">dolce</words>"), std::string::npos) << text;
    // The words keep their font: the fixture's "dolce" is italic.
    const size_t dolce = text.find(">dolce</words>");
    ASSERT_NE(dolce, std::string::npos);
    const size_t open = text.rfind("<words", dolce);
    EXPECT_NE(text.substr(open, dolce - open).find("font-style=\"italic\""), std::string::npos) << text.substr(open, dolce - open);
    EXPECT_NE(text.find("<per-minute>96</per-minute>"), std::string::npos);
    EXPECT_EQ(text.find("<words/>"), std::string::npos);
    EXPECT_EQ(text.find("></words>"), std::string::npos);
}

namespace {

void ExpectCorpusFileKeepsItsDirections(const std::filesystem::path& path)
{
    SCOPED_TRACE(path.filename().string());
    // The round trip as a run of its own: the process-wide font list starts empty (it holds at
    // most 255 fonts; filled by the tests before, the scores' later fonts would all be its last).
    TheTextFontManager().Clear();
    Doc first;
    const MusicXMLImportOutcome read = ImportMusicXMLFile(first, path.string(), false, nullptr);
    ASSERT_TRUE(read.Succeeded()) << read.message;
    const auto before = Inventory(*first.GetActivePiece());
    EXPECT_FALSE(before.empty());
    TempFolder folder;
    const std::string out = (folder / "score.mxl").string();
    const MusicXMLExportResult written = ExportMusicXML(first, out, true);
    ASSERT_TRUE(written.ok) << written.message;
    Doc second;
    ASSERT_TRUE(ImportMusicXMLFile(second, out, false, nullptr).Succeeded());
    const auto after = Inventory(*second.GetActivePiece());
    for (const auto& [kind, lines] : before) {
        SCOPED_TRACE(kind);
        const auto back = after.find(kind);
        ASSERT_NE(back, after.end());
        EXPECT_EQ(back->second.size(), lines.size());
        if (back->second != lines) {
            // Only what differs, so that a long list shows its fault.
            std::multiset<std::string> lost(lines.begin(), lines.end());
            std::multiset<std::string> gained;
            for (const std::string& line : back->second) {
                const auto it = lost.find(line);
                if (it != lost.end())
                    lost.erase(it);
                else
                    gained.insert(line);
            }
            ADD_FAILURE() << "lost: " << ::testing::PrintToString(lost)
                          << "\ngained: " << ::testing::PrintToString(gained);
        }
    }
    EXPECT_EQ(after.size(), before.size()) << Listed(after);
}

}  // namespace

// Songs and an orchestral movement as published: their directions survive a second trip.
TEST_F(DirectionRoundTrip, CorpusScoresKeepTheirDirections)
{
    const std::filesystem::path corpus = CorpusPath();
    if (corpus.empty() || !std::filesystem::exists(corpus / "openscore-lieder"))
        GTEST_SKIP() << "the shared corpus is not there";
    const std::filesystem::path winterreise = corpus / "openscore-lieder" / "scores" / "Schubert,_Franz" / "Winterreise,_D.911";
    for (const char* song : {"1_Gute_Nacht/lc5015378.mxl", "23_Die_Nebensonnen/lc5014002.mxl"})
        ExpectCorpusFileKeepsItsDirections(winterreise / song);
    if (std::filesystem::exists(corpus / "openscore-orchestra"))
        ExpectCorpusFileKeepsItsDirections(corpus / "openscore-orchestra" / "Beethoven_Op.67_2.mxl");
}
