// EngravingAuditTest.cpp: the engraving audit over the corpus. Every score is imported, laid
// out and printed on the auditing device; the findings are reported per file (a table of
// counts by kind and the first findings spelt out) with the totals over the corpus.
//
// Faults found today are many, so each file's counts are held against a baseline in
// tests/data: the test fails only when a file has more findings of a kind than the baseline
// allows, and names the counts that fell (so the baseline can be lowered).
// TAVRIN_AUDIT_UPDATE_BASELINE=1 writes the baseline anew from this run.
// TAVRIN_AUDIT_FILE=path audits that one file alone and prints every finding (paths joined
// by ':' are audited one after the other in one run).
//
// The reference snippets of the MusicXML documentation are fragments of elements (a note,
// a direction, a clef, a credit ...); each is audited as the whole score SnippetScore makes
// round it, and named by its own path. The few that make no score are listed with the reason.
#include "layout/pages/tests/EngravingAudit.h"
#include "core/text/CodePage.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "interchange/musicxml/XMLParser.h"
#include "testing/RecordingUi.h"
#include "voices/Event.h"
#include "voices/Voice.h"
#include "layout/pages/tests/CorpusScores.h"
#include "layout/pages/tests/SnippetScore.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Counts = std::map<std::string, int>;

constexpr const char* kBaseline = "layout/pages/tests/data/engraving-audit-baseline.txt";

// "file<TAB>kind<TAB>count" lines; the file is relative to the corpus.
std::map<std::string, Counts> ReadBaseline()
{
    std::map<std::string, Counts> baseline;
    std::ifstream in(SourcePath(kBaseline));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string file, kind, count;
        if (std::getline(fields, file, '\t') && std::getline(fields, kind, '\t') && std::getline(fields, count))
            baseline[file][kind] = std::atoi(count.c_str());
    }
    return baseline;
}

[[maybe_unused]] void WriteBaseline(const std::map<std::string, Counts>& counts)
{
    std::ofstream out(SourcePath(kBaseline));
    out << "# The engraving audit's findings per corpus file and kind that are known and not mended yet.\n"
        << "# Lower a count when a mend lands; written anew with TAVRIN_AUDIT_UPDATE_BASELINE=1.\n";
    for (const auto& [file, kinds] : counts)
        for (const auto& [kind, n] : kinds)
            if (n > 0)
                out << file << '\t' << kind << '\t' << n << '\n';
}

std::string Table(const Counts& counts)
{
    std::ostringstream out;
    for (const std::string& kind : AuditFindingKinds()) {
        auto it = counts.find(kind);
        if (it != counts.end() && it->second > 0)
            out << "    " << std::setw(24) << std::left << kind << std::right << std::setw(7) << it->second << '\n';
    }
    return out.str();
}

void Print(const std::string& name, const AuditFindings& f, bool all)
{
    std::ostringstream out;
    out << name << ": " << f.pages << " pages";
    if (!f.error.empty())
        out << ", not audited: " << f.error;
    out << '\n' << Table(f.counts);
    const size_t shown = all ? f.examples.size() : std::min<size_t>(f.examples.size(), 6);
    for (size_t i = 0; i < shown; ++i)
        out << "      " << ToUtf8(f.examples[i]) << '\n';
    std::cout << out.str() << std::flush;
}

// Corpus files that are no well-formed MusicXML. The import refuses them with the message
// the user is shown; that refusal is what the audit checks of them, not their pages.
struct Refusal
{
    const char* file;      // relative to the corpus
    const char* message;   // part of the importer's message
};
constexpr Refusal kRefusedFiles[] = {
    // A <measure> left open: the part's end tag meets it (the corpus's own README says so).
    {"lilypond-musicxml-testsuite/xmlFiles/32ad-Notations5.musicxml", "not wellformed"},
};

const Refusal* ExpectedRefusal(const std::string& name)
{
    for (const Refusal& r : kRefusedFiles)
        if (name == r.file)
            return &r;
    return nullptr;
}

// The reference snippets of the MusicXML documentation: each is audited as the score the
// wrapper makes round it.
bool IsSnippet(const fs::path& file)
{
    return file.parent_path().filename() == "reference-snippets";
}

// The snippets that make no score, and why.
const std::map<std::string, std::string> kNoScore = {
    {"score-timewise-element.xml", "a timewise score: the import reads partwise scores only, and says so"},
};

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers a few snippets of different roots.
const std::set<std::string> kSanitizerSnippets = {"accent-element.xml", "f-element.xml", "kind-element.xml",
                                                  "backup-element.xml", "ending-element.xml", "tab-clef.xml",
                                                  "credit-element.xml"};
#endif

// The corpus files the audit runs over. Under the sanitizers a representative part: the
// feature suite, two songs and a few snippets.
std::vector<fs::path> AuditedFiles()
{
    std::vector<fs::path> files;
    for (const char* folder : {"lilypond-musicxml-testsuite", "musicxml-examples", "openscore-lieder", "openscore-orchestra"}) {
#if defined(__SANITIZE_ADDRESS__)
        if (std::string(folder) == "openscore-orchestra")
            continue;
#endif
        int songs = 0;
        for (const fs::path& f : CorpusScoreFiles(folder)) {
#if defined(__SANITIZE_ADDRESS__)
            if (std::string(folder) == "openscore-lieder" && ++songs > 2)
                continue;
            if (std::string(folder) == "musicxml-examples" && !kSanitizerSnippets.count(f.filename().string()))
                continue;
#endif
            files.push_back(f);
        }
        (void)songs;
    }
    return files;
}

std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Audits a corpus file, a snippet as the score round it; `refused` gets why a snippet
// makes no score (and nothing is audited). TAVRIN_AUDIT_SNIPPET_SCORES=folder writes each
// snippet's score there under the snippet's name, to be printed and looked at.
AuditFindings AuditCorpusFile(const fs::path& file, int keep, std::string& refused)
{
    if (!IsSnippet(file))
        return AuditScoreFile(file, keep);
    const SnippetScore score = WrapSnippet(FileBytes(file));
    refused = score.refused;
    if (!refused.empty())
        return {};
    if (const char* folder = std::getenv("TAVRIN_AUDIT_SNIPPET_SCORES"); folder && *folder)
        std::ofstream(fs::path(folder) / file.filename(), std::ios::binary) << score.document;
    return AuditScoreDocument(score.document, keep);
}

TEST(EngravingAudit, CorpusScoresHaveNoMoreFindingsThanTheBaseline)
{
    const fs::path corpus = CorpusFolder();
    if (corpus.empty())
        GTEST_SKIP() << "no corpus";
    const char* one = std::getenv("TAVRIN_AUDIT_FILE");
    if (one && *one) {
        // Several files, separated by ':', are audited in that order in one run.
        std::istringstream list(one);
        for (std::string file; std::getline(list, file, ':');)
            if (!file.empty()) {
                std::string refused;
                const AuditFindings f = AuditCorpusFile(file, 1 << 30, refused);
                if (refused.empty())
                    Print(file, f, true);
                else
                    std::cout << file << ": makes no score: " << refused << '\n';
            }
        return;
    }
    const bool update = std::getenv("TAVRIN_AUDIT_UPDATE_BASELINE") != nullptr;
    const std::map<std::string, Counts> baseline = ReadBaseline();
    std::map<std::string, Counts> found;
    Counts totals;
    int audited = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const fs::path& file : AuditedFiles()) {
        const std::string name = fs::relative(file, corpus).generic_string();
        std::string refused;
        const AuditFindings f = AuditCorpusFile(file, 3, refused);
        const auto listed = kNoScore.find(file.filename().string());
        if (IsSnippet(file) && (!refused.empty() || listed != kNoScore.end())) {
            EXPECT_NE(listed, kNoScore.end()) << name << " makes no score: " << refused;
            EXPECT_FALSE(refused.empty()) << name << " is listed as making no score, yet makes one";
            continue;
        }
        ++audited;
        if (const Refusal* refusal = ExpectedRefusal(name)) {
            EXPECT_NE(f.error.find("the importer refused it"), std::string::npos) << name << ": " << f.error;
            EXPECT_NE(f.error.find(refusal->message), std::string::npos) << name << ": " << f.error;
            EXPECT_EQ(f.pages, 0) << name;
            continue;
        }
        if (!f.counts.empty() || !f.error.empty())
            Print(name, f, false);
        found[name] = f.counts;
        for (const auto& [kind, n] : f.counts)
            totals[kind] += n;
        if (update)
            continue;
        const auto known = baseline.find(name);
        std::ostringstream lower;
        for (const std::string& kind : AuditFindingKinds()) {
            const auto n = f.counts.find(kind);
            const int now = n == f.counts.end() ? 0 : n->second;
            int allowed = 0;
            if (known != baseline.end()) {
                const auto k = known->second.find(kind);
                allowed = k == known->second.end() ? 0 : k->second;
            }
            EXPECT_LE(now, allowed) << name << ": more findings of \"" << kind << "\" than the baseline allows";
            if (now < allowed)
                lower << " " << kind << " " << allowed << " -> " << now << ";";
        }
        if (!lower.str().empty())
            std::cout << name << ": baseline can be lowered:" << lower.str() << '\n';
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "Engraving audit: " << audited << " files in " << std::fixed << std::setprecision(1) << seconds
              << " s; findings over the corpus:\n"
              << Table(totals) << std::flush;
#if !defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers only a part of the corpus runs: its baseline would be cut short.
    if (update)
        WriteBaseline(found);
#endif
    EXPECT_GT(audited, 0);
}

}  // namespace

namespace {

// The printed dynamic nearest to `word`'s text, or null.
const AuditItem* NearestDynamic(const std::vector<AuditItem>& items, const AuditItem& word, const std::string& mark)
{
    const AuditItem* best = nullptr;
    for (const AuditItem& i : items) {
        if (i.kind != AuditItem::kDynamic || i.text != mark)
            continue;
        if (!best || std::abs(i.box.left - word.box.left) < std::abs(best->box.left - word.box.left))
            best = &i;
    }
    return best;
}

}  // namespace

TEST(EngravingAudit, DynamicsWithWordsOfTheirOwnPrintWholeOnTheirLine)
{
    // Under low chords, where the automatic placement moves the dynamics down: every mark and
    // word is printed, the words stand beside their mark on its line, and nothing is drawn
    // over the notes or over each other.
    std::vector<AuditItem> items;
    const AuditFindings f = AuditScoreFile(SourcePath("layout/pages/tests/data/dynamics-with-words.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"missing dynamic", "missing words", "text over text", "text over head", "text over stem",
                             "text over staff line"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind;
    struct Beside
    {
        const char* word;
        const char* mark;
        bool before;
    };
    const Beside cases[] = {
        {"(", "p", true},        {")", "p", false},   {"sempre", "pp", true}, {"dolce", "pp", false},
        {"pi\xF9", "f", true},   {"dim.", "f", false},
    };
    for (const Beside& c : cases) {
        SCOPED_TRACE(c.word);
        const AuditItem* word = nullptr;
        for (const AuditItem& i : items)
            if (i.kind == AuditItem::kText && i.text == c.word)
                word = &i;
        ASSERT_TRUE(word);
        const AuditItem* mark = NearestDynamic(items, *word, c.mark);
        ASSERT_TRUE(mark);
        EXPECT_TRUE(word->box.top < mark->box.bottom && mark->box.top < word->box.bottom)
            << "the words at y " << word->box.top << ".." << word->box.bottom << ", the mark at y " << mark->box.top
            << ".." << mark->box.bottom;
        const int gap = c.before ? mark->box.left - word->box.right : word->box.left - mark->box.right;
        EXPECT_GE(gap, -kAuditTolerance);
        EXPECT_LT(gap, 300);
    }
}

TEST(EngravingAudit, MarksTheFilePutsAtOnePlaceOverTheStaffPrintApart)
{
    // Two metronome marks and a rehearsal mark the file gives one bar, and a rehearsal mark
    // at a system's start beside its bar's number, over high notes: each is printed whole, clear
    // of the notes, the staff and each other.
    std::vector<AuditItem> items;
    const AuditFindings f = AuditScoreFile(SourcePath("layout/pages/tests/data/marks-over-the-staff.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"text over text", "text over head", "text over stem", "text over staff line", "off paper",
                             "outside printable area"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    for (const char* text : {"A", "B", "= 100", "= 77)"}) {
        int found = 0;
        for (const AuditItem& i : items)
            found += i.kind == AuditItem::kText && i.text == text;
        EXPECT_EQ(found, 1) << text;
    }
}

TEST(EngravingAudit, DynamicsUnderLowNotesKeepClearOfTheirAccidentals)
{
    // A natural, a sharp or a flat reaches half a staff space and more beyond its head: the
    // dynamics under low notes and the words and marks over high ones keep clear of it too.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/dynamics-under-accidentals.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"text over accidental", "text over head", "text over stem", "text over staff line",
                             "missing dynamic", "missing words"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    int accidentals = 0;
    for (const AuditItem& i : items)
        accidentals += i.kind == AuditItem::kAccidental;
    EXPECT_EQ(accidentals, 8);
}

TEST(EngravingAudit, TheStaffBelowTheDynamicsKeepsItsAccidentalsClearOfThem)
{
    // The flats and sharps of high notes reach further up than their heads: the staves stand
    // apart by what is printed, so that they keep clear of the dynamics under the staff above.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/dynamics-over-accidentals-below.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"text over accidental", "text over head", "text over stem", "text over staff line",
                             "missing dynamic"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    int accidentals = 0;
    for (const AuditItem& i : items)
        accidentals += i.kind == AuditItem::kAccidental;
    EXPECT_EQ(accidentals, 4);
}

TEST(EngravingAudit, DynamicsUnderTheUpperStaffKeepClearOfTheStemsRisingFromTheLower)
{
    // A piano's left hand beamed up to notes of the right hand: the stems of the lower staff's
    // notes rise to a beam just under the upper staff. The "pp" under the upper staff goes
    // between that staff and the beam, not over the stems.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/dynamics-over-stems-from-below.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"text over stem", "text over beam", "text over head", "text over staff line",
                             "missing dynamic"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    int dynamics = 0;
    for (const AuditItem& i : items)
        dynamics += i.kind == AuditItem::kDynamic;
    EXPECT_EQ(dynamics, 1);
}

namespace {

// The clefs drawn: those that start the staves are the largest, the changes smaller.
struct DrawnClefs {
    std::vector<const AuditItem*> changes;
    int systemClefs = 0;
};

DrawnClefs ClefsOf(const std::vector<AuditItem>& items)
{
    const auto isClef = [](const AuditItem& i) {
        return i.kind == AuditItem::kGlyph && i.code >= 0xE050 && i.code < 0xE07D;
    };
    int largest = 0;
    for (const AuditItem& i : items)
        if (isClef(i))
            largest = std::max(largest, i.fontHeight);
    DrawnClefs clefs;
    for (const AuditItem& i : items)
        if (isClef(i)) {
            if (i.fontHeight < largest)
                clefs.changes.push_back(&i);
            else
                ++clefs.systemClefs;
        }
    return clefs;
}

}  // namespace

TEST(EngravingAudit, ClefChangesStandInRoomOfTheirOwnBeforeTheirNotes)
{
    // A piano's clefs changing after a rest and before a note with a sharp, in one staff while
    // the other keeps its clef, at a bar line, and at a system's first bar, at its first note and
    // again at its second: each change stands clear of its note, the note's accidental, the rest
    // or note before it and the system's own clef, and every one is printed.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/clef-changes-in-the-bar.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const auto& [kind, count] : f.counts)
        EXPECT_EQ(count, 0) << kind << "\n" << testing::PrintToString(f.examples);
    // The clefs that start the staves are the largest; the changes are drawn smaller: three
    // inside the first three bars, one at the third bar line, and in the nine bars from the
    // fourth on one at every bar line (before a system's end, where the next system starts
    // with the changed clef) and one at every bar's second note.
    const DrawnClefs clefs = ClefsOf(items);
    EXPECT_GE(clefs.systemClefs, 4) << "the bars fill more than one system";
    EXPECT_EQ(clefs.systemClefs % 2, 0);
    EXPECT_EQ(clefs.changes.size(), 3u + 1 + 9 + 9);
}

TEST(EngravingAudit, AClefChangeStandsClearOfTheWholeColumnBeforeAndAtItsTime)
{
    // One staff of two voices changing clef inside its bars after flagged eighths and a dotted
    // half, where the voice that does not carry the change has a sharp or a flat at the change's
    // time: the clef stands left of that accidental too, and a gap clear of the heads, dots and
    // flags before it, also in crowded bars.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/clef-change-under-two-voices.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const auto& [kind, count] : f.counts)
        EXPECT_EQ(count, 0) << kind << "\n" << testing::PrintToString(f.examples);
    // Every change, the two of the first bars and two in each crowded bar, is printed, and each
    // has an accidental of the other voice right of it and clear of it.
    const DrawnClefs clefs = ClefsOf(items);
    for (const AuditItem* change : clefs.changes) {
        const AuditItem& c = *change;
        const AuditItem* next = nullptr;
        for (const AuditItem& a : items)
            if (a.kind == AuditItem::kAccidental && a.box.left >= c.box.left && a.box.top < c.box.bottom
                && a.box.bottom > c.box.top && (!next || a.box.left < next->box.left))
                next = &a;
        ASSERT_NE(next, nullptr) << "the change at " << c.box.left;
        EXPECT_GE(next->box.left, c.box.right) << "the change at " << c.box.left << " stands on the other voice's accidental";
    }
    EXPECT_EQ(clefs.changes.size(), 2u + 2 * 8);
}

TEST(EngravingAudit, AClefChangeKeepsItsPlaceInItsColumnWhenTheBarsAreLaidOutAgain)
{
    // The carrying event's left edge is widened for the clef by the layout: laid out again,
    // after an edit told of another bar (its events keep their layout) or from scratch (they
    // are laid out anew), every change stands where it stood, neither moving on nor back.
    RecordingUi recording;
    ScopedUi ui(&recording);
    std::string text, why;
    ASSERT_TRUE(ReadMusicXMLText(SourcePath("layout/pages/tests/data/clef-change-under-two-voices.musicxml").string(),
                                 text, &why))
        << why;
    auto doc = std::make_unique<Doc>();
    {
        XMLParser parser(text.c_str(), doc.get());
        ASSERT_EQ(parser.Import(), 0);
    }
    doc->Reformat();
    Piece& piece = *doc->GetPiece(0);
    const MasterStaff& staff = *piece.GetStaff(0);
    // Each change inside a bar: where it is drawn from its time's x, and the left edges of the
    // events at its time.
    auto places = [&staff]() {
        std::vector<std::vector<int>> out;
        for (const ClefChange& c : staff._clefChanges) {
            if (c.time <= 0 || c.atBar)
                continue;
            std::vector<int> place{c.bar, c.time, c.relpos};
            for (const Voice* v : staff._voices)
                for (const Event* e = v->GetBarRecord(c.bar)._first; e && e->_ibar == c.bar; e = e->_next)
                    if (e->_time == c.time)
                        place.push_back(e->_xLeft);
            out.push_back(place);
        }
        return out;
    };
    const std::vector<std::vector<int>> first = places();
    ASSERT_EQ(first.size(), 2u + 2u * 8u);
    piece.NoteEditedBars(5, 5);
    piece.SetUpdateFlags(Piece::kPrepareBars);
    doc->ReformatActivePiece();
    piece.NoteEditedBars(0, -1);
    EXPECT_EQ(places(), first) << "after an edit told of bar 6";
    piece._format.reset();
    piece.Rebuild();
    doc->Reformat();
    EXPECT_EQ(places(), first) << "laid out from scratch";
}

TEST(EngravingAudit, AWholeBarRestStandsClearOfTheClefChangeAtTheNextBarline)
{
    // A viola's bars of eighths and whole-bar rests, its clef changing at the barline after each
    // rest, at the end of a system too: the change stands before the barline inside the rest's
    // bar, and the rest is centred in the room left of it instead of under the clef.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/clef-change-after-a-bar-rest.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const auto& [kind, count] : f.counts)
        EXPECT_EQ(count, 0) << kind << "\n" << testing::PrintToString(f.examples);
    int rests = 0;
    for (const AuditItem& i : items)
        rests += i.kind == AuditItem::kRest && i.code == 0xE4E3;
    EXPECT_EQ(rests, 6);
}

TEST(EngravingAudit, OctaveSignsStandBelowTheNotesTheyReachUnder)
{
    // An "8vb" over one note with a ledger line, and a "15mb" and an "8vb" starting within beamed
    // groups: each sign stands below its own notes and below the stems and beam of the notes
    // before its first one, which its left half reaches under; every one is printed.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/octave-lines-below-the-notes.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const auto& [kind, count] : f.counts)
        EXPECT_EQ(count, 0) << kind << "\n" << testing::PrintToString(f.examples);
    int signs = 0;
    for (const AuditItem& i : items)
        signs += i.kind == AuditItem::kOctave && (i.code == 0xE51C || i.code == 0xE51D);
    EXPECT_EQ(signs, 3);
}

TEST(EngravingAudit, HairpinsStartAfterTheDynamicAtTheirStartAndEndBeforeTheNext)
{
    // Under sixteenths spaced tightly: a ">" after an "sf" on a bar's last note, a "<" from the second of
    // two sixteenths after an "f" on the first, a "<" to a bar's end with an "f" at the next
    // bar's first note, and an "fp >" on one sixteenth. Each hairpin stands beside its dynamics on
    // their line, never under or over them, and runs from after the one at its start.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/hairpins-at-their-dynamics.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"hairpin over text", "hairpin over note", "hairpin over staff line", "text over text",
                             "missing dynamic"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    std::map<const void*, CRect> hairpins;
    for (const AuditItem& i : items)
        if (i.drawnKind == DrawnKind::kHairpin && i.curve.size() == 2) {
            auto [it, fresh] = hairpins.try_emplace(i.object, i.box);
            it->second = CRect(std::min(it->second.left, i.box.left), std::min(it->second.top, i.box.top),
                               std::max(it->second.right, i.box.right), std::max(it->second.bottom, i.box.bottom));
        }
    ASSERT_EQ(hairpins.size(), 4u);
    std::vector<const AuditItem*> dynamics;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kDynamic)
            dynamics.push_back(&i);
    ASSERT_EQ(dynamics.size(), 4u);
    // The dynamic before each hairpin but the third: it ends short of the hairpin's start, and
    // the hairpin's middle lies within its height.
    int led = 0;
    for (const auto& [object, r] : hairpins) {
        for (const AuditItem* d : dynamics) {
            const int middle = (r.top + r.bottom) / 2;
            if (d->box.right > r.left || r.left - d->box.right > d->fontHeight || middle < d->box.top
                || middle > d->box.bottom)
                continue;
            ++led;
            SCOPED_TRACE(d->text);
            EXPECT_GE(r.right - r.left, d->fontHeight / 4) << "the hairpin is shorter than a staff space";
        }
    }
    EXPECT_EQ(led, 3);
}

TEST(EngravingAudit, AHairpinThatFollowsAnotherStartsWhereThatOneEnds)
{
    // Under sixteenths spaced tightly, a "<" to the first note of a bar's second half and a ">"
    // from that note on, and a "<" to a bar's end with a ">" from the next bar's first note:
    // each hairpin ends before the next starts, none stacked over the end of the other.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/hairpins-one-after-the-other.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"hairpin over hairpin", "hairpin over note", "hairpin over staff line"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    std::set<const void*> hairpins;
    for (const AuditItem& i : items)
        if (i.drawnKind == DrawnKind::kHairpin)
            hairpins.insert(i.object);
    EXPECT_EQ(hairpins.size(), 10u);
}

TEST(EngravingAudit, AHairpinStartsAfterTheOtherStaffsDynamicInTheGapBetweenThem)
{
    // A ">" under the upper staff and an "fp" over the lower one at the same note, the staves
    // close: the hairpin starts after the dynamic, not over it.
    std::vector<AuditItem> items;
    const AuditFindings f = AuditScoreFile(
        SourcePath("layout/pages/tests/data/hairpin-beside-the-other-staffs-dynamic.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"hairpin over text", "hairpin over note", "missing dynamic"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    const AuditItem* fp = nullptr;
    int left = INT_MAX;
    for (const AuditItem& i : items) {
        if (i.kind == AuditItem::kDynamic && i.text == "fp")
            fp = &i;
        if (i.drawnKind == DrawnKind::kHairpin)
            left = std::min(left, static_cast<int>(i.box.left));
    }
    ASSERT_TRUE(fp);
    ASSERT_NE(left, INT_MAX);
    EXPECT_GE(left, fp->box.right);
}

TEST(EngravingAudit, AHairpinOfAHandCrossingStavesKeepsClearOfTheOtherHandsStems)
{
    // A right hand that crosses to the lower staff for a note, its "<" under low notes, over a
    // left hand whose stems rise into the gap under them: the staves stand apart by the hairpin
    // too, not only by the notes.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/hairpin-over-high-left-hand.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"hairpin over note", "hairpin over staff line", "hairpin over text"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    std::set<const void*> hairpins;
    for (const AuditItem& i : items)
        if (i.drawnKind == DrawnKind::kHairpin)
            hairpins.insert(i.object);
    EXPECT_EQ(hairpins.size(), 1u);
}

TEST(EngravingAudit, AHairpinOverABeamBetweenTheStavesGoesBetweenItsOwnNotesStems)
{
    // The left hand beamed up to notes of the upper staff, the beam in the gap: the right
    // hand's "<" under the upper staff stands between that staff and the beam, after and before
    // the stems reaching down to the beam, not through the stems rising to it from below.
    std::vector<AuditItem> items;
    const AuditFindings f = AuditScoreFile(
        SourcePath("layout/pages/tests/data/hairpin-over-a-beam-between-the-staves.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"hairpin over note", "hairpin over staff line", "stem through staff"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    std::set<const void*> hairpins;
    for (const AuditItem& i : items)
        if (i.drawnKind == DrawnKind::kHairpin)
            hairpins.insert(i.object);
    EXPECT_EQ(hairpins.size(), 1u);
}

TEST(EngravingAudit, StavesOfASystemTallerThanThePageComeCloserOnlyWhereNothingMeets)
{
    // Eleven staves that only fit the page closer together than their highest and lowest
    // notes would allow: they come closer where those notes leave room, and a dynamic under one
    // staff keeps clear of the words over the next at the same note.
    std::vector<AuditItem> items;
    const AuditFindings f = AuditScoreFile(SourcePath("layout/pages/tests/data/squeezed-staves.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    EXPECT_EQ(f.pages, 1);
    for (const char* kind : {"text over text", "text over head", "text over stem", "text over staff line",
                             "outside printable area", "missing dynamic", "missing words"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    int words = 0;
    for (const AuditItem& i : items)
        words += i.kind == AuditItem::kText && i.text == "a 2";
    EXPECT_EQ(words, 5);
}

TEST(EngravingAudit, ASystemTallerThanThePageEvenWithItsStavesCloseGetsSmallerStaves)
{
    // Forty staves of 7 mm under a title on A4: a space between the staves is still too much
    // for the page. The staves get smaller until the system fits below the title, every staff
    // printed, its name beside it, nothing over anything else.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/system-taller-than-the-page.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    EXPECT_EQ(f.pages, 1);
    for (const auto& [kind, count] : f.counts)
        EXPECT_EQ(count, 0) << kind << "\n" << testing::PrintToString(f.examples);
    std::set<std::string> texts;
    int staffLines = 0;
    for (const AuditItem& i : items) {
        if (i.kind == AuditItem::kText)
            texts.insert(i.text);
        staffLines += i.kind == AuditItem::kStaffLine;
    }
    for (const char* text : {"Forty Staves", "Flute 1", "Contrabass 3", "Flute 4"})
        EXPECT_EQ(texts.count(text), 1u) << text;
    EXPECT_GE(staffLines, 40 * 5);
}

TEST(EngravingAudit, MetronomeMarksStandAtTheirTimeClearOfTheWords)
{
    // A mark alone at the third beat of a bar stands there, between the second note and the
    // fourth, not at the bar's start; the mark at the bar's start keeps clear of the words
    // that run into its bar from the one before.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/metronome-marks-in-the-bar.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"text over text", "text over head", "text over stem", "text over staff line"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    int staffTop = 1 << 30;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kStaffLine)
            staffTop = std::min(staffTop, i.box.top);
    // The notes' heads (on the staff, not the note signs of the marks over it), left to right.
    std::vector<CRect> heads;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kHead && i.box.bottom > staffTop)
            heads.push_back(i.box);
    std::sort(heads.begin(), heads.end(), [](const CRect& a, const CRect& b) { return a.left < b.left; });
    ASSERT_EQ(heads.size(), 16u);
    const AuditItem* mark = nullptr;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kText && i.text == "= 30")
            mark = &i;
    ASSERT_TRUE(mark);
    EXPECT_GT(mark->box.left, heads[5].right);
    EXPECT_LT(mark->box.left, heads[7].left);
}

TEST(EngravingAudit, RomanNumeralsStandOverTheStaffAtTheirTimes)
{
    // A bar of quarters with numerals on the first, third and fourth beat (the high notes
    // under the last two), and a bar of halves with an altered numeral and an inversion.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/roman-numerals.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"missing chord symbol", "chord symbol off time", "text over text", "text over head",
                             "text over staff line"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    int staffTop = 1 << 30;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kStaffLine)
            staffTop = std::min(staffTop, i.box.top);
    std::vector<CRect> heads;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kHead)
            heads.push_back(i.box);
    std::sort(heads.begin(), heads.end(), [](const CRect& a, const CRect& b) { return a.left < b.left; });
    ASSERT_EQ(heads.size(), 6u);
    const std::pair<const char*, size_t> numerals[] = {{"I", 0}, {"IV6", 2}, {"V7", 3}, {"VII", 4}, {"I64", 5}};
    for (const auto& [text, head] : numerals) {
        SCOPED_TRACE(text);
        const AuditItem* drawn = nullptr;
        for (const AuditItem& i : items)
            if (i.kind == AuditItem::kText && i.text == text)
                drawn = &i;
        ASSERT_TRUE(drawn);
        EXPECT_LE(drawn->box.bottom, staffTop);
        EXPECT_LE(drawn->box.bottom, heads[head].top);
        // Over its own note: after the one before, before the one after.
        if (head > 0) {
            EXPECT_GT(drawn->box.left, heads[head - 1].right);
        }
        if (head + 1 < heads.size()) {
            EXPECT_LT(drawn->box.left, heads[head + 1].left);
        }
    }
}

TEST(EngravingAudit, ChordSymbolsPrintEveryKindAsWrittenWithTheirSignsAsSigns)
{
    // Every kind of harmony the file may name, with sharps and flats in roots, basses and
    // added tones; each symbol read from the page as its letters, the sharp as "#" and the
    // flat as "b" only where the music font's sign was drawn.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/chord-kinds-and-signs.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"missing chord symbol", "chord symbol off time", "text over text", "text over staff line"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    std::vector<const void*> order;
    std::map<const void*, std::vector<const AuditItem*>> parts;
    for (const AuditItem& i : items) {
        if (i.drawnKind != DrawnKind::kChordSymbol)
            continue;
        if (!parts.count(i.object))
            order.push_back(i.object);
        parts[i.object].push_back(&i);
    }
    std::vector<std::string> printed;
    for (const void* chord : order) {
        std::vector<const AuditItem*>& p = parts[chord];
        std::stable_sort(p.begin(), p.end(), [](const AuditItem* a, const AuditItem* b) { return a->box.left < b->box.left; });
        std::string name;
        for (const AuditItem* i : p) {
            if (i->kind == AuditItem::kText) {
                // A letter sign of the text font is no music sign.
                for (char c : i->text)
                    name += c == '#' || c == 'b' ? std::string("letter ") + c + " " : std::string(1, c);
            } else if (i->code == 0xE262) {
                name += "#";
            } else if (i->code == 0xE260) {
                name += "b";
            } else {
                name += "?";
            }
        }
        printed.push_back(name);
    }
    const std::vector<std::string> expected = {
        "C",    "Cmaj11", "CN6",     "CIt+6",  "CFr+6",    "CGer+6", "FTristan", "Cped",
        "C7",   "Dalt",   "N.C.",    "Abmaj11", "F#7/A#",  "Bbm7",   "E7b9",     "Cmaj7#11",
        "G7sus4", "Eb/Bb", "C7#5#9", "G#m",
    };
    EXPECT_EQ(printed, expected);
}

TEST(EngravingAudit, TechnicalSignsStandOnTheirSidesClearOfTheStems)
{
    // Snap pizzicato, stopped, thumb position, open string, natural harmonic, the holes and
    // open, each on the side of its note the file gives, some where the file's place would
    // put them on the stem's end.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/technical-signs.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"sign over head", "sign over sign", "sign over text"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    std::vector<const AuditItem*> heads, stems;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kHead)
            heads.push_back(&i);
    std::sort(heads.begin(), heads.end(), [](const AuditItem* a, const AuditItem* b) { return a->box.left < b->box.left; });
    ASSERT_EQ(heads.size(), 8u);
    // Each head's stem: the upright line at its side that reaches it.
    for (const AuditItem* head : heads) {
        const AuditItem* stem = nullptr;
        for (const AuditItem& i : items)
            if ((i.kind == AuditItem::kVertical || i.kind == AuditItem::kStem) && i.box.left >= head->box.left - 5
                && i.box.right <= head->box.right + 5 && i.box.top <= head->box.bottom && i.box.bottom >= head->box.top)
                stem = &i;
        ASSERT_TRUE(stem);
        stems.push_back(stem);
    }
    struct Sign
    {
        char32_t code;
        size_t note;
        bool above;
    };
    const Sign signs[] = {
        {0xE631, 0, true},  {0xE5E5, 1, true},  {0xE624, 2, true},  {0xE5E7, 3, false}, {0xE614, 4, false},
        {0xE5F4, 5, true},  {0xE5F6, 6, true},  {0xE5E7, 7, true},  {0xE5F9, 7, false},
    };
    for (const Sign& s : signs) {
        SCOPED_TRACE(std::to_string(static_cast<unsigned>(s.code)) + " at note " + std::to_string(s.note));
        const CRect& head = heads[s.note]->box;
        const CRect& stem = stems[s.note]->box;
        const AuditItem* drawn = nullptr;
        for (const AuditItem& i : items)
            if (i.code == s.code && i.drawnKind == DrawnKind::kAttachment && i.box.right > head.left
                && i.box.left < head.right)
                drawn = &i;
        ASSERT_TRUE(drawn);
        const CRect& b = drawn->box;
        if (s.above) {
            EXPECT_LT(b.bottom, head.top);
            EXPECT_LT(b.bottom, stem.top + kAuditTolerance);
        } else {
            EXPECT_GT(b.top, head.bottom);
            EXPECT_GT(b.top, stem.bottom - kAuditTolerance);
        }
    }
}

TEST(EngravingAudit, TiesLieBesideTheHeadsTheyJoin)
{
    // Under the tied chords stand a dynamic and a hairpin, and the piano voice's tied chords
    // stand on the staff below its own: no tie moves down past the symbols or to the other
    // staff's place.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/ties-beside-their-notes.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    EXPECT_EQ(f.counts.count("tie far from note") ? f.counts.at("tie far from note") : 0, 0)
        << testing::PrintToString(f.examples);
    std::set<const void*> ties;
    for (const AuditItem& i : items)
        if (i.drawnKind == DrawnKind::kTie)
            ties.insert(i.object);
    EXPECT_EQ(ties.size(), 2u);
}

TEST(EngravingAudit, AThirdVoiceAtOneTimeStandsClearOfTheHeadsAndDotsOfTheOtherTwo)
{
    // At the second beat of both bars a third voice's dotted note holds a note of the first
    // voice, whose second puts that head beside the stem; in bar 2 the second voice crosses the
    // first, moves left and takes its dot past the first voice's heads. Heads of two voices cover
    // each other only where they stand at one place as one head, and no dot lies on another
    // voice's head.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/three-voices-at-one-time.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    EXPECT_EQ(f.counts.count("heads overlap") ? f.counts.at("heads overlap") : 0, 0)
        << testing::PrintToString(f.examples);
    std::vector<const AuditItem*> heads, dots;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kHead && i.object)
            (i.code == 0xE1E7 ? dots : heads).push_back(&i);
    // Bar 1: 2 + 1 heads, then 2 + 1 + 1; bar 2: 3 + 1, then 3 + 1 + 1.
    ASSERT_EQ(heads.size(), 16u);
    EXPECT_GE(dots.size(), 11u);
    const auto overlap = [](const CRect& p, const CRect& q) {
        const int across = std::min(p.right, q.right) - std::max(p.left, q.left);
        const int down = std::min(p.bottom, q.bottom) - std::max(p.top, q.top);
        return across > kAuditTolerance && down > kAuditTolerance;
    };
    for (size_t a = 0; a < heads.size(); ++a)
        for (size_t b = a + 1; b < heads.size(); ++b) {
            const CRect& p = heads[a]->box;
            const CRect& q = heads[b]->box;
            if (heads[a]->object == heads[b]->object || !overlap(p, q))
                continue;
            EXPECT_TRUE(std::abs(p.left - q.left) <= kAuditTolerance && std::abs(p.top - q.top) <= kAuditTolerance)
                << "heads at " << p.left << "," << p.top << " and " << q.left << "," << q.top;
        }
    for (const AuditItem* d : dots)
        for (const AuditItem* h : heads)
            if (d->object != h->object) {
                EXPECT_FALSE(overlap(d->box, h->box))
                    << "the dot at " << d->box.left << "," << d->box.top << " on the head at " << h->box.left << ","
                    << h->box.top;
            }
}

TEST(EngravingAudit, SlursMeetTheNotesTheyJoin)
{
    // A slur from a grace note to its beamed main note, and slurs of a piano voice from a note
    // on one staff to a note on the other, above and below: each end meets its note, and no
    // slur swells off the page.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/slurs-at-their-notes.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"slur far from note", "off paper", "outside printable area"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    std::set<const void*> slurs;
    for (const AuditItem& i : items)
        if (i.drawnKind == DrawnKind::kSlur)
            slurs.insert(i.object);
    EXPECT_EQ(slurs.size(), 4u);

    // The grace's slur (the first drawn) leaves from under the small head and reaches the main
    // note's head from the left, before its column.
    std::map<const void*, CRect> heads;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kHead && i.object)
            heads[i.object] = i.box;
    const auto grace = std::find_if(items.begin(), items.end(), [](const AuditItem& i) {
        return i.drawnKind == DrawnKind::kSlur && !i.curve.empty();
    });
    ASSERT_NE(grace, items.end());
    ASSERT_TRUE(heads.count(grace->startChord) && heads.count(grace->endChord));
    const CRect& small = heads[grace->startChord];
    const CRect& main = heads[grace->endChord];
    EXPECT_LT(small.Width(), main.Width());
    EXPECT_GE(grace->curve.front().x, small.left);
    EXPECT_LE(grace->curve.front().x, small.right);
    EXPECT_LE(grace->curve.back().x, main.left);
    EXPECT_GT(grace->curve.back().x, small.right);
}

TEST(EngravingAudit, SlursOfAPianoVoiceKeepClearOfTheOtherVoiceReachingAcrossTheStaves)
{
    // In the first bar the lower staff's bass, stems down, is slurred under the staff's other
    // voice, whose stems rise to a beam between the staves and to a note on the upper staff;
    // in the second the upper staff's melody, stems up, is slurred over the staff's other voice
    // falling to a beam between the staves. Each slur keeps to its own stems' side, away from
    // the other voice, and crosses none of its stems. In the third the upper staff's lower
    // voice is slurred above from a head it shares with the upper voice's quarter down to notes
    // on the lower staff: the slur leaves beside the quarter's stem, not through it. In the
    // fourth that voice's slur leaves from a head of its own, and the upper voice's quarter
    // with an accent rises in the next column: the slur passes over the stem and the accent.
    std::vector<AuditItem> items;
    const AuditFindings f = AuditScoreFile(
        SourcePath("layout/pages/tests/data/slurs-beside-voices-across-the-staves.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"slur over stem", "slur far from note", "off paper"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    // One curve per slur, by its start: the bass's first, the melody's second.
    std::map<int, const AuditItem*> slurs;
    for (const AuditItem& i : items)
        if (i.drawnKind == DrawnKind::kSlur && i.curve.size() >= 4)
            slurs.emplace(i.curve.front().x, &i);
    ASSERT_EQ(slurs.size(), 4u);
    const AuditItem& bass = *slurs.begin()->second;
    const AuditItem& melody = *std::next(slurs.begin())->second;
    EXPECT_GT(bass.curve[1].y, bass.curve.front().y) << "the bass's slur bows down, under its stems";
    EXPECT_LT(melody.curve[1].y, melody.curve.front().y) << "the melody's slur bows up, over its stems";
    const AuditItem& last = *slurs.rbegin()->second;
    const auto accent = std::find_if(items.begin(), items.end(), [](const AuditItem& i) { return i.code == 0xE4A0; });
    ASSERT_NE(accent, items.end()) << "the accent is drawn";
    ASSERT_EQ((last.curve.size() - 1) % 3, 0u);
    int passes = 0;
    for (size_t k = 0; k + 3 < last.curve.size(); k += 3)
        for (int n = 0; n <= 64; ++n) {
            const double t = n / 64.0, u = 1 - t;
            const double x = u * u * u * last.curve[k].x + 3 * u * u * t * last.curve[k + 1].x
                             + 3 * u * t * t * last.curve[k + 2].x + t * t * t * last.curve[k + 3].x;
            const double y = u * u * u * last.curve[k].y + 3 * u * u * t * last.curve[k + 1].y
                             + 3 * u * t * t * last.curve[k + 2].y + t * t * t * last.curve[k + 3].y;
            if (x < accent->box.left || x > accent->box.right)
                continue;
            ++passes;
            EXPECT_LT(y, accent->box.top) << "the slur meets the accent at " << x << "," << y;
        }
    EXPECT_GT(passes, 0) << "the last slur passes the accent";
}

TEST(EngravingAudit, SlursPassOverTheStemsOfTheNotesUnderThem)
{
    struct Case
    {
        const char* file;
        size_t parts;       // the slur parts drawn
        bool endsAtHeads;   // every end stands over or under its note's heads
    };
    const std::vector<Case> cases = {
        // The part at the second system's start passes over the stems of its first notes.
        {"slurs-across-systems.musicxml", 2, false},
        // The ends at up-stemmed notes stand at their heads, not a head further right by the
        // stem's place.
        {"slurs-at-up-stems.musicxml", 3, true},
        // The slur from a head another voice's stem rises from starts beyond that stem's tip.
        {"slur-from-a-shared-head.musicxml", 1, false},
        // Two voices whose stems the bars set: the upper voice's beams and slurs stay above,
        // clear of the lower voice's stems.
        {"beams-of-two-voices-keep-their-sides.musicxml", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<AuditItem> items;
        const AuditFindings f =
            AuditScoreFile(SourcePath(std::string("layout/pages/tests/data/") + c.file), 1 << 30, &items);
        ASSERT_TRUE(f.error.empty()) << f.error;
        for (const char* kind : {"slur over stem", "slur far from note"})
            EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
        std::map<const void*, CRect> heads;
        for (const AuditItem& i : items)
            if (i.kind == AuditItem::kHead && i.object) {
                const auto [it, fresh] = heads.insert({i.object, i.box});
                CRect& h = it->second;
                h = CRect(std::min(h.left, i.box.left), std::min(h.top, i.box.top), std::max(h.right, i.box.right),
                          std::max(h.bottom, i.box.bottom));
            }
        std::set<std::pair<int, int>> parts;
        for (const AuditItem& i : items) {
            if (i.drawnKind != DrawnKind::kSlur || i.curve.empty()
                || !parts.insert({i.curve.front().x, i.curve.front().y}).second || !c.endsAtHeads)
                continue;
            for (const auto& [chord, end] : {std::pair{i.startChord, i.curve.front()}, std::pair{i.endChord, i.curve.back()}}) {
                ASSERT_TRUE(heads.count(chord));
                const CRect& h = heads[chord];
                EXPECT_LE(std::abs(end.x - (h.left + h.right) / 2), h.Width() * 3 / 4)
                    << "the end at " << end.x << "," << end.y << " of heads " << h.left << " to " << h.right;
            }
        }
        EXPECT_EQ(parts.size(), c.parts);
    }
}

// The points of a drawn curve (a chain of cubic segments), 32 steps a segment.
std::vector<CPoint> CurvePoints(const std::vector<CPoint>& p)
{
    std::vector<CPoint> out;
    for (size_t k = 0; k + 3 < p.size(); k += 3)
        for (int n = 0; n <= 32; ++n) {
            const double t = n / 32.0, u = 1 - t;
            const double x = u * u * u * p[k].x + 3 * u * u * t * p[k + 1].x + 3 * u * t * t * p[k + 2].x
                             + t * t * t * p[k + 3].x;
            const double y = u * u * u * p[k].y + 3 * u * u * t * p[k + 1].y + 3 * u * t * t * p[k + 2].y
                             + t * t * t * p[k + 3].y;
            out.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        }
    return out;
}

TEST(EngravingAudit, SlursOfAPianoVoiceKeepOutOfTheOtherVoicesWay)
{
    struct Case
    {
        const char* file;
        size_t slurs;
        bool underTheStaffTop;   // every slur stays below the upper staff's top line
        bool overTheirHeads;     // every slur bows up, from over its first note's heads
    };
    const std::vector<Case> cases = {
        // The upper staff's lower voice climbs from the lower staff to its own staff under the
        // upper voice's held note, whose stem rises just after the slur's start: the slur passes
        // under that note to its end instead of climbing over the stem.
        {"slur-under-the-upper-voice-from-the-lower-staff.musicxml", 2, true, true},
        // The upper staff's lower voice is slurred from one eighth to the next while the top of
        // a run of the lower staff's voice stands between them on the upper staff, its stem down
        // to a beam between the staves: the slur passes over the heads, clear of that stem and of
        // the upper voice's quarter, instead of under them through the stem.
        {"slur-beside-a-run-from-the-other-staff.musicxml", 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<AuditItem> items;
        const AuditFindings f =
            AuditScoreFile(SourcePath(std::string("layout/pages/tests/data/") + c.file), 1 << 30, &items);
        ASSERT_TRUE(f.error.empty()) << f.error;
        EXPECT_TRUE(f.counts.empty()) << testing::PrintToString(f.examples);
        std::map<std::pair<int, int>, const AuditItem*> slurs;
        int staffTop = INT_MAX;
        std::map<const void*, CRect> heads;
        for (const AuditItem& i : items) {
            if (i.drawnKind == DrawnKind::kSlur && i.curve.size() >= 4 && (i.curve.size() - 1) % 3 == 0)
                slurs.emplace(std::pair{i.curve.front().x, i.curve.front().y}, &i);
            if (i.kind == AuditItem::kStaffLine)
                staffTop = std::min(staffTop, static_cast<int>(i.box.top));
            if (i.kind == AuditItem::kHead && i.object) {
                const auto [it, fresh] = heads.insert({i.object, i.box});
                CRect& h = it->second;
                h = CRect(std::min(h.left, i.box.left), std::min(h.top, i.box.top), std::max(h.right, i.box.right),
                          std::max(h.bottom, i.box.bottom));
            }
        }
        ASSERT_EQ(slurs.size(), c.slurs);
        for (const auto& [start, slur] : slurs) {
            const std::vector<CPoint> points = CurvePoints(slur->curve);
            const auto highest = std::min_element(points.begin(), points.end(),
                                                  [](const CPoint& a, const CPoint& b) { return a.y < b.y; });
            if (c.underTheStaffTop) {
                EXPECT_GT(highest->y, staffTop) << "the slur from " << start.first << "," << start.second
                                                << " rises over the staff to " << highest->x << "," << highest->y;
            }
            if (c.overTheirHeads) {
                ASSERT_TRUE(heads.count(slur->startChord));
                EXPECT_LT(slur->curve[1].y, slur->curve.front().y) << "the slur bows up";
                EXPECT_LE(slur->curve.front().y, heads[slur->startChord].top) << "it leaves over its note's heads";
            }
        }
    }
}

TEST(EngravingAudit, FretNumbersOfTablatureStavesPrintApart)
{
    // Two notes of a chord that the file puts on one string print side by side on it; the
    // lines of a bass's four strings carry their fret numbers as tablature, not as texts over
    // a staff.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/tablature-one-string-twice.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"text over text", "text over staff line"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    std::map<std::string, int> frets;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kText)
            ++frets[i.text];
    // The two numbers on the lowest string stand on one line, one after the other.
    EXPECT_EQ(frets["0 5"], 1);
    EXPECT_EQ(frets["5"], 1);
    EXPECT_EQ(frets["3"], 1);
    EXPECT_EQ(frets["0"], 2);
}

TEST(EngravingAudit, SlursArchOverTheMarksOfTheNotesBetweenTheirEnds)
{
    // A mordent over the beam of the notes under a slur, and a staccato: each slur passes over
    // them, not through them.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/slur-over-a-mordent.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    // The curve's lowest pass at x (y grows downwards).
    const auto curveAt = [](const std::vector<CPoint>& c, int x) {
        int y = INT_MIN;
        for (int n = 0; n <= 400; ++n) {
            const double t = n / 400.0, u = 1 - t;
            const double px = u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x;
            const double py = u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y + t * t * t * c[3].y;
            if (std::abs(px - x) < 20)
                y = std::max(y, static_cast<int>(py));
        }
        return y;
    };
    std::set<std::pair<int, int>> slurs;   // a curve is drawn in several passes: its ends
    int marks = 0;
    for (const AuditItem& s : items) {
        if (s.drawnKind != DrawnKind::kSlur || s.curve.size() != 4
            || !slurs.insert({s.curve.front().x, s.curve.back().x}).second)
            continue;
        for (const AuditItem& i : items) {
            // The marks drawn with the notes between the slur's ends.
            if ((i.drawnKind != DrawnKind::kChord && i.drawnKind != DrawnKind::kAttachment) || i.kind != AuditItem::kGlyph
                || i.box.left <= s.curve.front().x
                || i.box.right >= s.curve.back().x)
                continue;
            ++marks;
            const int x = (i.box.left + i.box.right) / 2;
            EXPECT_LT(curveAt(s.curve, x), i.box.top)
                << "the mark U+" << std::hex << static_cast<int>(i.code) << std::dec << " at " << x;
        }
    }
    EXPECT_EQ(slurs.size(), 9u);
    EXPECT_GE(marks, 9);
}

TEST(EngravingAudit, ASlurRunningOnToTheNextSystemPassesOverTheAccentThere)
{
    // The part of the slur on the second system comes from its start over the accent that the
    // note on the middle line carries above the staff.
    std::vector<AuditItem> items;
    const AuditFindings f = AuditScoreFile(
        SourcePath("layout/pages/tests/data/slur-on-the-next-system-over-an-accent.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    EXPECT_EQ(f.counts.count("slur over mark") ? f.counts.at("slur over mark") : 0, 0)
        << testing::PrintToString(f.examples);
    std::set<const void*> parts;   // the slur's parts, one on each system
    for (const AuditItem& i : items)
        if (i.drawnKind == DrawnKind::kSlur && !i.curve.empty())
            parts.insert(i.object);
    EXPECT_EQ(parts.size(), 2u);
}

TEST(EngravingAudit, SlursOfATablatureWithoutStemsArchOverItsFretNumbers)
{
    // The tablature's stems are hidden: its slurs start and end just over the fret numbers and
    // keep below the melody's staff above, clear of its stems.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/tablature-slurs-over-the-frets.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"slur over stem", "slur far from note"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    std::map<const void*, CRect> frets;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kText && i.drawnKind == DrawnKind::kChord && i.object)
            frets[i.object] = i.box;
    std::set<const void*> tabSlurs;   // a curve is drawn in several passes
    for (const AuditItem& i : items) {
        if (i.drawnKind != DrawnKind::kSlur || i.curve.empty() || !frets.count(i.startChord)
            || !frets.count(i.endChord))
            continue;
        tabSlurs.insert(i.object);
        const CRect& from = frets[i.startChord];
        const CRect& to = frets[i.endChord];
        SCOPED_TRACE(tabSlurs.size());
        // Each end over its number, within a line's distance of it (the numbers are about a
        // tablature line's distance high).
        EXPECT_LE(i.curve.front().y, from.top);
        EXPECT_GE(i.curve.front().y, from.top - from.Height());
        EXPECT_LE(i.curve.back().y, to.top);
        EXPECT_GE(i.curve.back().y, to.top - to.Height());
    }
    EXPECT_EQ(tabSlurs.size(), 2u);
}

TEST(EngravingAudit, RehearsalMarksStandWithTheirFramesOverTheStaff)
{
    // A framed rehearsal mark over the first bar, at the clef, and one over the second bar, at
    // the barline: each frame ends above the staff's top line instead of across it, and stays
    // on the page.
    std::string bars;
    for (const char* mark : {"A", "B"}) {
        bars += std::string("<measure number=\"") + (mark[0] == 'A' ? "1" : "2") + "\">";
        if (mark[0] == 'A')
            bars += "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                    "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
        bars += std::string("<direction placement=\"above\"><direction-type><rehearsal>") + mark +
                "</rehearsal></direction-type></direction>";
        for (int n = 0; n < 4; ++n)
            bars += "<note><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice>"
                    "<type>quarter</type></note>";
        bars += "</measure>";
    }
    const std::string score = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"4.0\"><part-list>"
                              "<score-part id=\"P1\"><part-name>Music</part-name></score-part></part-list><part id=\"P1\">" +
                              bars + "</part></score-partwise>";
    std::vector<AuditItem> items;
    const AuditFindings f = AuditScoreDocument(score, 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    EXPECT_TRUE(f.counts.empty()) << testing::PrintToString(f.examples);
    int staffTop = INT_MAX;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kStaffLine)
            staffTop = std::min(staffTop, i.box.top);
    int frames = 0;
    for (const AuditItem& t : items) {
        if (t.kind != AuditItem::kText || (t.text != "A" && t.text != "B"))
            continue;
        for (const AuditItem& r : items)
            if (r.kind == AuditItem::kLine && r.box.left <= t.box.left && r.box.right >= t.box.right &&
                r.box.top <= t.box.top && r.box.bottom >= t.box.bottom) {
                ++frames;
                EXPECT_LT(r.box.bottom, staffTop) << t.text << ": frame " << r.box.top << " to " << r.box.bottom;
            }
    }
    EXPECT_EQ(frames, 2);
}

TEST(EngravingAudit, SignsOfTheNotesStandOnTheSideTheFileGivesClearOfTheMusic)
{
    // Fingerings, heel and toe marks over or under a violin's notes and the plucking fingers'
    // letters over and under a guitar's fret numbers, and a rehearsal mark over a high note
    // with an accent at its bar's start: each sign stands on its side of its staff, clear of
    // the heads, the numbers and each other.
    std::vector<AuditItem> items;
    const AuditFindings f =
        AuditScoreFile(SourcePath("layout/pages/tests/data/signs-on-their-sides.musicxml"), 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    for (const char* kind : {"sign over head", "sign over sign", "sign over text", "text over head", "text over stem"})
        EXPECT_EQ(f.counts.count(kind) ? f.counts.at(kind) : 0, 0) << kind << "\n" << testing::PrintToString(f.examples);
    // The lines' heights, top to bottom: the violin's five, then the guitar's six.
    std::set<int> lines;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kStaffLine)
            lines.insert(i.box.top);
    ASSERT_EQ(lines.size(), 11u);
    const std::vector<int> y(lines.begin(), lines.end());
    const int violinTop = y[0], violinBottom = y[4], guitarTop = y[5], guitarBottom = y[10];
    enum Side { kOverViolin, kUnderViolin, kOverGuitar, kUnderGuitar };
    struct Sign
    {
        char32_t code;
        std::vector<Side> sides;   // of each sign of that glyph, left to right
    };
    const std::vector<Sign> signs = {
        {0xED13, {kOverViolin}},                 // "3" placed above a stem-down note
        {0xED11, {kUnderViolin}},                // "1" placed below a stem-up note
        {0xED12, {kOverViolin}},                 // "2" placed nowhere: over its note
        {0xED15, {kOverViolin}},                 // "5" and "4" above one note
        {0xED14, {kOverViolin}},
        {0xE664, {kOverViolin, kOverViolin}},    // toe above; toe above a heel, for a substitution
        {0xE661, {kUnderViolin, kOverViolin}},   // heel below; heel above
        {0xED17, {kOverGuitar, kUnderGuitar}},   // "p" above the fifth string's 3, below the sixth's 0
        {0xED1A, {kOverGuitar}},                 // "m", "a" above
        {0xED1B, {kOverGuitar}},
    };
    for (const Sign& s : signs) {
        SCOPED_TRACE(std::to_string(static_cast<unsigned>(s.code)));
        std::vector<const AuditItem*> drawn;
        for (const AuditItem& i : items)
            if (i.code == s.code && i.drawnKind == DrawnKind::kAttachment)
                drawn.push_back(&i);
        std::sort(drawn.begin(), drawn.end(), [](const AuditItem* a, const AuditItem* b) { return a->box.left < b->box.left; });
        ASSERT_EQ(drawn.size(), s.sides.size());
        for (size_t k = 0; k < drawn.size(); ++k) {
            const CRect& b = drawn[k]->box;
            switch (s.sides[k]) {
            case kOverViolin: EXPECT_LT(b.bottom, violinTop) << k; break;
            case kUnderViolin: EXPECT_GT(b.top, violinBottom) << k; EXPECT_LT(b.bottom, guitarTop) << k; break;
            case kOverGuitar: EXPECT_LT(b.bottom, guitarTop) << k; EXPECT_GT(b.top, violinBottom) << k; break;
            case kUnderGuitar: EXPECT_GT(b.top, guitarBottom) << k; break;
            }
        }
    }
    // The toe of the substitution stands over its heel.
    const AuditItem* toe = nullptr;
    const AuditItem* heel = nullptr;
    for (const AuditItem& i : items) {
        if (i.code == 0xE664 && (!toe || i.box.left > toe->box.left))
            toe = &i;
        if (i.code == 0xE661 && (!heel || i.box.left > heel->box.left))
            heel = &i;
    }
    ASSERT_TRUE(toe && heel);
    EXPECT_LE(toe->box.bottom, heel->box.top + kAuditTolerance);
}

TEST(EngravingAudit, AOneLineStaffHasItsLineThroughItsClefMeterAndNotes)
{
    // A part the file gives one staff line, in a treble clef, with notes at four pitches: the
    // line runs through the middle of the clef and the time signature, and each note prints
    // one head, on the line.
    std::string notes;
    for (const char* step : {"B", "C", "A", "D"})
        notes += std::string("<note><pitch><step>") + step + "</step><octave>" + (step[0] == 'C' || step[0] == 'D' ? "5" : "4")
                 + "</octave></pitch><duration>1</duration><voice>1</voice><type>quarter</type></note>";
    const std::string score =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"4.0\"><part-list>"
        "<score-part id=\"P1\"><part-name>Triangle</part-name></score-part></part-list><part id=\"P1\">"
        "<measure number=\"1\"><attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
        "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef><staff-details><staff-lines>1"
        "</staff-lines></staff-details></attributes>" + notes + "</measure></part></score-partwise>";
    std::vector<AuditItem> items;
    const AuditFindings f = AuditScoreDocument(score, 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    EXPECT_TRUE(f.counts.empty()) << testing::PrintToString(f.examples);
    std::vector<const AuditItem*> lines, heads, signs;
    for (const AuditItem& i : items) {
        if (i.kind == AuditItem::kStaffLine)
            lines.push_back(&i);
        else if (i.kind == AuditItem::kHead)
            heads.push_back(&i);
        // The clef and the meter's digits: music glyphs before the first head.
        else if (i.kind == AuditItem::kGlyph && heads.empty() && i.musicFace)
            signs.push_back(&i);
    }
    ASSERT_EQ(lines.size(), 1u);
    const int y = (lines[0]->box.top + lines[0]->box.bottom) / 2;
    ASSERT_EQ(heads.size(), 4u);
    for (const AuditItem* h : heads)
        EXPECT_NEAR((h->box.top + h->box.bottom) / 2, y, kAuditTolerance) << "a head at " << h->box.top;
    ASSERT_GE(signs.size(), 2u);
    for (const AuditItem* s : signs) {
        SCOPED_TRACE(std::to_string(static_cast<unsigned>(s->code)));
        // The meter's two digits stand one over the other about the line; the clef across it.
        const bool digit = s->code >= 0xE080 && s->code <= 0xE089;
        if (digit)
            EXPECT_LE(std::min(std::abs(s->box.top - y), std::abs(s->box.bottom - y)), 2 * kAuditTolerance);
        else
            EXPECT_TRUE(s->box.top < y && y < s->box.bottom) << s->box.top << " to " << s->box.bottom << ", the line at " << y;
    }
}

TEST(EngravingAudit, AHairpinOpensByAboutAStaffSpace)
{
    // A crescendo over a bar and a diminuendo over the next: each opens to more than a staff
    // space at its wide end, as engravers draw it, not to a flat double line.
    std::string bars;
    for (const char* wedge : {"crescendo", "diminuendo"}) {
        bars += std::string("<measure><direction placement=\"below\"><direction-type><wedge type=\"") + wedge
                + "\"/></direction-type></direction>";
        for (int n = 0; n < 4; ++n)
            bars += "<note><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice>"
                    "<type>quarter</type></note>";
        bars += "<direction><direction-type><wedge type=\"stop\"/></direction-type></direction></measure>";
    }
    const std::string score =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"4.0\"><part-list>"
        "<score-part id=\"P1\"><part-name>Music</part-name></score-part></part-list><part id=\"P1\">"
        "<measure number=\"0\"><attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
        "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes><note><rest/>"
        "<duration>4</duration><voice>1</voice></note></measure>" + bars + "</part></score-partwise>";
    std::vector<AuditItem> items;
    const AuditFindings f = AuditScoreDocument(score, 1 << 30, &items);
    ASSERT_TRUE(f.error.empty()) << f.error;
    std::set<int> lines;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kStaffLine)
            lines.insert(i.box.top);
    ASSERT_GE(lines.size(), 2u);
    const int space = *std::next(lines.begin()) - *lines.begin();
    std::map<const void*, std::vector<std::vector<CPoint>>> hairpins;
    for (const AuditItem& i : items)
        if (i.drawnKind == DrawnKind::kHairpin && i.curve.size() == 2)
            hairpins[i.object].push_back(i.curve);
    ASSERT_EQ(hairpins.size(), 2u);
    for (const auto& [object, pair] : hairpins) {
        ASSERT_EQ(pair.size(), 2u);
        const int atStart = std::abs(pair[0][0].y - pair[1][0].y);
        const int atEnd = std::abs(pair[0][1].y - pair[1][1].y);
        const int open = std::max(atStart, atEnd);
        EXPECT_GE(open, space) << "opens to " << open << " with a staff space of " << space;
        EXPECT_LE(open, 3 * space / 2) << "opens to " << open << " with a staff space of " << space;
        EXPECT_LE(std::min(atStart, atEnd), kAuditTolerance);
    }
}
