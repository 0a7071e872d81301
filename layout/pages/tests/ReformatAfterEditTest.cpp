// ReformatAfterEditTest.cpp: after an edit, the reformat the editor runs (which does only the
// work the edit needs) lays the score out exactly as a format from scratch does: the same
// systems with the same bars, the same positions, and every page drawn the same. The edits
// are the model's, told as the tools tell them, and the named commands with their undo and redo.
#include "commands/pool/ActionCommand.h"
#include "commands/pool/DocFlexCommmander.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/EditCommands.h"
#include "commands/undo/MeterChangeCommand.h"
#include "commands/undo/MeterReach.h"
#include "commands/undo/StepMark.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "document/BarTime.h"
#include "document/BlockCopy.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/FretLines.h"
#include "layout/shapes/LineBase.h"
#include "layout/pages/tests/CorpusScores.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/BarSymbol.h"
#include "notation/Beam.h"
#include "notation/EventLyrics.h"
#include "notation/EventSymbol.h"
#include "notation/MoverSettings.h"
#include "notation/MusicSymbol.h"
#include "notation/Slur.h"
#include "notation/SpannedObject.h"
#include "notation/Syllable.h"
#include "notation/TieGroup.h"
#include "notation/TrillWave.h"
#include "testing/RecordingUi.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/BarRecord.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/EventLyricLayout.h"
#include "voices/LyricsOwnership.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The undo history emptied for a test and again when it ends, so that no step of one test is
// undone by another.
struct ClearedHistory
{
    ClearedHistory() { TheUndoManager().Clear(); }
    ~ClearedHistory() { TheUndoManager().Clear(); }
    ClearedHistory(const ClearedHistory&) = delete;
    ClearedHistory& operator=(const ClearedHistory&) = delete;
};

// The systems with their bars and their horizontal places, and the bars' positions.
std::string LinesText(Piece& piece)
{
    std::ostringstream out;
    const PieceLayout& layout = piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        out << "system " << i << ": bars " << s._firstBar << ".." << s._lastBar << " x " << s._x << " width "
            << s._width << "\n";
    }
    for (int b = 0; b < piece.NumBars(); ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        out << "bar " << b << ": x " << bar._xPos << " end " << bar._endX << "\n";
    }
    return out.str();
}

// The lines, and the systems' vertical places, and the page records.
std::string LayoutText(Piece& piece)
{
    std::ostringstream out;
    out << LinesText(piece);
    const PieceLayout& layout = piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        out << "system " << i << ": y " << s._y << " page " << s._pageIndex << " distance " << s._distanceToNext
            << " bounds " << s._boundsTop << ".." << s._boundsBottom << "\n";
    }
    for (const PageRecord& r : layout._pages)
        out << "page: systems " << r.firstSystem << ".." << r.lastSystem << " top " << r.top << " bottom " << r.bottom
            << "\n";
    return out.str();
}

// Every page of the document as the recording device draws it, or only pages first..last
// (page `first` alone when `last` is before it).
std::string PagesText(Doc& doc, int first = -1, int last = -1)
{
    std::string text;
    for (int p = 0; p < doc.NumPages(); ++p) {
        if (first >= 0 && (p < first || p > std::max(first, last)))
            continue;
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        // As the page is printed, its systems drawn whatever the tests before left installed.
        doc.PaintPage(dc, p);
        text += "---- page " + std::to_string(p + 1) + "\n" + dc.Text();
    }
    return text;
}

// What the score window does with a tool's result: level 1 keeps the line breaks, level 2
// lets them move.
void ToolUpdate(Doc& doc, Piece& piece, int level)
{
    piece._keepLineBreaks = level == 1;
    piece.SetUpdateFlags(level == 1 ? Piece::kPrepareBars : Piece::kAllFormatting);
    doc.ReformatActivePiece();
}

// Everything the formatting made is forgotten and the piece is formatted anew.
void FormatFromScratch(Doc& doc, Piece& piece)
{
    piece._format.reset();
    piece.Rebuild();
    doc.Reformat();
}

// The first voice with events in `bar`.
Voice* VoiceWithEventsIn(Piece& piece, int bar)
{
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (bar < voice->GetBarCount() && voice->GetBarRecord(bar)._count > 0 && voice->GetBarRecord(bar)._first
            && voice->GetBarRecord(bar)._first->_ibar == bar)
            return voice;
    }
    return nullptr;
}

SONote* AddQuarter(Piece& piece, int bar)
{
    Voice* voice = VoiceWithEventsIn(piece, bar);
    if (!voice)
        return nullptr;
    EventData data;
    data.noteValue = NoteValue(NVQuarter);
    return voice->InsertNote(bar, nullptr, 4, data);
}

// The first line where the two texts part, with its number; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream in1(a), in2(b);
    std::string l1, l2;
    for (int n = 1;; ++n) {
        const bool more1 = static_cast<bool>(std::getline(in1, l1));
        const bool more2 = static_cast<bool>(std::getline(in2, l2));
        if (!more1 && !more2)
            return "";
        if (!more1 || !more2 || l1 != l2)
            return "line " + std::to_string(n) + ":\n  " + (more1 ? l1 : "(end)") + "\n  " + (more2 ? l2 : "(end)");
    }
}

struct Edit
{
    const char* name;
    // Makes the edit and runs the reformat the editor runs after it; false when the score
    // offers nothing to edit there.
    std::function<bool(Doc&, Piece&)> apply;
    bool movesLineBreaks = false;
};

// With `tell` the editor tells the reformat which bars it changed, as the note tool does: the
// press the bar of the note, the release none.
bool InsertNoteAndReformat(Doc& doc, Piece& piece, int bar, bool tell = false)
{
    if (!AddQuarter(piece, bar))
        return false;
    // The note tool: the press enters the note keeping the lines, the release lets them move.
    if (tell)
        piece.NoteEditedBars(bar, bar);
    ToolUpdate(doc, piece, 1);
    if (tell)
        piece.NoteEditedBars(0, -1);
    ToolUpdate(doc, piece, 2);
    return true;
}

bool DeleteNoteAndReformat(Doc& doc, Piece& piece, int bar, bool tell = false)
{
    Voice* voice = VoiceWithEventsIn(piece, bar);
    if (!voice)
        return false;
    voice->DeleteEvent(voice->GetBarRecord(bar)._first, 0);
    if (tell)
        piece.NoteEditedBars(bar, bar);
    ToolUpdate(doc, piece, 2);
    return true;
}

// The first note with a syllable from `bar` on in a voice with lyrics goes, its bar told:
// the syllables of that voice link past it, and the other voices keep their links.
bool DeleteSyllableNoteAndReformat(Doc& doc, Piece& piece, int bar)
{
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (voice->_lyricLineCount == 0 || bar >= voice->GetBarCount())
            continue;
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next) {
            if (e->_ibar < bar || !e->_pLyrics || !e->_next || !e->_next->_pLyrics)
                continue;
            const int at = e->_ibar;
            voice->DeleteEvent(e, 0);
            piece.NoteEditedBars(at, at);
            ToolUpdate(doc, piece, 2);
            return true;
        }
    }
    return false;
}

bool WidenBarsAndReformat(Doc& doc, Piece& piece, int first, int last, int steps)
{
    for (int b = first; b <= last && b < piece.NumBars(); ++b)
        for (int k = 0; k < steps; ++k)
            piece.GetBarList().GetBar(static_cast<unsigned>(b))->IncStretch();
    piece.SetUpdateFlags(Piece::kAllFormatting);
    doc.Reformat();
    return true;
}

const char kScore[] = "openscore-orchestra/Beethoven_Op.125_4.mxl";

// The score in the corpus, or nothing where the corpus is absent.
std::filesystem::path CorpusScore()
{
    const std::filesystem::path root = CorpusFolder();
    if (root.empty() || !std::filesystem::is_regular_file(root / kScore))
        return {};
    return root / kScore;
}

TEST(ReformatAfterEdit, LaysTheScoreOutAsAFormatFromScratchDoes)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    std::string why;
    std::unique_ptr<Doc> doc = ImportCorpusScore(score, why);
    ASSERT_TRUE(doc) << why;
    ASSERT_TRUE(doc->SetActivePiece(0) || doc->GetActivePieceIndex() == 0);
    Piece& piece = *doc->GetPiece(0);
    const int last = piece.NumBars() - 1;
    ASSERT_GT(last, 500);
    // The first edit starts from the score as the import left it: the import ends as a
    // document read from its file does, so its next reformat agrees with a format from scratch.

    const std::vector<Edit> edits = {
        {"insert a note in bar 500", [](Doc& d, Piece& p) { return InsertNoteAndReformat(d, p, 499); }},
        {"delete a note in bar 500", [](Doc& d, Piece& p) { return DeleteNoteAndReformat(d, p, 499); }},
        {"insert a note in the first bar", [](Doc& d, Piece& p) { return InsertNoteAndReformat(d, p, 0); }},
        {"insert a note in the last bar",
         [last](Doc& d, Piece& p) { return InsertNoteAndReformat(d, p, last); }},
        {"delete a note in the last bar",
         [last](Doc& d, Piece& p) { return DeleteNoteAndReformat(d, p, last); }},
        {"insert a note in bar 500, its bar told",
         [](Doc& d, Piece& p) { return InsertNoteAndReformat(d, p, 499, true); }},
        {"delete a note in bar 500, its bar told",
         [](Doc& d, Piece& p) { return DeleteNoteAndReformat(d, p, 499, true); }},
        {"insert a note in the first bar, its bar told",
         [](Doc& d, Piece& p) { return InsertNoteAndReformat(d, p, 0, true); }},
        {"insert a note in the last bar, its bar told",
         [last](Doc& d, Piece& p) { return InsertNoteAndReformat(d, p, last, true); }},
        {"insert a note in bar 700, its bar told",
         [](Doc& d, Piece& p) { return InsertNoteAndReformat(d, p, 699, true); }},
        {"delete a note with a syllable from bar 500 on, its bar told",
         [](Doc& d, Piece& p) { return DeleteSyllableNoteAndReformat(d, p, 499); }},
        // The key reaches only its bars, which alone are laid out again; the note edit after it
        // tells a bar before them, and every bar after stands as from scratch.
        {"a key change from bar 500 on, then a note in bar 100, its bar told",
         [](Doc& d, Piece& p) {
             const int changed = p.ChangeKey(Key(-2), 1, 499);
             p.SetUpdateFlags(Piece::kAllFormatting);
             p.NoteEditedBars(499, 499 + std::max(changed, 1) - 1, true);
             ToolUpdate(d, p, 2);
             return InsertNoteAndReformat(d, p, 99, true);
         }},
        {"widen one bar", [](Doc& d, Piece& p) { return WidenBarsAndReformat(d, p, 300, 300, 1); }},
        {"widen six bars far enough to move the line breaks",
         [](Doc& d, Piece& p) { return WidenBarsAndReformat(d, p, 600, 605, 10); }, true},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const std::vector<int> linesBefore = piece.GetAllLineBarCounts();
        ASSERT_TRUE(edit.apply(*doc, piece));
        const std::vector<int> lines = piece.GetAllLineBarCounts();
        if (edit.movesLineBreaks) {
            EXPECT_NE(lines, linesBefore);
        }
        const std::string layout = LayoutText(piece);
        const std::string pages = PagesText(*doc);

        FormatFromScratch(*doc, piece);
        EXPECT_EQ(FirstDifference(layout, LayoutText(piece)), "");
        // Compared only when the layout agrees: one moved system changes every page after it.
        if (LayoutText(piece) == layout) {
            EXPECT_EQ(FirstDifference(pages, PagesText(*doc)), "");
        }
    }
}

// The Ninth's staves get smaller to fit its tallest system on the page; the import lays each
// size it tries out from the piece rebuilt as a document read from its file, so the layout it
// ends with, the one printed, is the one a format from scratch at the size kept gives.
TEST(ReformatAfterEdit, AnImportWhoseStavesGotSmallerEndsAsAFormatFromScratch)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    std::string why;
    std::unique_ptr<Doc> doc = ImportCorpusScore(score, why);
    ASSERT_TRUE(doc) << why;
    Piece& piece = *doc->GetPiece(0);
    ASSERT_GT(piece._rebuiltForFit, 0) << "the staves kept their size";
    const int size = piece._normalStaff;
    const std::string layout = LayoutText(piece);
    const std::string pages = PagesText(*doc);
    FormatFromScratch(*doc, piece);
    EXPECT_EQ(piece._normalStaff, size);
    EXPECT_EQ(FirstDifference(layout, LayoutText(piece)), "");
    EXPECT_EQ(FirstDifference(pages, PagesText(*doc)), "");
}

// The systems' vertical places and every staff's line in them.
std::string StaffPlacesText(Piece& piece)
{
    std::ostringstream out;
    out << LayoutText(piece);
    const PieceLayout& layout = piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        out << "system " << i << ": staves";
        for (int r = 0; r < s.NumRows(); ++r)
            out << " " << s.GetRow(r).staff << "@" << s.GetStaffY(r);
        out << "\n";
    }
    return out.str();
}

// The Ninth saved in the native format and read back, with no edit between, is laid out as the
// imported score is: a format from scratch of either gives the same systems and staves. The
// import measures the fermatas over its barlines, held by the bars' last rests, at the staff size
// it starts with, before the staves get smaller to fit the page; the file keeps no box, so the
// loaded score measures them at the size kept, and those bars reach less high.
TEST(ReformatAfterEdit, TheNativeSaveOfAnImportLoadsLaidOutAsTheImport)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    std::string why;
    std::unique_ptr<Doc> doc = ImportCorpusScore(score, why);
    ASSERT_TRUE(doc) << why;
    ASSERT_GT(doc->GetPiece(0)->_rebuiltForFit, 0) << "the staves kept their size";
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, WriteNativeBytes(*doc), NativeReadOptions()).code, 0);
    loaded.Reformat();

    FormatFromScratch(*doc, *doc->GetPiece(0));
    FormatFromScratch(loaded, *loaded.GetPiece(0));
    EXPECT_EQ(FirstDifference(StaffPlacesText(*doc->GetPiece(0)), StaffPlacesText(*loaded.GetPiece(0))), "");
}

}  // namespace

namespace {

// The first voice with two events in `bar`, its first event selected (and the one after it
// with `two`); false when no voice has two there.
bool SelectFirstEventsOf(Piece& piece, int bar, bool two)
{
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (bar >= voice->GetBarCount() || voice->GetBarRecord(bar)._count < 2)
            continue;
        Event* first = voice->GetBarRecord(bar)._first;
        if (!first || first->_ibar != bar || !first->_next || first->_next->_ibar != bar)
            continue;
        piece._selectedBlocks.clear();
        piece._selectedRanges = {{first, two ? first->_next : first}};
        return true;
    }
    return false;
}

// What the window does after an undo or redo step: a piece that waits for its layout gets it.
void LayOutAfterStep(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i)
        if (doc.GetPiece(i)->TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify)) {
            doc.Reformat();
            return;
        }
}

struct CommandCase
{
    const char* name;
    const char* command;   // a named command; nullptr: `edit` is the tool's edit
    // kBarBlock: the bar as a block over every staff, for the bar commands, which tell their bars
    // themselves rather than the selection's.
    // kStaffBarBlock: the bar of the first staff alone as a block, whose events move on or back.
    enum { kOneEvent, kTwoEvents, kBarOfAStaff, kBarBlock, kStaffBarBlock } selection = kOneEvent;
    std::function<bool(Doc&, Piece&)> edit = nullptr;
    // The undo puts back only the told bars, into the voice objects that stand.
    bool undoKeepsVoices = true;
    // After the undo every page is drawn as a format from scratch draws it, the systems kept
    // with what they hold (ties, syllable lines) too, not only those of the edited bar.
    bool everyPage = false;
    // The edit and its redo: the pages from the edited bar's up to the one after the page of the
    // bar its key reaches (the next change of key), not only the edited bar's page.
    bool keyReachPages = false;
    int bar = -1;   // the block's bar for kBarBlock; -1: the table's bar
    // The undo puts the document back byte for byte into the voices that stand (always checked
    // for the bar blocks).
    bool undoBytes = false;
};

// The native snapshots, counting the undo steps that put bars back from their own records.
class CountingSnapshots : public NativeSnapshots
{
public:
    using NativeSnapshots::RestoreVoiceBars;
    bool RestoreVoiceBars(Doc& doc, const std::vector<std::string>& voices, const std::vector<std::string>& bars,
                          int first, int last) override
    {
        const bool ok = NativeSnapshots::RestoreVoiceBars(doc, voices, bars, first, last);
        if (std::any_of(bars.begin(), bars.end(), [](const std::string& b) { return !b.empty(); }))
            (ok ? fromRecords : refused) += 1;
        return ok;
    }
    bool EditKeptToRecordedBars(Voice& voice, const std::string& bytes, const std::string& bars, int first,
                                int last) override
    {
        const bool ok = NativeSnapshots::EditKeptToRecordedBars(voice, bytes, bars, first, last);
        (ok ? editsInRecords : editsBeyondRecords) += 1;
        return ok;
    }
    bool FindVoiceChangedBars(Doc& doc, const std::string& bytes, int& first, int& last) override
    {
        ++voicesCompared;
        return NativeSnapshots::FindVoiceChangedBars(doc, bytes, first, last);
    }
    int fromRecords = 0;
    int refused = 0;
    // The forward edits' bars: told from the step's kept records, refused there, or found by
    // comparing the whole voices.
    int editsInRecords = 0;
    int editsBeyondRecords = 0;
    int voicesCompared = 0;
};

// The corpus score imported and formatted from scratch, as the edits of a test find it, with the
// counting snapshots in use and the undo history cleared before and after the test.
struct FormattedCorpusScore
{
    CountingSnapshots snapshots;
    ScopedSnapshots useSnapshots{&snapshots};
    ClearedHistory clearHistory;
    std::unique_ptr<Doc> doc;
    std::string why;

    // False, with `why`, where the score cannot be read or its first piece made the active one.
    bool Open(const std::filesystem::path& score)
    {
        doc = ImportCorpusScore(score, why);
        if (!doc)
            return false;
        if (!doc->SetActivePiece(0) && doc->GetActivePieceIndex() != 0) {
            why = "the first piece cannot be made the active one";
            return false;
        }
        // The edits start from a format from scratch, which is what they are compared with: the
        // first layout after the import need not be the same in every stem.
        FormatFromScratch(*doc, *doc->GetActivePiece());
        return true;
    }
};

// The key tool: a new key from bar 500 on, the notes kept (or, without `adapt`, the
// accidentals kept), one undo step, told from that bar to the next change of key.
bool ChangeKeyAndReformat(Doc& doc, Piece& piece, int bar, int key, bool adapt = true)
{
    int changed = 0;
    {
        CommandHolder step;
        step.BeginKeyChange(&piece, bar, "Change key");
        changed = piece.ChangeKey(Key(key), adapt ? 1 : 2, bar);
        piece.SetUpdateFlags(Piece::kAllFormatting);
    }
    // As the key tool tells it: the heads spelled anew, every event and syllable kept.
    piece.NoteEditedBars(bar, bar + std::max(changed, 1) - 1, true);
    ToolUpdate(doc, piece, 2);
    return true;
}

// The meter of `bar` changed to another length with the notes redistributed over the bars, as
// the meter tool does it in a piece in the flow of the pages: one step keeps the bars from the
// change on, and the tool tells the bars the notes moved over.
bool ResortMeterAndReformat(Doc& doc, Piece& piece, int bar)
{
    const Meter now = piece.GetMeter(bar);
    const Meter other = now.GetBarLength() == Meter(1, 3, 4).GetBarLength() ? Meter(1, 4, 4) : Meter(1, 3, 4);
    int from = -1;
    {
        CommandHolder step;
        auto command = std::make_unique<MeterResortCommand>(&piece, bar, other, "Change meter");
        const MeterResortCommand* resort = command.get();
        step.Begin(std::move(command));
        piece.ChangeMeter(bar, other, true, &from);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        if (from >= 0 && resort->KeptFirst() >= 0)
            from = std::min(from, resort->KeptFirst());
    }
    if (from < 0)
        return false;
    piece.NoteEditedBars(from, piece.NumBars() - 1);
    ToolUpdate(doc, piece, 2);
    return true;
}

}  // namespace

namespace {

// The places of the events of bars first..last in every voice, in voice and bar order.
std::vector<int> EventPlaces(Piece& piece, int first, int last)
{
    std::vector<int> places;
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        for (int b = first; b <= last && b < voice->GetBarCount(); ++b) {
            const Event* e = voice->GetBarRecord(b)._first;
            for (int n = 0; e && n < voice->GetBarRecord(b)._count; ++n, e = e->_next)
                places.push_back(e->GetX());
        }
    }
    return places;
}

// The first bar from `from` on into which a slur, tie, tuplet or beam of some voice reaches from
// outside, the bars it reaches and their neighbours lying in one system; -1 where there is none.
int BarReachedFromOutside(Piece& piece, int from)
{
    const PieceLayout& layout = piece.GetLayout();
    for (int b = std::max(from, 1); b + 1 < piece.NumBars(); ++b)
        for (int v = 0; v < piece.NumVoices(); ++v) {
            int lo = b, hi = b;
            if (piece.GetVoice(v)->WidenOverReaches(lo, hi) && (lo < b || hi > b) && lo > 0
                && layout.FindSystemOfBar(lo - 1) == layout.FindSystemOfBar(hi + 1))
                return b;
        }
    return -1;
}

// The document's index of the page that holds `bar`'s system.
int PageOfBar(Piece& piece, int bar)
{
    const PieceLayout& layout = piece.GetLayout();
    const int system = layout.FindSystemOfBar(bar);
    return system < 0 ? -1 : layout._firstPage + layout.GetSystem(system)->_pageIndex;
}

}  // namespace

// Each command through the pool as the window runs it, then its undo and its redo: after every
// step the score stands as a format from scratch lays it out.
namespace {

void RunCommandCases(bool pageShown, const std::vector<CommandCase>& cases);

constexpr int kTableBar = 499;

void RunCommandTable(bool pageShown)
{
    constexpr int kBar = kTableBar;
    const std::vector<CommandCase> cases = {
        // A bar put in before bar 500 and bar 500 taken out, across every staff: the layout keeps
        // the systems before and after the place whose lines stand as they stood.
        {"an empty bar put in", "InsertBars", CommandCase::kBarBlock, nullptr, false},
        {"the bar taken out", "RemoveBlock", CommandCase::kBarBlock, nullptr, false},
        {"a note added to the chord", "SLAdd3rdUp"},
        {"a deletion", "SLDeleteNotes"},
        {"an accidental", "SLSetAccidentalS"},
        {"a slur", "SLSetSlur", CommandCase::kTwoEvents},
        {"a dynamic wedge", "SLSetCrescendo", CommandCase::kTwoEvents},
        {"a text", "SLAddMidiPitchAsText"},
        // At the bar's start: the bar before keeps room for it at its end.
        {"a clef change", "SLSetClefChangeF"},
        {"a dotted value", "SLValueToggleDot"},
        {"a transposed bar", "SLChromaticShiftUp", CommandCase::kBarOfAStaff},
        // The voice has slurs far from the bar, whose sides the shift must leave as they are.
        {"two events a half-tone up", "SLChromaticShiftUp", CommandCase::kTwoEvents},
        {"two events a step down", "SLShiftDown", CommandCase::kTwoEvents},
        {"a key change by the key tool", nullptr, CommandCase::kOneEvent,
         [](Doc& d, Piece& p) { return ChangeKeyAndReformat(d, p, kBar, 3); }},
        {"a key change by the key tool keeping the accidentals", nullptr, CommandCase::kOneEvent,
         [](Doc& d, Piece& p) { return ChangeKeyAndReformat(d, p, kBar, -4, false); }},
        // Back to the key of the bar before: the bar loses its change of key. The pages up to the
        // next change of key: the heads are spelled again there, pages past the edited bar's,
        // and a head tied on from one tied over a barline keeps showing no accidental.
        {"a key change back to the key before", nullptr, CommandCase::kOneEvent,
         [](Doc& d, Piece& p) {
             return ChangeKeyAndReformat(d, p, kBar, p.GetBarList().GetBar(kBar - 1)->_key.Value());
         },
         true, false, true},
    };
    RunCommandCases(pageShown, cases);
}

// The cases of a table through the pool or the tools, each after the one before, on the
// score imported and formatted from scratch. With `pageShown` the window shows the edited bar's
// page: each step lays out that page first, and what waits is laid out before the layout is read.
void RunCommandCases(bool pageShown, const std::vector<CommandCase>& cases)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    RegisterPoolCommands(DocFlexCommmander::Get());
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = kTableBar;
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Piece* piece = doc->GetActivePiece();
        ASSERT_TRUE(c.selection == CommandCase::kBarBlock
                    || SelectFirstEventsOf(*piece, kBar, c.selection == CommandCase::kTwoEvents));
        if (c.selection == CommandCase::kBarOfAStaff) {
            const int staff = piece->_selectedRanges.front().first->GetVoice()->GetStaffIndex();
            piece->_selectedRanges.clear();
            piece->_selectedBlocks = {{kBar, staff, kBar, staff}};
        }
        if (c.selection == CommandCase::kBarBlock) {
            piece->_selectedRanges.clear();
            piece->_selectedBlocks = {{kBar, 0, kBar, piece->NumStaves() - 1}};
        }
        if (pageShown) {
            const int shown = PageOfBar(*piece, kBar);
            doc->SetShownPages(shown, shown);
        }
        std::vector<std::string> steps;
        std::vector<const Voice*> voicesBefore;
        for (int v = 0; v < piece->NumVoices(); ++v)
            voicesBefore.push_back(piece->GetVoice(v));
        // A format from scratch depends on the document alone: formatted from scratch once more,
        // every bar and system stays where the last one put it. (A value the first format
        // changes after reading it, or a cache it leaves for the next, moves them.)
        const auto expectFixedPoint = [&](Piece& formatted) {
            const std::string once = LayoutText(formatted);
            FormatFromScratch(*doc, formatted);
            EXPECT_EQ(FirstDifference(once, LayoutText(formatted)), "") << "a second format from scratch";
        };
        // The bars put in or taken out come back out or in on the piece that stands: the
        // document then holds, byte for byte, what it held before.
        const std::string bytesBefore =
            c.selection == CommandCase::kBarBlock || c.undoBytes ? snapshots.TakeDoc(*doc) : "";
        if (c.command) {
            const int undoSteps = TheUndoManager().UndoCount();
            ASSERT_TRUE(DocFlexCommmander::Get().ExecuteByName(c.command, doc.get()));
            ASSERT_EQ(TheUndoManager().UndoCount(), undoSteps + 1) << "the command changed nothing";
            steps = {"the command", "its undo", "its redo"};
        } else {
            const int undoSteps = TheUndoManager().UndoCount();
            ASSERT_TRUE(c.edit(*doc, *piece));
            ASSERT_EQ(TheUndoManager().UndoCount(), undoSteps + 1) << "the edit made no undo step";
            steps = {"the edit", "its undo", "its redo"};
        }
        for (const std::string& step : steps) {
            SCOPED_TRACE(step);
            if (pageShown && step == "the edit") {
                EXPECT_TRUE(doc->LayoutWaits()) << "the key change laid out every system at once";
            }
            if (pageShown)
                doc->FinishLayout();
            if (step == "its undo") {
                // The undo puts the document back and the window lays out what waits, every
                // system on its page: the systems hold the bars a format from scratch gives them,
                // in the same places and with the same heights, and the edited bar's page prints
                // the same.
                const int fromRecords = snapshots.fromRecords;
                TheUndoManager().Undo();
                LayOutAfterStep(*doc);
                if (pageShown)
                    doc->FinishLayout();
                piece = doc->GetActivePiece();
                if (c.command && c.undoKeepsVoices) {
                    // The told bars came back from the records the command kept of them.
                    EXPECT_EQ(snapshots.fromRecords, fromRecords + 1) << "the undo read the bars from the whole voices";
                    std::vector<const Voice*> voices;
                    for (int v = 0; v < piece->NumVoices(); ++v)
                        voices.push_back(piece->GetVoice(v));
                    EXPECT_EQ(voices, voicesBefore) << "the undo put whole voices back";
                }
                if (c.selection == CommandCase::kBarBlock || c.undoBytes) {
                    std::vector<const Voice*> voices;
                    for (int v = 0; v < piece->NumVoices(); ++v)
                        voices.push_back(piece->GetVoice(v));
                    EXPECT_EQ(voices, voicesBefore) << "the undo read the piece back whole";
                }
                if (c.selection == CommandCase::kBarBlock || c.undoBytes) {
                    EXPECT_TRUE(snapshots.TakeDoc(*doc) == bytesBefore) << "the document did not come back as it stood";
                }
                EXPECT_FALSE(piece->TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify));
                for (int i = 0; i < piece->GetLayout().NumSystems(); ++i)
                    EXPECT_GE(piece->GetLayout().GetSystem(i)->_pageIndex, 0) << "system " << i;
                const std::string lines = LinesText(*piece);
                const int system = piece->GetLayout().FindSystemOfBar(kBar);
                ASSERT_GE(system, 0);
                const int page = piece->GetLayout().GetSystem(system)->_pageIndex;
                const std::string pages = PagesText(*doc, page);
                const std::string layoutAfterUndo = LayoutText(*piece);
                FormatFromScratch(*doc, *piece);
                EXPECT_EQ(FirstDifference(lines, LinesText(*piece)), "");
                if (LinesText(*piece) == lines) {
                    EXPECT_EQ(FirstDifference(pages, PagesText(*doc, page)), "");
                }
                EXPECT_EQ(FirstDifference(layoutAfterUndo, LayoutText(*piece)), "");
                if (!pageShown)
                    expectFixedPoint(*piece);
                continue;
            }
            if (step == "its redo") {
                TheUndoManager().Redo();
                LayOutAfterStep(*doc);
                if (pageShown)
                    doc->FinishLayout();
            }
            // The command and its redo told their bars: only their systems were laid out.
            if (c.command && c.selection != CommandCase::kBarBlock) {
                const auto* command = dynamic_cast<const ActionCommand*>(TheUndoManager().NewestUndo());
                ASSERT_NE(command, nullptr);
                EXPECT_LE(command->EditedFirstBar(), kBar);
                EXPECT_GE(command->EditedLastBar(), kBar);
            }
            piece = doc->GetActivePiece();
            const std::string layout = LayoutText(*piece);
            // The page of the edited bar as it prints, or with `keyReachPages` the pages up to the
            // one after the key's reach. (Other pages are compared by their systems' layout above:
            // a stem far from the edit may differ by the layout a format from scratch repeats.)
            const int system = piece->GetLayout().FindSystemOfBar(kBar);
            ASSERT_GE(system, 0);
            const int page = piece->GetLayout().GetSystem(system)->_pageIndex;
            int lastPage = page;
            if (c.keyReachPages) {
                int reach = kBar + 1;
                while (reach < piece->NumBars() - 1 && !piece->GetBarList().GetBar(reach)->_keyChange)
                    ++reach;
                const int reachSystem = piece->GetLayout().FindSystemOfBar(reach);
                ASSERT_GE(reachSystem, 0);
                lastPage = piece->GetLayout().GetSystem(reachSystem)->_pageIndex + 1;
            }
            const std::string pages = PagesText(*doc, page, lastPage);
            FormatFromScratch(*doc, *piece);
            EXPECT_EQ(FirstDifference(layout, LayoutText(*piece)), "");
            if (LayoutText(*piece) == layout) {
                EXPECT_EQ(FirstDifference(pages, PagesText(*doc, page, lastPage)), "");
            }
            if (!pageShown)
                expectFixedPoint(*piece);
        }
    }
}

}  // namespace

TEST(ReformatAfterEdit, CommandsTheirUndoAndRedoLayTheScoreOutAsAFormatFromScratchDoes)
{
    RunCommandTable(false);
}

// The same with the window showing the edited bar's page: the systems past it wait (the key
// changes reach far enough for that) and are laid out before the comparison.
TEST(ReformatAfterEdit, CommandsTheirUndoAndRedoLayTheScoreOutAsAFormatFromScratchDoesWithThePageShownFirst)
{
    RunCommandTable(true);
}

// The meter of bar 500 changed to another length with the notes moved over the bars from there
// to the end, on the score as imported (the table's edits before it would leave other bars):
// its edit, undo and redo, the page shown first or not, each as a format from scratch, and the
// undo puts the document back byte for byte into the voices that stand. A note split in more
// than two pieces past the bar lines shows its accidental on the first alone, the slurs over the
// moved notes take the side the layout chooses for them now, and the undo holds the piece
// against its snapshot once the systems past the page shown are laid out.
TEST(ReformatAfterEdit, TheMeterWithItsNotesRedistributedLaysTheScoreOutAsAFormatFromScratchDoes)
{
    const std::vector<CommandCase> cases = {
        {"the meter with its notes redistributed", nullptr, CommandCase::kOneEvent,
         [](Doc& d, Piece& p) { return ResortMeterAndReformat(d, p, kTableBar); }, true, false, false, -1, true},
    };
    for (const bool pageShown : {false, true}) {
        SCOPED_TRACE(pageShown ? "the page shown first" : "no page shown");
        RunCommandCases(pageShown, cases);
    }
}

// Each told command through the pool and at once its undo, as the window runs them (no format
// from scratch between them, which would lay out again what the command left): the undo takes
// the told bars back from the command's records into the voices that stand, and the score stands
// laid out as before the command. A command that changed its voice beyond the bars it told (a
// slur's side far away, the room the bar before keeps for a clef) would have its undo refused
// the bars and put the whole voices back.
TEST(ReformatAfterEdit, ToldCommandsUndoneAtOncePutBackOnlyTheirBars)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    RegisterPoolCommands(DocFlexCommmander::Get());
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    const int reached = BarReachedFromOutside(*doc->GetActivePiece(), kBar);
    ASSERT_GE(reached, 0) << "no bar a tie or slur reaches into from outside";
    const std::vector<CommandCase> cases = {
        {"a note added to the chord", "SLAdd3rdUp"},
        {"an accidental", "SLSetAccidentalS"},
        {"a slur", "SLSetSlur", CommandCase::kTwoEvents},
        {"a dynamic wedge", "SLSetCrescendo", CommandCase::kTwoEvents},
        {"a text", "SLAddMidiPitchAsText"},
        {"a clef change", "SLSetClefChangeF"},
        {"a clef change over two events", "SLSetClefChangeG", CommandCase::kTwoEvents},
        {"two events a half-tone up", "SLChromaticShiftUp", CommandCase::kTwoEvents},
        {"a bar a half-tone down", "SLChromaticShiftDown", CommandCase::kBarOfAStaff},
        {"two events a step up", "SLShiftUp", CommandCase::kTwoEvents},
        {"a dotted value", "SLValueToggleDot"},
        {"a deletion", "SLDeleteNotes"},
        // Bars across every staff are put back into the voices that stand, and taken out again:
        // the lines after the place move back with their bars. Put back, the bars bring lines
        // ending where the lines cut when they were taken out did not (a span's parts inside the
        // systems laid out again are made anew there).
        {"the bar taken out", "RemoveBlock", CommandCase::kBarBlock},
        {"an empty bar put in", "InsertBars", CommandCase::kBarBlock},
        // Every page after the undo: the ties cut anew at the ends of kept systems are laid out
        // with the told bars, and with them the other ties of those bars, which end in the bar
        // after; the voices whose syllables are linked again keep the lines of their melismas
        // running on at the starts of the systems kept.
        {"the bar taken out, every page after its undo", "RemoveBlock", CommandCase::kBarBlock, nullptr, true, true},
        // A tie or slur from outside reaches into the bar: it comes back whole with the bars it
        // reaches, and only those bars are laid out again.
        {"a bar a tie or slur reaches into taken out", "RemoveBlock", CommandCase::kBarBlock, nullptr, true,
         false, false, reached},
        // On the first staff alone its events move back or on from the bar, and come back: the
        // bars from there to the end are laid out again, the step kept only that staff's bars.
        {"the first staff's bar taken out", "RemoveBlock", CommandCase::kStaffBarBlock},
        {"an empty bar put in on the first staff", "InsertBars", CommandCase::kStaffBarBlock},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Piece* piece = doc->GetActivePiece();
        ASSERT_TRUE(SelectFirstEventsOf(*piece, kBar, c.selection == CommandCase::kTwoEvents));
        const int bar = c.bar < 0 ? kBar : c.bar;
        const bool staffBlock = c.selection == CommandCase::kStaffBarBlock;
        const bool block = c.selection == CommandCase::kBarBlock || staffBlock;
        if (block) {
            piece->_selectedRanges.clear();
            piece->_selectedBlocks = {{bar, 0, bar, staffBlock ? 0 : piece->NumStaves() - 1}};
        }
        if (c.selection == CommandCase::kBarOfAStaff) {
            const int staff = piece->_selectedRanges.front().first->GetVoice()->GetStaffIndex();
            piece->_selectedRanges.clear();
            piece->_selectedBlocks = {{kBar, staff, kBar, staff}};
        }
        std::vector<const Voice*> voicesBefore;
        for (int v = 0; v < piece->NumVoices(); ++v)
            voicesBefore.push_back(piece->GetVoice(v));
        const std::string lines = LinesText(*piece);
        const int shown = PageOfBar(*piece, bar);
        const std::string pages = block ? PagesText(*doc, shown) : std::string();
        const std::string bytes = block ? snapshots.TakeDoc(*doc) : std::string();
        const int undoSteps = TheUndoManager().UndoCount();
        ASSERT_TRUE(DocFlexCommmander::Get().ExecuteByName(c.command, doc.get()));
        ASSERT_EQ(TheUndoManager().UndoCount(), undoSteps + 1) << "the command changed nothing";
        const int fromRecords = snapshots.fromRecords;
        // The window lays out what the bar command left before the Undo.
        if (block)
            LayOutAfterStep(*doc);
        const int placedBefore = doc->GetActivePiece()->GetLayout()._barsPlaced;
        TheUndoManager().Undo();
        LayOutAfterStep(*doc);
        piece = doc->GetActivePiece();
        if (block) {
            // On one staff the bars from the place to the end are laid out again, no more.
            const int most = staffBlock ? piece->NumBars() - bar / 2 : piece->NumBars() / 2;
            EXPECT_LT(piece->GetLayout()._barsPlaced - placedBefore, most) << "the undo laid out every system anew";
            EXPECT_EQ(FirstDifference(pages, PagesText(*doc, shown)), "");
            EXPECT_TRUE(snapshots.TakeDoc(*doc) == bytes) << "the document did not come back as it stood";
        } else {
            EXPECT_EQ(snapshots.fromRecords, fromRecords + 1) << "the undo read the bars from the whole voices";
        }
        std::vector<const Voice*> voices;
        for (int v = 0; v < piece->NumVoices(); ++v)
            voices.push_back(piece->GetVoice(v));
        EXPECT_EQ(voices, voicesBefore) << "the undo put whole voices back";
        EXPECT_FALSE(piece->TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify));
        EXPECT_EQ(FirstDifference(lines, LinesText(*piece)), "");
        if (c.everyPage) {
            const std::string drawn = PagesText(*doc);
            FormatFromScratch(*doc, *piece);
            EXPECT_EQ(FirstDifference(drawn, PagesText(*doc)), "");
        }
    }
}


// With the window showing the page of bar 500, the key change from there to the next change
// of key lays out at once only the systems up to that page and the one after it; the shown page
// is drawn as it will stand, while the other systems wait. Whatever reads the layout next (a
// page past the shown one printed, the next edit, the undo and the redo) gets it laid out first,
// and then the score stands as a format from scratch lays it out.
TEST(ReformatAfterEdit, AKeyChangeLaysOutThePageShownFirstAndTheRestBeforeAnythingReadsIt)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    RegisterPoolCommands(DocFlexCommmander::Get());
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    constexpr int kBar = 499;
    struct Reader
    {
        const char* name;
        // Reads the layout right after the key change.
        std::function<void(Doc&, int shown)> read;
        // Whether the systems still wait after it: only the page shown was drawn; or an edit
        // laid out, which leaves the systems of its own bars past the page shown waiting.
        enum { kFinished, kStillWaits, kEdit } after = kFinished;
    };
    const std::vector<Reader> readers = {
        {"the page shown drawn", [](Doc& d, int shown) { PagesText(d, shown); }, Reader::kStillWaits},
        {"the page after it printed", [](Doc& d, int shown) { PagesText(d, shown + 1); }},
        {"every page printed", [](Doc& d, int) { PagesText(d); }},
        {"a page far on printed", [](Doc& d, int shown) { PagesText(d, shown + 10); }},
        {"the next edit, in a bar before",
         [](Doc& d, int) { InsertNoteAndReformat(d, *d.GetActivePiece(), 99, true); }, Reader::kEdit},
        {"the undo", [](Doc& d, int) {
             TheUndoManager().Undo();
             LayOutAfterStep(d);
         }, Reader::kEdit},
        {"the undo and the redo", [](Doc& d, int) {
             TheUndoManager().Undo();
             LayOutAfterStep(d);
             TheUndoManager().Redo();
             LayOutAfterStep(d);
         }, Reader::kEdit},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        Piece* piece = doc->GetActivePiece();
        const int shown = PageOfBar(*piece, kBar);
        ASSERT_GE(shown, 0);
        doc->SetShownPages(shown, shown);
        const int current = piece->GetBarList().GetBar(kBar)->_key.Value();
        ASSERT_TRUE(ChangeKeyAndReformat(*doc, *piece, kBar, current == 3 ? -3 : 3));
        // Waiting: the systems past the one after the shown page, their events where the
        // layout before the key change placed them.
        ASSERT_TRUE(doc->LayoutWaits());
        EXPECT_FALSE(doc->LayoutWaitsForPage(shown));
        EXPECT_TRUE(doc->LayoutWaitsForPage(shown + 1));
        const PieceLayout& layout = piece->GetLayout();
        ASSERT_LE(layout._deferredFirst, layout._deferredLast);
        EXPECT_GT(layout._deferredFirst, kBar);
        const int waitFirst = layout._deferredFirst, waitLast = layout._deferredLast;
        const std::vector<int> waiting = EventPlaces(*piece, waitFirst, waitLast);
        const std::string shownPage = PagesText(*doc, shown);
        EXPECT_TRUE(doc->LayoutWaits()) << "drawing the page shown laid out the systems after it";

        reader.read(*doc, shown);
        piece = doc->GetActivePiece();
        if (reader.after == Reader::kFinished) {
            EXPECT_FALSE(doc->LayoutWaits());
        } else if (reader.after == Reader::kStillWaits) {
            EXPECT_TRUE(doc->LayoutWaits());
        }
        doc->FinishLayout();
        EXPECT_FALSE(doc->LayoutWaits());
        EXPECT_FALSE(piece->TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify | Piece::kPages));
        if (reader.after == Reader::kStillWaits) {
            // The waiting systems were laid out only now, and the page shown stands as drawn.
            EXPECT_NE(EventPlaces(*piece, waitFirst, waitLast), waiting);
            EXPECT_EQ(FirstDifference(shownPage, PagesText(*doc, shown)), "");
        }
        doc->SetShownPages(-1, -1);
        const std::string after = LayoutText(*piece);
        std::string pages;
        for (int p = shown; p <= shown + 3; ++p)
            pages += PagesText(*doc, p);
        FormatFromScratch(*doc, *piece);
        EXPECT_EQ(FirstDifference(after, LayoutText(*piece)), "");
        if (LayoutText(*piece) == after) {
            std::string fresh;
            for (int p = shown; p <= shown + 3; ++p)
                fresh += PagesText(*doc, p);
            EXPECT_EQ(FirstDifference(pages, fresh), "");
        }
    }
}

// A key change whose bars all lie past the page the window shows (and the system after it)
// leaves every one of its systems waiting: the page shown is drawn from the layout as it stood,
// with none of them laid out, and what waits is laid out before anything reads it, as a format
// from scratch lays it out.
TEST(ReformatAfterEdit, AKeyChangePastThePageShownWaitsWholeUntilTheWindowIsDrawn)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    RegisterPoolCommands(DocFlexCommmander::Get());
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    constexpr int kBar = 499;
    Piece* piece = doc->GetActivePiece();
    const int shown = PageOfBar(*piece, kBar) - 3;
    ASSERT_GE(shown, 0);
    doc->SetShownPages(shown, shown);
    const int barsPlaced = piece->GetLayout()._barsPlaced;
    const std::vector<int> placesBefore = EventPlaces(*piece, kBar, kBar + 8);
    const int current = piece->GetBarList().GetBar(kBar)->_key.Value();
    ASSERT_TRUE(ChangeKeyAndReformat(*doc, *piece, kBar, current == 3 ? -3 : 3));
    ASSERT_TRUE(doc->LayoutWaits()) << "the key change laid out its systems before the page shown was drawn";
    const PieceLayout& layout = piece->GetLayout();
    EXPECT_EQ(layout._barsPlaced, barsPlaced) << "bars were placed before the page shown was drawn";
    EXPECT_LE(layout._deferredFirst, kBar);
    EXPECT_FALSE(doc->LayoutWaitsForPage(shown));
    EXPECT_EQ(EventPlaces(*piece, kBar, kBar + 8), placesBefore);
    PagesText(*doc, shown);
    EXPECT_TRUE(doc->LayoutWaits()) << "drawing the page shown laid out the systems after it";
    doc->FinishLayout();
    EXPECT_FALSE(doc->LayoutWaits());
    EXPECT_GT(layout._barsPlaced, barsPlaced);
    doc->SetShownPages(-1, -1);
    const std::string after = LayoutText(*piece);
    const std::string pages = PagesText(*doc, shown, shown + 6);
    FormatFromScratch(*doc, *piece);
    EXPECT_EQ(FirstDifference(after, LayoutText(*piece)), "");
    EXPECT_EQ(FirstDifference(pages, PagesText(*doc, shown, shown + 6)), "");
}

namespace {

// The first chord of `bar` in a voice with a chord and another event after it there.
SONote* FirstChordOf(Piece& piece, int bar)
{
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (bar >= voice->GetBarCount())
            continue;
        for (Event* e = voice->GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next)
            if (auto* chord = dynamic_cast<SONote*>(e); chord && e->_next && e->_next->_ibar == bar)
                return chord;
    }
    return nullptr;
}

struct ToolStepCase
{
    const char* name;
    // Makes the edit inside the tool's undo step; false when the score offers nothing to edit.
    std::function<bool(Doc&, Piece&)> edit;
    // The undo and the redo put back only the bars the step changed. A step whose edit moves the
    // lines leaves the voice, laid out after it, with its slurs cut at other system ends than the
    // voice the step kept before it: that undo puts the whole voice back (its redo, from the voice
    // kept before the layout, the bars alone). So does a step whose bars hold a slur's system parts.
    bool undoTellsItsBars = true;
    bool redoTellsItsBars = true;
    // A step that keeps its bars apart: whether its undo and redo put them back from their own
    // records, or (where the edit reached beyond the bars the step was told) were refused there.
    // kUndoRecordsRefused: the undo is refused the bars' records (and puts back the bars in which
    // the voices differ, or the whole voices), the redo runs the edit again. kUndoFromRecords:
    // the undo puts the bars back from their own records, the redo runs the edit again.
    enum { kNoRecords, kFromRecords, kRecordsRefused, kUndoRecordsRefused, kUndoFromRecords } records = kNoRecords;
    // The document after the undo is, byte for byte, the one before `select` and the edit, and
    // after the redo the one after the edit; `select` makes the selection the edit works on
    // before the document is kept.
    bool comparesBytes = false;
    std::function<void(Piece&)> select = nullptr;
};

// What a tool that records its edit as a step over one voice does: the voice kept before the
// edit, the edit, the voice kept after it, and the window's reformat of the tool's result.
bool VoiceStep(Doc& doc, Piece& piece, Voice& voice, const std::function<void()>& edit)
{
    {
        CommandHolder step;
        step.BeginVoiceWrap(&voice, "tool step");
        edit();
    }
    ToolUpdate(doc, piece, 2);
    return true;
}

// The same, told as the tools that know their step's reach tell it: the bars the step changed
// in its voice (`first` > `last`: found by the step), on a piece laid out as it stands.
bool ToldVoiceStep(Doc& doc, Piece& piece, Voice& voice, const std::function<void()>& edit, int first = 0,
                   int last = -1)
{
    EXPECT_TRUE(StandsLaidOutAndSettled(doc, piece));
    {
        CommandHolder step;
        step.BeginVoiceWrap(&voice, "tool step");
        edit();
    }
    if (first > last) {
        EXPECT_TRUE(BarsTheNewestStepChanged(doc, first, last)) << "the step cannot tell its bars";
    }
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(first, last);
    doc.ReformatActivePiece();
    return true;
}

// What the window does with the result of a tool's event that tells no bars: the tool makes its
// step from start to end within the event, and the bars that step changed, found from its own
// record, are all that is laid out again; where the step cannot tell them (`tells` false: it
// reaches beyond its record, or more than one step was made), the whole piece is.
bool FoundStep(Doc& doc, Piece& piece, const std::function<void(CommandHolder&)>& edit, bool tells = true)
{
    EXPECT_TRUE(StandsLaidOutAndSettled(doc, piece));
    const StepMark mark = StepMark::Now();
    {
        CommandHolder step;
        edit(step);
    }
    int first = 0, last = -1;
    const bool found = BarsOfTheStepSince(doc, mark, first, last);
    EXPECT_EQ(found, tells) << (found ? "the step told bars " + std::to_string(first) + ".." + std::to_string(last)
                                      : std::string("the step told no bars"));
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    if (found)
        piece.NoteEditedBars(first, last);
    doc.ReformatActivePiece();
    return true;
}

// The same as the span tool records it: the step keeps bars `first` .. `last` of its voice
// apart, and the edit may take further bars into them (CommandHolder::WidenVoiceBars) before it
// reaches them; the layout is told bars toldFirst .. toldLast.
bool KeptVoiceStep(Doc& doc, Piece& piece, Voice& voice, int first, int last,
                   const std::function<void(CommandHolder&)>& edit, int toldFirst, int toldLast)
{
    EXPECT_TRUE(StandsLaidOutAndSettled(doc, piece));
    {
        CommandHolder step;
        step.BeginVoiceWrap(&voice, "tool step", first, last);
        edit(step);
    }
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(toldFirst, toldLast);
    doc.ReformatActivePiece();
    return true;
}

// The first beam of a voice lying wholly in bars first .. last, not cut at a system's end.
Beam* BeamIn(Piece& piece, int first, int last)
{
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (Beam* beam : piece.GetVoice(v)->_beams)
            if (beam->_fromMode < 0 && beam->_toMode < 0 && beam->GetStemCount() > 1
                && beam->_eventStems.front().event && beam->_eventStems.back().event
                && beam->_eventStems.front().event->_ibar >= first && beam->_eventStems.back().event->_ibar <= last)
                return beam;
    return nullptr;
}

// The first event of bars first .. last for which `wanted` holds.
Event* EventIn(Piece& piece, int first, int last, const std::function<bool(const Event&)>& wanted)
{
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        for (int bar = first; bar <= last && bar < voice->GetBarCount(); ++bar)
            for (Event* e = voice->GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next)
                if (wanted(*e))
                    return e;
    }
    return nullptr;
}

// The first chord, from bar `from` on, of a bar its voice can keep apart in a step's record (no
// slur, beam, tuplet or tie reaching across the bar's ends, no system part beside it); `bar` is
// its bar.
SONote* ChordOfABarKeptApart(Piece& piece, int from, int& bar)
{
    for (bar = from; bar < from + 40; ++bar) {
        SONote* chord = FirstChordOf(piece, bar);
        std::string record;
        if (chord && !TheSnapshots().TakeVoiceWithBars(*chord->GetVoice(), bar, bar, record).empty()
            && !record.empty())
            return chord;
    }
    return nullptr;
}

// Whether `voice` holds a slur or a tie broken at the end of the system of bars `first` .. `end`:
// a slur's first system part begun there, or a tie's part that goes on after it, before `next`.
bool BrokenAcross(const Voice& voice, int first, int end, int next)
{
    for (const SpannedObject* s : voice._spans)
        if (dynamic_cast<const Slur*>(s) && !s->_prev && s->_next && s->GetFromBar() >= first
            && s->GetFromBar() <= end)
            return true;
    const size_t ties = voice._tieGroups.size()
                        - static_cast<size_t>(std::clamp(voice._tieTailCount, 0,
                                                         static_cast<int>(voice._tieGroups.size())));
    for (size_t i = ties; i < voice._tieGroups.size(); ++i) {
        const TieGroup* g = voice._tieGroups[i];
        if (g->_toEvent && g->_toEvent->_ibar > end && g->_toEvent->_ibar <= next)
            return true;
    }
    return false;
}

// A bar a voice can keep apart, in the system that ends where a slur or tie is broken across
// the system's end (`end`), or in the system before it: the voice is the one holding that slur or
// tie (`sameVoice`), or another.
struct BarBesideABrokenSpan
{
    int voice;
    int bar;
    int end;
};

// The first chord of `bar` in `voice` with another event after it there.
SONote* ChordOfVoiceIn(Voice& voice, int bar)
{
    if (bar >= voice.GetBarCount())
        return nullptr;
    for (Event* e = voice.GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e); chord && e->_next && e->_next->_ibar == bar)
            return chord;
    return nullptr;
}

// The first such bar, or none.
std::vector<BarBesideABrokenSpan> BarsBesideBrokenSpans(Piece& piece, bool sameVoice)
{
    std::vector<BarBesideABrokenSpan> found;
    const PieceLayout& layout = piece.GetLayout();
    for (int sys = 0; sys < layout.NumSystems(); ++sys) {
        const SystemLine& line = *layout.GetSystem(sys);
        const int end = line.GetLastBar();
        const int next = sys + 1 < layout.NumSystems() ? layout.GetSystem(sys + 1)->GetLastBar() : end;
        const int earliest = sys > 0 ? layout.GetSystem(sys - 1)->GetFirstBar() : line.GetFirstBar();
        for (int v = 0; v < piece.NumVoices(); ++v) {
            if (!BrokenAcross(*piece.GetVoice(v), line.GetFirstBar(), end, next))
                continue;
            for (int bar = end; bar >= earliest; --bar)
                for (int w = 0; w < piece.NumVoices(); ++w) {
                    Voice& voice = *piece.GetVoice(w);
                    if ((w == v) != sameVoice || !ChordOfVoiceIn(voice, bar))
                        continue;
                    std::string record;
                    if (!TheSnapshots().TakeVoiceWithBars(voice, bar, bar, record).empty() && !record.empty()) {
                        found.push_back({w, bar, end});
                        return found;
                    }
                }
        }
    }
    return found;
}

// The rest tool's click: a quarter rest added at the end of `bar` in the chord's voice, its step
// begun over that bar.
void AddRestAsTheToolDoes(Doc& doc, Piece& piece, SONote& chord, int bar)
{
    Voice* voice = chord.GetVoice();
    FoundStep(doc, piece, [&](CommandHolder& step) {
        step.BeginVoiceWrap(voice, "Add rest", bar, bar);
        EventData data;
        data.kind = 1;
        data.noteValue = NoteValue(NVQuarter);
        voice->InsertRest(bar, nullptr, data);
    });
}

// The span tool's drag: the span's end moved to `to`.
void MoveSpanEnd(SpannedObject& span, Event* to)
{
    span.DetachFromEvents();
    span.SetTo(to);
    span.AttachToEvents();
}

// Each step made, then its undo and its redo as the window runs them: after each the score stands
// as a format from scratch lays it out, with the drawn pages of bars shownFirst .. shownLast (bar
// `bar` unless the edit tells others).
void RunToolSteps(Doc& document, CountingSnapshots& snapshots, const std::vector<ToolStepCase>& cases, int bar,
                  int& shownFirst, int& shownLast)
{
    Doc* doc = &document;
    // The bars whose pages are drawn and compared: bar 500's page, or the pages an edit elsewhere
    // reaches.
    const auto PagesShown = [&](Piece& p, int& firstPage, int& lastPage) {
        const int first = p.GetLayout().FindSystemOfBar(shownFirst);
        const int last = p.GetLayout().FindSystemOfBar(shownLast);
        if (first < 0 || last < 0)
            return false;
        firstPage = p.GetLayout().GetSystem(first)->_pageIndex;
        lastPage = std::max(firstPage, p.GetLayout().GetSystem(last)->_pageIndex);
        return true;
    };
    const auto PagesOf = [&](int firstPage, int lastPage) {
        std::string text;
        for (int page = firstPage; page <= lastPage; ++page)
            text += PagesText(*doc, page);
        return text;
    };
    for (const ToolStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        shownFirst = shownLast = bar;
        Piece* piece = doc->GetActivePiece();
        // Each case leaves its step in the history: a long table would reach the history's depth,
        // where a new step lets the oldest go and the count stands still.
        if (TheUndoManager().UndoCount() >= UndoManager::kDepth - 1)
            TheUndoManager().Clear();
        const int undoSteps = TheUndoManager().UndoCount();
        if (c.select)
            c.select(*piece);
        const std::string bytesBefore = c.comparesBytes ? snapshots.TakeDoc(*doc) : std::string();
        ASSERT_TRUE(c.edit(*doc, *piece));
        ASSERT_EQ(TheUndoManager().UndoCount(), undoSteps + 1) << "the edit made no undo step";
        const std::string bytesAfter = c.comparesBytes ? snapshots.TakeDoc(*doc) : std::string();
        EXPECT_TRUE(bytesAfter != bytesBefore || !c.comparesBytes) << "the edit changed nothing";
        // The edit, laid out by the window, against a format from scratch.
        {
            const std::string layout = LayoutText(*piece);
            int firstPage = 0, lastPage = 0;
            ASSERT_TRUE(PagesShown(*piece, firstPage, lastPage));
            const std::string pages = PagesOf(firstPage, lastPage);
            FormatFromScratch(*doc, *piece);
            ASSERT_EQ(FirstDifference(layout, LayoutText(*piece)), "");
            EXPECT_EQ(FirstDifference(pages, PagesOf(firstPage, lastPage)), "");
        }
        for (const char* step : {"its undo", "its redo"}) {
            SCOPED_TRACE(step);
            piece = doc->GetActivePiece();
            std::vector<const Voice*> voicesBefore;
            for (int v = 0; v < piece->NumVoices(); ++v)
                voicesBefore.push_back(piece->GetVoice(v));
            const int fromRecords = snapshots.fromRecords, refused = snapshots.refused;
            if (std::string(step) == "its undo")
                TheUndoManager().Undo();
            else
                TheUndoManager().Redo();
            piece = doc->GetActivePiece();
            const bool undo = std::string(step) == "its undo";
            EXPECT_EQ(snapshots.fromRecords,
                      fromRecords
                          + (c.records == ToolStepCase::kFromRecords
                                     || (undo && c.records == ToolStepCase::kUndoFromRecords)
                                 ? 1
                                 : 0))
                << "the bars' own records";
            EXPECT_EQ(snapshots.refused,
                      refused
                          + (c.records == ToolStepCase::kRecordsRefused
                                     || (undo && c.records == ToolStepCase::kUndoRecordsRefused)
                                 ? 1
                                 : 0))
                << "the bars' own records refused";
            if (std::string(step) == "its undo" ? c.undoTellsItsBars : c.redoTellsItsBars) {
                // The step laid out its bars itself: nothing waits for the window's layout, and
                // the voices are the objects the layout knows.
                EXPECT_FALSE(piece->TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify))
                    << "the step left the piece to a whole layout";
                std::vector<const Voice*> voices;
                for (int v = 0; v < piece->NumVoices(); ++v)
                    voices.push_back(piece->GetVoice(v));
                EXPECT_EQ(voices, voicesBefore) << "the step put whole voices back";
            }
            LayOutAfterStep(*doc);
            piece = doc->GetActivePiece();
            if (c.comparesBytes) {
                EXPECT_TRUE(snapshots.TakeDoc(*doc) == (undo ? bytesBefore : bytesAfter))
                    << "the document did not come back byte for byte";
            }
            for (int i = 0; i < piece->GetLayout().NumSystems(); ++i)
                EXPECT_GE(piece->GetLayout().GetSystem(i)->_pageIndex, 0) << "system " << i;
            const std::string lines = LinesText(*piece);
            int firstPage = 0, lastPage = 0;
            ASSERT_TRUE(PagesShown(*piece, firstPage, lastPage));
            const std::string pages = PagesOf(firstPage, lastPage);
            FormatFromScratch(*doc, *piece);
            EXPECT_EQ(FirstDifference(lines, LinesText(*piece)), "");
            if (LinesText(*piece) == lines) {
                EXPECT_EQ(FirstDifference(pages, PagesOf(firstPage, lastPage)), "");
            }
        }
    }
}

}  // namespace

// The mouse tools' steps over one voice or one event, then their undo and redo as the window
// runs them: the undo and the redo of a step over a voice put back only the bars the step
// changed, into the voice that stands, and lay out only their systems; after every step the
// score stands as a format from scratch lays it out.
TEST(ReformatAfterEdit, ToolStepsTheirUndoAndRedoLayTheScoreOutAsAFormatFromScratchDoes)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    int shownFirst = kBar, shownLast = kBar;
    // The first note of a slur cut at a system's end, from bar 300 on, moved by `steps` as a step
    // over its chord: what the slur's parts in the next systems draw follows its whole course, so
    // those systems are laid out too, and the pages shown are all of the slur's.
    const auto slurStartMoved = [&](int steps) {
        return [&, steps](Doc& d, Piece& p) {
            const Slur* slur = nullptr;
            for (int v = 0; v < p.NumVoices() && !slur; ++v)
                for (const SpannedObject* span : p.GetVoice(v)->_spans) {
                    const auto* s = dynamic_cast<const Slur*>(span);
                    const auto* from = s ? dynamic_cast<const SONote*>(s->_from) : nullptr;
                    if (from && !s->_prev && s->_next && from->_ibar >= kBar - 200 && from->GetNoteCount() == 1
                        && !(slur && slur->_from->_ibar <= from->_ibar)) {
                        slur = s;
                    }
                }
            if (!slur)
                return false;
            auto* chord = static_cast<SONote*>(slur->_from);
            const MSpan* tail = slur;
            while (tail->_next)
                tail = tail->_next;
            shownFirst = chord->_ibar;
            shownLast = tail->_to ? tail->_to->_ibar : tail->GetToBar();
            return FoundStep(d, p, [&](CommandHolder& step) {
                step.BeginEventCommand(chord, "tool step");
                chord->GetNote(0).MoveSteps(steps);
                chord->_fmtflags |= kFmtHorizontal | kFmtVertical;
                chord->Layout();
                chord->GetVoice()->SetUpdateFlags(12);
            });
        };
    };
    // The bars a block copy reads and where it goes: bars 496 and 497 into bar 499 on, or, for a
    // sung staff, the first two bars from bar 300 on that hold syllables, as do the two bars they
    // go to, three bars on, whose bars the step can keep apart.
    int sungStaff = -1, from = kBar - 3, to = kBar;
    const auto findSung = [&](Piece& p) {
        const auto links = [](const Voice& voice, int bar) {
            for (const Event* e = voice.GetFirstEvent(); e && e->_ibar <= bar; e = e->_next)
                if (e->_ibar == bar && e->_pLyrics)
                    return true;
            return false;
        };
        for (int bar = 300; bar + 4 < p.NumBars(); ++bar)
            for (int v = 0; v < p.NumVoices(); ++v) {
                const Voice& voice = *p.GetVoice(v);
                if (!links(voice, bar) || !links(voice, bar + 1) || !links(voice, bar + 3) || !links(voice, bar + 4))
                    continue;
                // The bars the step keeps can be kept apart: nothing of the staff's voices reaches
                // across their ends.
                const MasterStaff& staff = *p.GetStaff(voice.GetStaffIndex());
                const bool apart = std::all_of(staff._voices.begin(), staff._voices.end(), [&](Voice* other) {
                    int first = bar + 2, last = bar + 5;
                    return other->WidenOverReaches(first, last) && first == bar + 2 && last == bar + 5
                           && !TheSnapshots().TakeVoiceBarsOnly(*other, first, last).empty();
                });
                if (apart) {
                    sungStaff = voice.GetStaffIndex();
                    from = bar;
                    to = bar + 3;
                    return;
                }
            }
    };
    // Bars `from` and `from + 1` of staff `staff` (the sung staff for -1) as the selected block.
    const auto selectBlock = [&](int staff) {
        return [&, staff](Piece& p) {
            from = kBar - 3;
            to = kBar;
            if (staff < 0)
                findSung(p);
            const int chosen = staff < 0 ? sungStaff : staff;
            ASSERT_GE(chosen, 0) << "no sung staff";
            p._selectedRanges.clear();
            p._selectedBlocks = {SelectedBlock{from, chosen, from + 1, chosen}};
        };
    };
    // Bars 492 and 493 of the first staff with a chord in them written as music text and read into a
    // piece of their own, as the paste reads the clipboard (the reading may give the document text
    // styles: it is no part of the step).
    std::unique_ptr<Piece> read;
    int readStaff = 0;
    const auto readBlock = [&]() {
        return [&](Piece& p) {
            Doc& d = *p._pDoc;
            const SONote* chord = FirstChordOf(p, kBar - 7);
            ASSERT_NE(chord, nullptr);
            const int staff = readStaff = chord->GetVoice()->GetStaffIndex();
            const std::vector<SelectedBlock> kept = p._selectedBlocks;
            p._selectedBlocks = {SelectedBlock{kBar - 7, staff, kBar - 6, staff}};
            std::string oxel;
            const bool written = p.CopyBlockAsOxel(&oxel);
            p._selectedBlocks = kept;
            const int pieces = d.NumPieces();
            ASSERT_TRUE(written);
            ReadOxelText(d, oxel, true);
            ASSERT_EQ(d.NumPieces(), pieces + 1);
            d.GetPiece(pieces)->Rebuild();
            read = d.RemovePieceAt(pieces);
            d.SetActivePiece(0);
            read->SelectAllBars();
        };
    };
    // The block copied into bar `to` of the same staff as the copy tool copies it (`pasted` false),
    // or the piece read pasted there as the paste does it: the step keeps the bars from the one
    // before the block to the one after it, and the window is told the bars the step tells.
    const auto blockCopied = [&](int copied, bool pasted) {
        return [&, copied, pasted](Doc& d, Piece& p) {
            if (pasted && !read)
                return false;
            const int staff = pasted ? readStaff : copied < 0 ? sungStaff : copied;
            if (staff < 0)
                return false;
            const int bar = pasted ? kBar : to;
            shownFirst = bar - 1;
            shownLast = bar + 2;
            FoundStep(d, p, [&](CommandHolder& step) {
                step.BeginBlockBars(&p, "tool step", staff, staff, bar - 1, bar + 2);
                EXPECT_EQ(pasted ? CopyBlock(p, *read, staff, bar) : CopyBlockInPlace(p, staff, bar), kBlockCopied);
            });
            read.reset();
            return true;
        };
    };
    const std::vector<ToolStepCase> cases = {
        {"the first note of a slur cut at a system's end two octaves down", slurStartMoved(-14)},
        {"the first note of a slur cut at a system's end two octaves up", slurStartMoved(14)},
        {"a slur by the span tool",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             Voice& voice = *chord->GetVoice();
             return VoiceStep(d, p, voice, [&] { voice.CreateSlur(chord, chord->_next, 0, Slur::SOLID); });
         }},
        {"a note deleted by a right click",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             Voice& voice = *chord->GetVoice();
             return VoiceStep(d, p, voice, [&] {
                 p.RemoveEventFromRanges(chord);
                 voice.DeleteEvent(chord, 0);
             });
         },
         false},
        {"a quarter put in",
         [](Doc& d, Piece& p) {
             Voice* voice = VoiceWithEventsIn(p, kBar);
             if (!voice)
                 return false;
             return VoiceStep(d, p, *voice, [&] {
                 EventData data;
                 data.noteValue = NoteValue(NVQuarter);
                 voice->InsertNote(kBar, nullptr, 4, data);
             });
         },
         false},
        {"an arpeggio set on a chord",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             {
                 CommandHolder step;
                 step.BeginEventCommand(chord, "tool step");
                 chord->SetArpeggio(0);
                 chord->SetStateBits(kFmtLayoutMask);
                 chord->GetVoice()->SetUpdateFlags(12);
             }
             ToolUpdate(d, p, 2);
             return true;
         }},
        // A symbol put at a chord, as the symbol tools put it, a step over the chord alone.
        {"a symbol put at a chord",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             {
                 CommandHolder step;
                 step.BeginEventCommand(chord, "tool step");
                 auto* symbol = new EventSymbol(12);
                 chord->AddAddition(symbol);
                 symbol->CalcPosition();
                 chord->GetVoice()->SetUpdateFlags(12);
             }
             ToolUpdate(d, p, 2);
             return true;
         }},
        // The arpeggio set above taken off again by its popup.
        {"an arpeggio deleted by its popup",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord || !chord->_arp.HasArpeggio())
                 return false;
             {
                 CommandHolder step;
                 step.BeginEventCommand(chord, "tool step");
                 chord->RemoveArpeggio();
                 chord->SetStateBits(kFmtLayoutMask);
                 chord->GetVoice()->SetUpdateFlags(12);
             }
             ToolUpdate(d, p, 2);
             return true;
         }},
        {"a note deleted by a right click, its bars told by its step",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             Voice& voice = *chord->GetVoice();
             return ToldVoiceStep(d, p, voice, [&] {
                 p.RemoveEventFromRanges(chord);
                 voice.DeleteEvent(chord, 0);
             });
         },
         false},
        // The span tool tells the bars of the slur's ends, before and after each step of the drag.
        {"a slur drawn over three bars, its bars told",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             Voice& voice = *chord->GetVoice();
             Event* to = kBar + 2 < voice.GetBarCount() ? voice.GetBarRecord(kBar + 2)._first : nullptr;
             if (!to || to->_ibar != kBar + 2)
                 return false;
             return ToldVoiceStep(d, p, voice, [&] { voice.CreateSlur(chord, to, 0, Slur::SOLID); }, kBar,
                                  kBar + 2);
         }},
        // The slur popup's new style, a step over the slur's voice.
        {"a slur's style changed by its popup, its bars told by its step",
         [](Doc& d, Piece& p) {
             for (int v = 0; v < p.NumVoices(); ++v) {
                 Voice& voice = *p.GetVoice(v);
                 for (SpannedObject* span : voice._spans)
                     if (auto* slur = dynamic_cast<Slur*>(span); slur && !span->IsBroken()
                                                                 && span->GetFromBar() >= kBar - 5
                                                                 && span->GetToBar() <= kBar + 5)
                         return ToldVoiceStep(d, p, voice, [&] { slur->_style = Slur::DASHED; });
             }
             return false;
         }},
        {"a slur deleted by a right click, its bars told by its step",
         [](Doc& d, Piece& p) {
             for (int v = 0; v < p.NumVoices(); ++v) {
                 Voice& voice = *p.GetVoice(v);
                 for (SpannedObject* span : voice._spans)
                     if (dynamic_cast<Slur*>(span) && !span->IsBroken() && span->GetFromBar() >= kBar - 5
                         && span->GetToBar() <= kBar + 5)
                         return ToldVoiceStep(d, p, voice, [&] { voice.DeleteSpan(span); });
             }
             return false;
         }},
        // The accidental tool: a sharp on a chord's first head, the chord laid out again within
        // the step, the bars found by the window from the step.
        {"an accidental added by the accidental tool, its bars found by the window",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(chord->GetVoice(), "tool step");
                 chord->SetAccidental(0, 2);
                 chord->_fmtflags |= kFmtHorizontal | kFmtVertical;
                 chord->Layout();
             });
         }},
        {"the accidental deleted by the accidental tool, its bars found by the window",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(chord->GetVoice(), "tool step");
                 chord->ClearAccidental(0);
                 if (MasterStaff* staff = chord->GetMasterStaff())
                     staff->SetUpdateFlags(16);
                 chord->_fmtflags |= kFmtHorizontal | kFmtVertical;
                 chord->Layout();
             });
         }},
        {"a rest put in by the rest tool, its bars found by the window",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             Voice* voice = chord->GetVoice();
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(voice, "tool step");
                 EventData data;
                 data.noteValue = NoteValue(NVQuarter);
                 voice->InsertRest(kBar, nullptr, data);
             });
         },
         false},
        {"beams taken off by the beam popup, their bars found by the window",
         [](Doc& d, Piece& p) {
             Beam* beam = BeamIn(p, kBar - 3, kBar + 3);
             if (!beam)
                 return false;
             Voice* voice = beam->_eventStems.front().event->GetVoice();
             Event* from = beam->_eventStems.front().event;
             Event* to = beam->_eventStems.back().event;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(voice, "tool step");
                 voice->Unbeam(from, to);
             });
         }},
        // A step over one event's data: the symbol tools, the palette's marks at a note.
        {"a symbol put at a chord, its bars found by the window",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginEventCommand(chord, "tool step");
                 auto* symbol = new EventSymbol(12);
                 chord->AddAddition(symbol);
                 symbol->CalcPosition();
                 chord->GetVoice()->SetUpdateFlags(12);
             });
         }},
        {"a rest hidden by its popup, its bars found by the window",
         [](Doc& d, Piece& p) {
             Event* rest = EventIn(p, kBar - 3, kBar + 3, [](const Event& e) {
                 return dynamic_cast<const SORest*>(&e) != nullptr && !e.IsInvisible();
             });
             if (!rest)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginEventCommand(rest, "tool step");
                 rest->_display ^= kInvisible;
             });
         }},
        // A syllable in a line the voice had not: the voice's staff takes more room in every system.
        {"a syllable put in a new line, the whole piece laid out",
         [](Doc& d, Piece& p) {
             Event* sung = EventIn(p, kBar - 200, kBar + 200, [](const Event& e) {
                 return dynamic_cast<const SONote*>(&e) != nullptr && LyricLineCount(e._pLyrics) > 0;
             });
             if (!sung)
                 return false;
             int lines = 0;
             for (const Event* e = sung->GetVoice()->GetFirstEvent(); e; e = e->_next)
                 lines = std::max(lines, LyricLineCount(e->_pLyrics));
             return FoundStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginVoiceWrap(sung->GetVoice(), "tool step");
                     sung->SetLyricText("Freu", lines);
                 },
                 false);
         },
         false, false},
        // A bar rest reaches what the master bars keep of the bars beside it: its deletion is
        // laid out whole.
        {"a bar rest deleted, the whole piece laid out",
         [](Doc& d, Piece& p) {
             Event* rest = EventIn(p, kBar - 10, kBar + 10, [](const Event& e) {
                 return dynamic_cast<const BarRest*>(&e) != nullptr && dynamic_cast<const MultibarRest*>(&e) == nullptr;
             });
             if (!rest)
                 return false;
             Voice* voice = rest->GetVoice();
             return FoundStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginVoiceWrap(voice, "tool step");
                     p.RemoveEventFromRanges(rest);
                     voice->DeleteEvent(rest, 0);
                 },
                 false);
         },
         false, false},
        // Two steps within one event: the newest does not show what the other changed.
        {"two steps within one event, the whole piece laid out",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             SONote* other = FirstChordOf(p, kBar + 1);
             if (!chord || !other)
                 return false;
             bool made = false;
             FoundStep(
                 d, p,
                 [&](CommandHolder& step) {
                     {
                         CommandHolder first;
                         first.BeginVoiceWrap(other->GetVoice(), "tool step");
                         other->SetAccidental(0, 4);
                     }
                     step.BeginVoiceWrap(chord->GetVoice(), "tool step");
                     chord->SetAccidental(0, 3);
                     made = true;
                 },
                 false);
             // One of the two undone, so that the case leaves one step as the others do.
             TheUndoManager().Undo();
             LayOutAfterStep(d);
             return made;
         }},
        // A step begun in an earlier event (a drag's, from its press) and pushed in this one.
        {"a step begun before the event, the whole piece laid out",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             int first = 0, last = -1;
             bool found = true;
             {
                 CommandHolder step;
                 step.BeginVoiceWrap(chord->GetVoice(), "tool step");
                 chord->SetAccidental(0, 4);
                 const StepMark mark = StepMark::Now();
                 step.Finish();
                 found = BarsOfTheStepSince(d, mark, first, last);
             }
             EXPECT_FALSE(found) << "the step told bars " << first << ".." << last;
             ToolUpdate(d, p, 2);
             return true;
         }},
        // Two bars far apart in one step: what lies between them comes back with them, or, where
        // a slur's system parts lie there, the whole voice.
        {"notes deleted in bars 300 and 700 in one step",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, 299);
             if (!chord)
                 return false;
             Voice& voice = *chord->GetVoice();
             Event* far = 699 < voice.GetBarCount() ? voice.GetBarRecord(699)._first : nullptr;
             if (!far || far->_ibar != 699)
                 return false;
             return VoiceStep(d, p, voice, [&] {
                 p.RemoveEventFromRanges(chord);
                 voice.DeleteEvent(chord, 0);
                 p.RemoveEventFromRanges(far);
                 voice.DeleteEvent(far, 0);
             });
         },
         false, false},
        // The span tool's press: the step keeps the bars of the slur's ends apart.
        {"a slur by the span tool, its step keeping the bars of its ends",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             Voice& voice = *chord->GetVoice();
             return KeptVoiceStep(
                 d, p, voice, kBar, kBar,
                 [&](CommandHolder&) { voice.CreateSlur(chord, chord->_next, 0, Slur::SOLID); }, kBar, kBar);
         },
         true, true, ToolStepCase::kFromRecords},
        // A step told fewer bars than its edit changed: the records are refused, and the bars
        // the voices differ in come back instead.
        {"slurs in bars 500 and 503 in a step keeping only bar 500",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             Voice& voice = *chord->GetVoice();
             Event* far = kBar + 3 < voice.GetBarCount() ? voice.GetBarRecord(kBar + 3)._first : nullptr;
             if (!far || far->_ibar != kBar + 3 || !far->_next || far->_next->_ibar != kBar + 3)
                 return false;
             return KeptVoiceStep(
                 d, p, voice, kBar, kBar,
                 [&](CommandHolder&) {
                     voice.CreateSlur(chord, chord->_next, 0, Slur::SOLID);
                     voice.CreateSlur(far, far->_next, 0, Slur::SOLID);
                 },
                 kBar, kBar + 3);
         },
         true, true, ToolStepCase::kRecordsRefused},
        // Its drag over two more bars: each bar the end comes to is taken into the step's record
        // before the slur reaches it.
        {"a slur dragged over three bars by the span tool, its step keeping the bars it reaches",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             Voice& voice = *chord->GetVoice();
             Event* next = kBar + 1 < voice.GetBarCount() ? voice.GetBarRecord(kBar + 1)._first : nullptr;
             Event* far = kBar + 2 < voice.GetBarCount() ? voice.GetBarRecord(kBar + 2)._first : nullptr;
             if (!next || next->_ibar != kBar + 1 || !far || far->_ibar != kBar + 2)
                 return false;
             return KeptVoiceStep(
                 d, p, voice, kBar, kBar,
                 [&](CommandHolder& step) {
                     Slur* slur = voice.CreateSlur(chord, chord->_next, 0, Slur::SOLID);
                     EXPECT_TRUE(step.WidenVoiceBars(kBar, kBar + 1));
                     MoveSpanEnd(*slur, next);
                     EXPECT_TRUE(step.WidenVoiceBars(kBar, kBar + 2));
                     MoveSpanEnd(*slur, far);
                 },
                 kBar, kBar + 2);
         },
         true, true, ToolStepCase::kFromRecords},
        // The accidental tool's step keeps the chord's bar apart: the window is told that bar
        // from the step's records, without comparing the whole voices.
        {"a sharp by the accidental tool, its step keeping its bar",
         [&snapshots](Doc& d, Piece& p) {
             int bar = 0;
             SONote* chord = ChordOfABarKeptApart(p, kBar + 10, bar);
             if (!chord)
                 return false;
             const int told = snapshots.editsInRecords, compared = snapshots.voicesCompared;
             FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(chord->GetVoice(), "tool step", bar, bar);
                 chord->SetAccidental(0, 2);
                 chord->_fmtflags |= kFmtHorizontal | kFmtVertical;
                 chord->Layout();
             });
             EXPECT_EQ(snapshots.editsInRecords, told + 1) << "the bars not told from the records";
             EXPECT_EQ(snapshots.voicesCompared, compared) << "the voices compared whole";
             return true;
         },
         true, true, ToolStepCase::kFromRecords},
        {"the accidental deleted by the accidental tool, its step keeping its bar",
         [&snapshots](Doc& d, Piece& p) {
             int bar = 0;
             SONote* chord = ChordOfABarKeptApart(p, kBar + 10, bar);
             if (!chord)
                 return false;
             const int told = snapshots.editsInRecords, compared = snapshots.voicesCompared;
             FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(chord->GetVoice(), "tool step", bar, bar);
                 chord->ClearAccidental(0);
                 if (MasterStaff* staff = chord->GetMasterStaff())
                     staff->SetUpdateFlags(16);
                 chord->_fmtflags |= kFmtHorizontal | kFmtVertical;
                 chord->Layout();
             });
             EXPECT_EQ(snapshots.editsInRecords, told + 1) << "the bars not told from the records";
             EXPECT_EQ(snapshots.voicesCompared, compared) << "the voices compared whole";
             return true;
         },
         true, true, ToolStepCase::kFromRecords},
        // The rest tool's step keeps the bar the rest goes into.
        {"a rest put in by the rest tool, its step keeping its bar",
         [&snapshots](Doc& d, Piece& p) {
             int bar = 0;
             SONote* chord = ChordOfABarKeptApart(p, kBar + 10, bar);
             if (!chord)
                 return false;
             Voice* voice = chord->GetVoice();
             const int told = snapshots.editsInRecords, compared = snapshots.voicesCompared;
             FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(voice, "tool step", bar, bar);
                 EventData data;
                 data.noteValue = NoteValue(NVQuarter);
                 voice->InsertRest(bar, nullptr, data);
             });
             EXPECT_EQ(snapshots.editsInRecords, told + 1) << "the bars not told from the records";
             EXPECT_EQ(snapshots.voicesCompared, compared) << "the voices compared whole";
             return true;
         },
         true, true, ToolStepCase::kFromRecords},
        // An edit that reaches beyond the bar its step keeps: the records are refused, and the
        // bars the voices differ in are told instead.
        {"sharps in two bars three apart in a step keeping only the first, its bars found by comparing",
         [&snapshots](Doc& d, Piece& p) {
             int bar = 0;
             SONote* chord = ChordOfABarKeptApart(p, kBar + 10, bar);
             if (!chord)
                 return false;
             SONote* far = nullptr;
             Voice& voice = *chord->GetVoice();
             for (Event* e = bar + 3 < voice.GetBarCount() ? voice.GetBarRecord(bar + 3)._first : nullptr;
                  e && e->_ibar == bar + 3 && !far; e = e->_next)
                 far = dynamic_cast<SONote*>(e);
             if (!far)
                 return false;
             const int refused = snapshots.editsBeyondRecords, compared = snapshots.voicesCompared;
             FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(chord->GetVoice(), "tool step", bar, bar);
                 for (SONote* c : {chord, far}) {
                     c->SetAccidental(0, 2);
                     c->_fmtflags |= kFmtHorizontal | kFmtVertical;
                     c->Layout();
                 }
             });
             EXPECT_EQ(snapshots.editsBeyondRecords, refused + 1) << "the records not refused";
             EXPECT_EQ(snapshots.voicesCompared, compared + 1) << "the voices not compared";
             return true;
         },
         true, true, ToolStepCase::kRecordsRefused},
        // Bars copied into bar 499 on as the copy tool copies the selected block within the piece,
        // and the same bars pasted there from their music text as the paste from the clipboard
        // reads it: a step keeping only the bars the copy reaches, its bars told.
        {"two bars of the first staff copied with the copy tool", blockCopied(0, false), true, true,
         ToolStepCase::kNoRecords, true, selectBlock(0)},
        {"two bars of a staff with notes pasted from their music text", blockCopied(0, true), true, true,
         ToolStepCase::kNoRecords, true, readBlock()},
        // A sung staff: the bars' syllables come and go with their notes.
        {"two bars of a sung staff copied with the copy tool", blockCopied(-1, false), true, true,
         ToolStepCase::kNoRecords, true, selectBlock(-1)},
    };
    RunToolSteps(*doc, snapshots, cases, kBar, shownFirst, shownLast);
}

namespace {

// A drag as the window runs it: the press begins the step (`press`), each move changes the model
// and only asks for the page to be drawn again, and the release pushes the step; the window then
// asks that step for its bars with the mark from just before it began (what the tool hands with
// its release), and lays out only those bars where the step tells them (`tells`), else the whole
// piece. The release's own mark never finds a step begun at the press.
bool DraggedStep(Doc& doc, Piece& piece, const std::function<bool(CommandHolder&)>& press,
                 const std::vector<std::function<void()>>& moves, bool tells = true)
{
    EXPECT_TRUE(StandsLaidOutAndSettled(doc, piece));
    StepMark mark;
    {
        CommandHolder step;
        if (!press(step))
            return false;
        EXPECT_TRUE(step.MarkBeforeStep(mark));
        for (const auto& move : moves)
            move();
        const StepMark release = StepMark::Now();
        step.Finish();
        int first = 0, last = -1;
        EXPECT_FALSE(BarsOfTheStepSince(doc, release, first, last)) << "the release's own mark told bars";
    }
    int first = 0, last = -1;
    const bool found = BarsOfTheStepSince(doc, mark, first, last);
    EXPECT_EQ(found, tells) << (found ? "the step told bars " + std::to_string(first) + ".." + std::to_string(last)
                                      : std::string("the step told no bars"));
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    if (found)
        piece.NoteEditedBars(first, last);
    doc.ReformatActivePiece();
    return true;
}

// The first symbol placed at an event of bars first .. last.
EventSymbol* SymbolIn(Piece& piece, int first, int last)
{
    Event* event = EventIn(piece, first, last, [](const Event& e) {
        return std::any_of(e._additions.begin(), e._additions.end(),
                           [](const EventAddition* a) { return dynamic_cast<const EventSymbol*>(a) != nullptr; });
    });
    if (!event)
        return nullptr;
    for (EventAddition* a : event->_additions)
        if (auto* symbol = dynamic_cast<EventSymbol*>(a))
            return symbol;
    return nullptr;
}

// The symbol mover's drag: the symbol follows the mouse by (dx, dy) in two moves and is dropped.
std::vector<std::function<void()>> SymbolDrag(EventSymbol*& symbol, int dx, int dy)
{
    const auto moveBy = [&symbol](int x, int y) {
        return [&symbol, x, y] {
            MoverSettings settings;
            const CPoint at = symbol->GetPos();
            symbol->MoveTo(at.x + x, at.y + y, settings);
        };
    };
    return {moveBy(dx / 2, dy / 2), moveBy(dx - dx / 2, dy - dy / 2), [&symbol] {
                MoverSettings settings;
                symbol->OnDrop(settings);
            }};
}

// The rest shifter's drag: the rest follows the mouse a space at a time to `user`.
std::vector<std::function<void()>> RestDrag(Event*& rest, int user)
{
    std::vector<std::function<void()>> moves;
    for (int y = 2; y <= user; y += 2)
        moves.push_back([&rest, y] {
            rest->SetYUser(y);
            rest->Layout();
        });
    return moves;
}

// A drag whose step stays held while the window lays out after its events (the symbol tool's
// press that places a symbol, the arpeggio mover's moves): after the press (`pressLaysOut`) and
// after each move, and at the release before the step goes, the window is told the bars the held
// step reaches so far; `level` 1 keeps the line breaks, 2 lets them move. With `tells` false the
// step cannot tell them, and the whole piece is laid out each time.
bool HeldStep(Doc& doc, Piece& piece, const std::function<bool(CommandHolder&)>& press, bool pressLaysOut,
              const std::vector<std::function<void()>>& moves, int level, bool tells = true)
{
    EXPECT_TRUE(StandsLaidOutAndSettled(doc, piece));
    const auto layOut = [&](bool found, int first, int last) {
        piece._keepLineBreaks = level == 1;
        piece.SetUpdateFlags(level == 1 ? Piece::kPrepareBars : Piece::kAllFormatting);
        if (found)
            piece.NoteEditedBars(first, last);
        doc.ReformatActivePiece();
    };
    const auto soFar = [&](CommandHolder& step, int& first, int& last) {
        const bool found = step.BarsOfTheEditSoFar(first, last);
        EXPECT_EQ(found, tells) << (found ? "the held step told bars " + std::to_string(first) + ".."
                                                + std::to_string(last)
                                          : std::string("the held step told no bars"));
        return found;
    };
    int first = 0, last = -1;
    bool found = false;
    {
        CommandHolder step;
        if (!press(step))
            return false;
        if (pressLaysOut) {
            found = soFar(step, first, last);
            layOut(found, first, last);
        }
        for (const auto& move : moves) {
            move();
            found = soFar(step, first, last);
            layOut(found, first, last);
        }
        found = soFar(step, first, last);
    }
    layOut(found, first, last);
    return true;
}

} // namespace

// The drags, whose step is begun at the press and pushed at the release: the release tells the
// window the bars of the step begun at its press, where the step can tell them, and only those
// are laid out; after the drag, its undo and its redo the score stands as a format from scratch
// lays it out.
TEST(ReformatAfterEdit, DragsTellTheBarsOfTheStepBegunAtTheirPressAsAFormatFromScratchLaysThemOut)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    int shownFirst = kBar, shownLast = kBar;
    // The rest and the symbol the drags move, found again after each undo and redo.
    Event* rest = nullptr;
    EventSymbol* symbol = nullptr;
    const auto RestNear = [](Piece& p) {
        return EventIn(p, kBar - 3, kBar + 3, [](const Event& e) {
            return dynamic_cast<const SORest*>(&e) != nullptr && e.GetYUser() == 0;
        });
    };
    const std::vector<ToolStepCase> cases = {
        // What the drags below move: a symbol put at a chord in one click.
        {"a symbol put at a chord",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginEventCommand(chord, "tool step");
                 auto* placed = new EventSymbol(12);
                 chord->AddAddition(placed);
                 placed->CalcPosition();
                 chord->GetVoice()->SetUpdateFlags(12);
             });
         }},
        // The symbol mover: a step over the symbol's event from the press on.
        {"the symbol dragged by its mover, its bars told from the press",
         [&symbol](Doc& d, Piece& p) {
             symbol = SymbolIn(p, kBar, kBar);
             if (!symbol)
                 return false;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginEventCommand(symbol->GetOwner(), "tool step");
                     return true;
                 },
                 SymbolDrag(symbol, 120, -400));
         }},
        {"the symbol dragged far below its staff, its bars told from the press",
         [&symbol](Doc& d, Piece& p) {
             symbol = SymbolIn(p, kBar, kBar);
             if (!symbol)
                 return false;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginEventCommand(symbol->GetOwner(), "tool step");
                     return true;
                 },
                 SymbolDrag(symbol, -60, 3000));
         }},
        // What the text mover moves: a text put at a chord in one click.
        {"a text put at a chord",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginEventCommand(chord, "tool step");
                 TextParams params;
                 params._text = "dolce";
                 params._x = chord->GetCenterX();
                 params._y = 800;
                 chord->AddAddition(new EventText(nullptr, params));
                 chord->GetVoice()->SetUpdateFlags(12);
             });
         }},
        // The text mover: a step over the text's event from the press on.
        {"the text dragged by its mover, its bars told from the press",
         [](Doc& d, Piece& p) {
             EventText* text = nullptr;
             for (int v = 0; v < p.NumVoices() && !text; ++v)
                 for (Event* e = p.GetVoice(v)->GetBarRecord(kBar)._first; e && e->_ibar == kBar && !text;
                      e = e->_next)
                     for (EventAddition* a : e->_additions)
                         if ((text = dynamic_cast<EventText*>(a)))
                             break;
             if (!text)
                 return false;
             TextObject* moved = text;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginEventCommand(text->GetOwner(), "tool step");
                     return true;
                 },
                 {[moved] {
                      MoverSettings settings;
                      const CPoint at = moved->GetPos();
                      moved->MoveTo(at.x + 50, at.y + 300, settings);
                  },
                  [moved] {
                      MoverSettings settings;
                      moved->OnDrop(settings);
                  }});
         }},
        // What the shape mover moves: a shape drawn from a chord to the next, a barré line, put in
        // by the span tool in one click, a step over their voice.
        {"a barre line drawn over two chords",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             Voice* voice = chord->GetVoice();
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(voice, "tool step");
                 auto* shape = new SpanShape(voice, chord, chord->_next);
                 shape->SetShape(std::make_unique<BarreeLine>(chord->GetMasterStaff(), 1, false));
                 voice->AddSpan(shape);
             });
         }},
        // The shape mover: a step over the shape's voice from the press on.
        {"the barre line dragged by its mover, its bars told from the press",
         [](Doc& d, Piece& p) {
             SpanShape* shape = nullptr;
             for (int v = 0; v < p.NumVoices() && !shape; ++v)
                 for (SpannedObject* span : p.GetVoice(v)->_spans)
                     if (auto* found = dynamic_cast<SpanShape*>(span); found && span->GetFromBar() == kBar) {
                         shape = found;
                         break;
                     }
             if (!shape)
                 return false;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginVoiceWrap(shape->GetVoice(), "tool step");
                     return true;
                 },
                 {[shape] {
                      MoverSettings settings;
                      const CPoint at = shape->GetPos();
                      shape->MoveTo(at.x, at.y - 200, settings);
                  },
                  [shape] {
                      MoverSettings settings;
                      shape->OnDrop(settings);
                  }});
         }},
        // The rest shifter: a step over the rest's voice from the press on.
        {"a rest dragged up by the rest shifter, its bars told from the press",
         [&rest, &RestNear](Doc& d, Piece& p) {
             rest = RestNear(p);
             if (!rest)
                 return false;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginVoiceWrap(rest->GetVoice(), "tool step");
                     return true;
                 },
                 RestDrag(rest, 6));
         }},
        // The symbol tool's press places a symbol at a chord and lays it out, its step held by
        // the tool it pushes; the release, which records the step, is laid out too.
        {"a symbol placed by the symbol tool's press, press and release told the step's bars so far",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             return HeldStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginEventCommand(chord, "tool step");
                     auto* placed = new EventSymbol(112);
                     chord->AddAddition(placed);
                     placed->CalcPosition();
                     chord->GetVoice()->SetUpdateFlags(12);
                     return true;
                 },
                 true, {}, 2);
         }},
        // What the arpeggio mover moves: an arpeggio set at a chord in one click.
        {"an arpeggio set at a chord",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord || chord->_arp.HasArpeggio())
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginEventCommand(chord, "tool step");
                 chord->SetArpeggio(0);
                 chord->SetStateBits(kFmtLayoutMask);
                 chord->GetVoice()->SetUpdateFlags(12);
             });
         }},
        // The arpeggio mover's sideways drag: each move lays the score out keeping the line breaks,
        // the step held until the release.
        {"the arpeggio dragged sideways, each move and the release told the step's bars so far",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord || !chord->_arp.HasArpeggio())
                 return false;
             const int start = chord->_arp.arpPos;
             const auto moveTo = [chord, start](int dx) {
                 return [chord, start, dx] {
                     chord->SetArpeggioX(start + dx);
                     chord->Layout();
                 };
             };
             return HeldStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginEventCommand(chord, "tool step");
                     return true;
                 },
                 false, {moveTo(-40), moveTo(-90), moveTo(-60)}, 1);
         }},
        // The rest shifter keeps the rest's bar in its step's record: the bars are told from it.
        {"a rest dragged up by the rest shifter, its step keeping its bar",
         [&rest, &RestNear, &snapshots](Doc& d, Piece& p) {
             rest = RestNear(p);
             if (!rest)
                 return false;
             const int told = snapshots.editsInRecords, compared = snapshots.voicesCompared;
             const int bar = rest->_ibar;
             const bool made = DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginVoiceWrap(rest->GetVoice(), "tool step", bar, bar);
                     return true;
                 },
                 RestDrag(rest, 4));
             EXPECT_EQ(snapshots.editsInRecords, told + 1) << "the bars not told from the records";
             EXPECT_EQ(snapshots.voicesCompared, compared) << "the voices compared whole";
             return made;
         },
         true, true, ToolStepCase::kFromRecords},
        // The event shifter: a chord moved sideways in its bar, its moves only drawn, a step over
        // the chord's shift from the press on.
        {"a chord shifted sideways by the event shifter, its bars told from the press",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord || chord->IsGrace())
                 return false;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.Begin(std::make_unique<CmdEventShift>(chord));
                     return true;
                 },
                 {[chord] { chord->_dxUser = 40; }, [chord] { chord->_dxUser = 90; }});
         }},
        // The event shifter moving the chord's time column: each move lays the score out keeping
        // the line breaks, told the bars the held step reaches in every staff; the release, after
        // the step went, lets the lines move.
        {"a chord's time column shifted by the event shifter, each move and the release told the step's bars",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             MasterBar* bar = chord ? chord->GetMasterBar() : nullptr;
             if (!chord || chord->IsGrace() || !bar)
                 return false;
             EXPECT_TRUE(StandsLaidOutAndSettled(d, p));
             const auto layOut = [&](bool found, int first, int last, int level) {
                 p._keepLineBreaks = level == 1;
                 p.SetUpdateFlags(level == 1 ? Piece::kPrepareBars : Piece::kAllFormatting);
                 if (found)
                     p.NoteEditedBars(first, last);
                 d.ReformatActivePiece();
             };
             int first = 0, last = -1;
             bool found = false;
             {
                 CommandHolder step;
                 step.Begin(std::make_unique<CmdEventShift>(chord));
                 for (int shift : {60, 140, 100}) {
                     bar->_nodeShifts[static_cast<size_t>(bar->GetDistIndex(chord->_time))].shift = shift;
                     found = step.BarsOfTheEditSoFar(first, last);
                     EXPECT_TRUE(found) << "the held step told no bars";
                     EXPECT_TRUE(found && first <= kBar && kBar <= last)
                         << "told bars " << first << ".." << last;
                     layOut(found, first, last, 1);
                 }
                 found = step.BarsOfTheEditSoFar(first, last);
             }
             EXPECT_TRUE(found) << "the release told no bars";
             layOut(found, first, last, 2);
             return true;
         }},
        // What the text mover moves in a staff's bar: a staff text put in by a step over the bar.
        {"a staff text put in a bar",
         [](Doc& d, Piece& p) {
             TextStyleManager* styles = p._pStyles ? p._pStyles : d._pTextStyles.get();
             StaffBar* staffBar = p.NumStaves() > 0 ? p.GetStaff(0)->GetStaffBar(kBar) : nullptr;
             if (!styles || !staffBar)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginStaffBarCommand(staffBar, "tool step");
                 auto* text = new BarText(staffBar, styles,
                                          TextParams::TextParamsForStyle(styles, styles->GetStyleRefAt(14)));
                 text->SetText("pizz.");
                 text->SetPos(CPoint(300, 1200));
                 staffBar->AddAddition(text);
                 text->StoreXPos();
                 p.GetStaff(0)->SetUpdateFlags(64);
             });
         }},
        // The text mover kept in the text's bar: a step over the staff bar from the press on; the
        // drop keeps the text's x as a share of its bar, as the mover does.
        {"the staff text dragged by its mover in its bar, its bars told from the press",
         [](Doc& d, Piece& p) {
             StaffBar* staffBar = p.NumStaves() > 0 ? p.GetStaff(0)->GetStaffBar(kBar) : nullptr;
             BarText* text = nullptr;
             for (StaffbarAddition* a : staffBar ? staffBar->_additions : std::vector<StaffbarAddition*>{})
                 if ((text = dynamic_cast<BarText*>(a)))
                     break;
             if (!text)
                 return false;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginStaffBarCommand(staffBar, "tool step");
                     return true;
                 },
                 {[text] {
                      MoverSettings settings;
                      const CPoint at = text->GetPos();
                      text->MoveTo(at.x + 200, at.y - 900, settings);
                  },
                  [text] {
                      MoverSettings settings;
                      text->OnDrop(settings);
                      text->StoreXPos();
                      text->ApplyXPos();
                  }});
         }},
        // What the shape mover moves at a staff bar: a line put beside the staff text of bar 500
        // by a step over its staff bar, as the graphic tool puts it.
        {"a line put at a staff bar",
         [](Doc& d, Piece& p) {
             StaffBar* staffBar = p.NumStaves() > 0 ? p.GetStaff(0)->GetStaffBar(kBar) : nullptr;
             if (!staffBar)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginStaffBarCommand(staffBar, "tool step");
                 auto* holder = new BarShape(staffBar);
                 auto line = std::make_unique<LineBase>();
                 line->_a = CPoint(200, -2600);
                 line->_e = CPoint(2400, -2600);
                 holder->SetShape(std::move(line));
                 holder->StoreXPos();
                 staffBar->AddAddition(holder);
                 p.GetStaff(0)->SetUpdateFlags(64);
             });
         }},
        // The shape mover kept in the line's bar: a step over the staff bar from the press on, the
        // line moved whole up beyond the system's box and dropped.
        {"the line dragged by its mover in its bar, its bars told from the press",
         [](Doc& d, Piece& p) {
             StaffBar* staffBar = p.NumStaves() > 0 ? p.GetStaff(0)->GetStaffBar(kBar) : nullptr;
             BarShape* holder = nullptr;
             for (StaffbarAddition* a : staffBar ? staffBar->_additions : std::vector<StaffbarAddition*>{})
                 if ((holder = dynamic_cast<BarShape*>(a)))
                     break;
             if (!holder || !holder->GetShape())
                 return false;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginStaffBarCommand(staffBar, "tool step");
                     return true;
                 },
                 {[holder] {
                      MoverSettings settings(LineBase::kMoveHandle, 0);
                      const CPoint at = holder->GetShape()->_a;
                      holder->MoveTo(at.x + 150, at.y - 900, settings);
                  },
                  [holder] {
                      MoverSettings settings(LineBase::kMoveHandle, 0);
                      holder->OnDrop(settings);
                      holder->ApplyXPos();
                  }});
         }},
        // What the shape mover moves at a note: a line put at the first chord of bar 500 by a step
        // over the chord, as the graphic tool puts it.
        {"a line put at a chord",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginEventCommand(chord, "tool step");
                 auto* holder = new EventShape(chord);
                 holder->xmode = SpannedPosition::FIXED;
                 auto line = std::make_unique<LineBase>();
                 line->_a = CPoint(0, -2400);
                 line->_e = CPoint(2200, -2400);
                 holder->SetShape(std::move(line));
                 chord->AddAddition(holder);
                 chord->GetVoice()->SetUpdateFlags(12);
             });
         }},
        // The shape mover at a note: a step over the chord from the press on, the line's end
        // dragged up beyond the system's box and the line dropped.
        {"the line at a chord dragged by its end, its bars told from the press",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             EventShape* holder = nullptr;
             for (EventAddition* a : chord ? chord->_additions : std::vector<EventAddition*>{})
                 if ((holder = dynamic_cast<EventShape*>(a)))
                     break;
             if (!holder || !holder->GetShape())
                 return false;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginEventCommand(chord, "tool step");
                     return true;
                 },
                 {[holder] {
                      MoverSettings settings(LineBase::kEndHandle, 0);
                      const CPoint at = holder->GetShape()->_e;
                      holder->MoveTo(at.x + 300, at.y - 600, settings);
                  },
                  [holder] {
                      MoverSettings settings(LineBase::kEndHandle, 0);
                      const CPoint at = holder->GetShape()->_e;
                      holder->MoveTo(at.x + 300, at.y - 900, settings);
                  },
                  [holder] {
                      MoverSettings settings(LineBase::kEndHandle, 0);
                      holder->OnDrop(settings);
                  }});
         }},
        // What the symbol tool places at a staff bar: a segno put in bar 500 of the top staff by a
        // step over its staff bar, its x kept as a share of the bar.
        {"a symbol put at a staff bar",
         [](Doc& d, Piece& p) {
             StaffBar* staffBar = p.NumStaves() > 0 ? p.GetStaff(0)->GetStaffBar(kBar) : nullptr;
             if (!staffBar)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginStaffBarCommand(staffBar, "tool step");
                 auto* placed = new BarSymbol(staffBar, std::make_unique<MusicSymbol>(63));
                 placed->GetSymbol()->Measure(p.GetStaff(0));
                 placed->xmode = SpannedPosition::CENTERED;
                 placed->SetPos(CPoint(300, -1800));
                 placed->StoreXPos();
                 staffBar->AddAddition(placed);
                 p.GetStaff(0)->SetUpdateFlags(64);
             });
         }},
        // The symbol tool's drag of what it placed: a step over the staff bar from the press on,
        // the symbol moved up beyond the system's box and dropped.
        {"the bar symbol dragged by its mover in its bar, its bars told from the press",
         [](Doc& d, Piece& p) {
             StaffBar* staffBar = p.NumStaves() > 0 ? p.GetStaff(0)->GetStaffBar(kBar) : nullptr;
             BarSymbol* placed = nullptr;
             for (StaffbarAddition* a : staffBar ? staffBar->_additions : std::vector<StaffbarAddition*>{})
                 if ((placed = dynamic_cast<BarSymbol*>(a)))
                     break;
             if (!placed)
                 return false;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginStaffBarCommand(staffBar, "tool step");
                     return true;
                 },
                 {[placed] {
                      MoverSettings settings;
                      const CPoint at = placed->GetPos();
                      placed->MoveTo(at.x + 100, at.y - 500, settings);
                  },
                  [placed] {
                      MoverSettings settings;
                      const CPoint at = placed->GetPos();
                      placed->MoveTo(at.x + 100, at.y - 500, settings);
                  },
                  [placed] {
                      MoverSettings settings;
                      placed->OnDrop(settings);
                      placed->ApplyXPos();
                  }});
         }},
        // What the text mover moves over a system: a system text put in by a step over its bar.
        {"a system text put in a bar",
         [](Doc& d, Piece& p) {
             TextStyleManager* styles = p._pStyles ? p._pStyles : d._pTextStyles.get();
             MasterBar* bar = p.GetBarList().GetBar(static_cast<unsigned>(kBar));
             if (!styles || !bar)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginSystemTextEdit(bar, "tool step");
                 auto* text =
                     new MBarText(bar, styles, TextParams::TextParamsForStyle(styles, styles->GetStyleRefAt(14)));
                 text->SetText("Presto");
                 text->SetPos(CPoint(200, 1400));
                 bar->AddAddition(text);
                 text->StoreXPos();
                 p.SetUpdateFlags(Piece::kAllFormatting);
             });
         }},
        // The text mover kept in the system text's bar: a step over the master bar from the press
        // on, the text dragged up beyond the system's box.
        {"the system text dragged by its mover in its bar, its bars told from the press",
         [](Doc& d, Piece& p) {
             MasterBar* bar = p.GetBarList().GetBar(static_cast<unsigned>(kBar));
             MBarText* text = nullptr;
             for (int i = 0; bar && i < bar->NumAdditions() && !text; ++i)
                 text = dynamic_cast<MBarText*>(bar->GetAddition(i));
             if (!text)
                 return false;
             return DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginSystemTextEdit(bar, "tool step");
                     return true;
                 },
                 {[text] {
                      MoverSettings settings;
                      const CPoint at = text->GetPos();
                      text->MoveTo(at.x + 150, at.y + 700, settings);
                  },
                  [text] {
                      text->StoreXPos();
                      text->ApplyXPos();
                  }});
         }},
        // The text popup's edits of the texts put above, each a step over the text's owner as the
        // popup begins it at its press: a staff text given another style, the system text and the
        // note's text deleted.
        {"the staff text given another style by its popup, its bars found by the window",
         [](Doc& d, Piece& p) {
             StaffBar* staffBar = p.NumStaves() > 0 ? p.GetStaff(0)->GetStaffBar(kBar) : nullptr;
             BarText* text = nullptr;
             for (StaffbarAddition* a : staffBar ? staffBar->_additions : std::vector<StaffbarAddition*>{})
                 if ((text = dynamic_cast<BarText*>(a)))
                     break;
             const TextStyleManager* styles = text ? text->GetManager() : nullptr;
             int slot = -1;
             for (const TextStyleRef& ref : styles ? styles->BuildChooserList() : std::vector<TextStyleRef>{})
                 if (ref.slot >= 0 && ref.slot != text->GetStyle().slot && slot < 0)
                     slot = ref.slot;
             if (slot < 0)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginStaffBarCommand(staffBar, "tool step");
                 text->SetStyle(TextStyleRef(slot, text->GetStyle().scale), false);
                 text->Format();
                 p.GetStaff(0)->SetUpdateFlags(64);
             });
         }},
        {"the system text deleted by its popup, its bars found by the window",
         [](Doc& d, Piece& p) {
             MasterBar* bar = p.GetBarList().GetBar(static_cast<unsigned>(kBar));
             MBarText* text = nullptr;
             for (int i = 0; bar && i < bar->NumAdditions() && !text; ++i)
                 text = dynamic_cast<MBarText*>(bar->GetAddition(i));
             if (!text)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginSystemTextEdit(bar, "tool step");
                 if (bar->RemoveAddition(text))
                     delete text;
             });
         }},
        {"the note's text deleted by its popup, its bars found by the window",
         [](Doc& d, Piece& p) {
             EventText* text = nullptr;
             for (int v = 0; v < p.NumVoices() && !text; ++v)
                 for (Event* e = p.GetVoice(v)->GetBarRecord(kBar)._first; e && e->_ibar == kBar && !text;
                      e = e->_next)
                     for (EventAddition* a : e->_additions)
                         if ((text = dynamic_cast<EventText*>(a)))
                             break;
             Event* event = text ? text->GetOwner() : nullptr;
             if (!event)
                 return false;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginEventCommand(event, "tool step");
                 event->SetStateBits(kFmtLayoutMask);
                 event->GetVoice()->SetUpdateFlags(12);
                 event->RemoveAddition(text);
                 delete text;
             });
         }},
        // The rehearsal-mark mover's release: the mark moved alone, up beyond its system's box, a
        // step over its bar begun and pushed at the release and laid out by the bars it tells.
        // The mark is put at bar 500 beforehand, outside the history, and the score laid out from
        // scratch with it.
        {"the rehearsal mark moved by its mover in its bar, its bars told",
         [](Doc& d, Piece& p) {
             MasterBar* bar = p.GetBarList().GetBar(static_cast<unsigned>(kBar));
             if (!bar || bar->_rehearsalMark != 0 || !bar->AddRehearsalMark() || !bar->_rehearsalText)
                 return false;
             FormatFromScratch(d, p);
             const CPoint at = bar->_rehearsalText->GetPos();
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginRehearsalMarkMove(bar, "tool step");
                 bar->MoveRehearsalText(CPoint(at.x + 150, at.y - 900));
             });
         }},
        // The bar-number mover's release: the number of the first bar of bar 500's system moved,
        // a step over the bar's record begun and pushed at the release, laid out keeping the line
        // breaks by the bars the step tells.
        {"a bar's number moved by its mover, its bars told",
         [](Doc& d, Piece& p) {
             const int system = p.GetLayout().FindSystemOfBar(kBar);
             MasterBar* bar = system >= 0 ? p.GetBarList().GetBar(static_cast<unsigned>(
                                                p.GetLayout().GetSystem(system)->GetFirstBar()))
                                          : nullptr;
             if (!bar)
                 return false;
             EXPECT_TRUE(StandsLaidOutAndSettled(d, p));
             const StepMark mark = StepMark::Now();
             {
                 CommandHolder step;
                 step.BeginBarNumberMove(bar, "tool step");
                 bar->_numberOffset = CPoint(bar->_numberOffset.x + 150, bar->_numberOffset.y - 400);
             }
             int first = 0, last = -1;
             const bool found = BarsOfTheStepSince(d, mark, first, last);
             EXPECT_TRUE(found) << "the step told no bars";
             p._keepLineBreaks = true;
             p.SetUpdateFlags(Piece::kPrepareBars);
             if (found)
                 p.NoteEditedBars(first, last);
             d.ReformatActivePiece();
             return true;
         }},
        // Another step pushed during the drag (a key's own edit): the drag's step is not the only
        // one since its press, and the whole piece is laid out.
        {"a drag during which another step was pushed, the whole piece laid out",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             SONote* other = FirstChordOf(p, kBar + 1);
             if (!chord || !other)
                 return false;
             const bool made = DraggedStep(
                 d, p,
                 [&](CommandHolder& step) {
                     step.BeginEventCommand(chord, "tool step");
                     return true;
                 },
                 {[chord] {
                      chord->SetArpeggio(0);
                      chord->SetStateBits(kFmtLayoutMask);
                      chord->GetVoice()->SetUpdateFlags(12);
                  },
                  [other] {
                      CommandHolder key;
                      key.BeginEventCommand(other, "tool step");
                      other->SetArpeggio(0);
                      other->SetStateBits(kFmtLayoutMask);
                      other->GetVoice()->SetUpdateFlags(12);
                  }},
                 false);
             // The drag's step undone, so that the case leaves one step as the others do.
             TheUndoManager().Undo();
             LayOutAfterStep(d);
             return made;
         }},
    };
    RunToolSteps(*doc, snapshots, cases, kBar, shownFirst, shownLast);
}

namespace {

// What the window does with a tool that holds its step from the press to the release (the
// palette's marks, dynamics and texts put at a note): the press's edit is laid out by the bars the
// held step bounds, at `pressLevel` (1 keeps the line breaks); where it cannot bound them (`tells`
// false) the whole piece is laid out. The release records the step and, where the press told its
// bars, tells that no bar changed since.
bool HeldStep(Doc& doc, Piece& piece, int pressLevel, const std::function<void(CommandHolder&)>& edit,
              bool tells = true)
{
    EXPECT_TRUE(StandsLaidOutAndSettled(doc, piece));
    const int steps = TheUndoManager().UndoCount();
    auto step = std::make_unique<CommandHolder>();
    edit(*step);
    int first = 0, last = -1;
    const bool told = step->BarsOfTheEditSoFar(first, last);
    EXPECT_EQ(told, tells) << (told ? "the held step told bars " + std::to_string(first) + ".." + std::to_string(last)
                                    : std::string("the held step told no bars"));
    EXPECT_EQ(TheUndoManager().UndoCount(), steps) << "the step was recorded before the release";
    piece._keepLineBreaks = pressLevel == 1;
    piece.SetUpdateFlags(pressLevel == 1 ? Piece::kPrepareBars : Piece::kAllFormatting);
    if (told)
        piece.NoteEditedBars(first, last);
    doc.ReformatActivePiece();
    // The release.
    step.reset();
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    if (told)
        piece.NoteEditedBars(0, -1);
    doc.ReformatActivePiece();
    return true;
}

// A music symbol of the palette put at `event` as the symbol tool puts it: at the note's size,
// placed by its own rules where `calculated`.
void PutPaletteSymbol(CommandHolder& step, Event& event, int id, bool calculated)
{
    step.BeginEventCommand(&event, "Add symbol");
    auto* symbol = new EventSymbol(std::make_unique<MusicSymbol>(id));
    if (SymbolBase* drawn = symbol->GetSymbol())
        drawn->SetSizeByte(static_cast<uint8_t>(event._noteSize | SymbolSize::kNotChosen));
    event.AddAddition(symbol);
    if (calculated)
        symbol->CalcPosition();
    event.GetVoice()->SetUpdateFlags(12);
}

// The first chord from bar `from` on followed by a chord: sharing a pitch with it and not tied
// (`tied` false) or tied to it (`tied`), the two in one system or (`acrossSystems`) the first at
// a system's end and the second in the next system.
SONote* ChordBeforeAChord(Piece& piece, int from, bool tied, bool acrossSystems)
{
    for (int bar = from; bar < std::min(piece.NumBars(), from + 300); ++bar)
        for (int v = 0; v < piece.NumVoices(); ++v) {
            Voice* voice = piece.GetVoice(v);
            if (bar >= voice->GetBarCount())
                continue;
            for (Event* e = voice->GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next) {
                auto* a = dynamic_cast<SONote*>(e);
                auto* b = e->_next ? dynamic_cast<SONote*>(e->_next) : nullptr;
                if (!a || !b || (a->_tieStarts > 0) != tied || (!tied && b->_tieEnds > 0))
                    continue;
                const bool across = piece.GetSystemOfBar(a->_ibar) != piece.GetSystemOfBar(b->_ibar);
                if (across != acrossSystems)
                    continue;
                bool shared = false;
                for (const Note& x : a->_notes)
                    for (const Note& y : b->_notes)
                        shared = shared || (x._step == y._step && x._alter == y._alter);
                if (shared)
                    return a;
            }
        }
    return nullptr;
}

// The tie tool's click: the tie command on `chord` ('A' adds a tie to the next chord, 'D' deletes
// its ties), its bars told to the window's layout where the command bounds them (`tells`).
bool TieByTheTool(Doc& doc, Piece& piece, SONote& chord, char mode, bool tells)
{
    EXPECT_TRUE(StandsLaidOutAndSettled(doc, piece));
    auto command = std::make_unique<CmdAddDelTie>(&chord, mode);
    EXPECT_TRUE(command->Execute());
    int first = 0, last = -1;
    const bool told = command->BarsOfTheEdit(first, last);
    EXPECT_EQ(told, tells) << (told ? "the tie told bars " + std::to_string(first) + ".." + std::to_string(last)
                                    : std::string("the tie told no bars"));
    TheUndoManager().Push(std::move(command));
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    if (told)
        piece.NoteEditedBars(first, last);
    doc.ReformatActivePiece();
    return true;
}

// The clef tool's click inside a bar: a clef change of `clef` on `staff` at `at`, the tool's step
// over the staff's clefs; its bars told as the tool tells them, from the bar before to
// the staff's next change or the piece's end, into toldFirst .. toldLast.
bool ClefByTheTool(Doc& doc, Piece& piece, int staff, const BarTime& at, int clef, int& toldFirst, int& toldLast)
{
    EXPECT_TRUE(StandsLaidOutAndSettled(doc, piece));
    MasterStaff& master = *piece.GetStaff(staff);
    toldFirst = std::max(at.bar - 1, 0);
    toldLast = piece.NumBars() - 1;
    for (const ClefChange& c : master._clefChanges)
        if (at < c.Position()) {
            toldLast = std::min(c.bar, toldLast);
            break;
        }
    auto command = std::make_unique<CmdSetClefChangeAt>(&doc, "Add clefchange", staff, at, clef, toldFirst, toldLast);
    EXPECT_TRUE(command->Execute());
    EXPECT_TRUE(command->KeepsClefsOnly()) << "the step kept more than the staff's clefs";
    TheUndoManager().Push(std::move(command));
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(toldFirst, toldLast);
    doc.ReformatActivePiece();
    return true;
}

// The clef tool's right click on a clef change: the change of `staff` at `at` taken away, the
// tool's step over the staff's clefs; its bars told as the tool tells them, from the
// bar before to the staff's next change or the piece's end, into toldFirst .. toldLast.
bool ClefDeletedByTheTool(Doc& doc, Piece& piece, int staff, const BarTime& at, int& toldFirst, int& toldLast)
{
    EXPECT_TRUE(StandsLaidOutAndSettled(doc, piece));
    MasterStaff& master = *piece.GetStaff(staff);
    EXPECT_TRUE(master.HasClefChangeAt(at));
    toldFirst = std::max(at.bar - 1, 0);
    toldLast = piece.NumBars() - 1;
    for (const ClefChange& c : master._clefChanges)
        if (at < c.Position()) {
            toldLast = std::min(c.bar, toldLast);
            break;
        }
    auto command =
        std::make_unique<CmdSetClefChangeAt>(&doc, "Delete clefchange", staff, at, -1, toldFirst, toldLast);
    EXPECT_TRUE(command->Execute());
    EXPECT_TRUE(command->KeepsClefsOnly()) << "the step kept more than the staff's clefs";
    EXPECT_FALSE(master.HasClefChangeAt(at));
    TheUndoManager().Push(std::move(command));
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(toldFirst, toldLast);
    doc.ReformatActivePiece();
    return true;
}

// The first clef change of a pitched staff from bar `bar` on, inside a bar (`insideBar`) or at a
// bar's start; its staff, and its place in `at`; -1 when there is none.
int StaffWithAClefChange(Piece& piece, int bar, bool insideBar, BarTime& at)
{
    int found = -1;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        const MasterStaff& staff = *piece.GetStaff(s);
        if (!staff.IsPitched())
            continue;
        for (const ClefChange& c : staff._clefChanges)
            if (c.bar >= bar && (c.time > 0) == insideBar && (found < 0 || c.Position() < at)) {
                found = s;
                at = c.Position();
                break;
            }
    }
    return found;
}

// A pitched staff with two events in a bar from `bar` on (`bar` gets it) and, with
// `changeAfter`, a clef change after that bar (without, none), and the time of its second event
// there; -1 when there is none.
int StaffForAClef(Piece& piece, int& bar, bool changeAfter, int& time)
{
    for (int b = bar; b < std::min(piece.NumBars(), bar + 200); ++b)
        for (int v = 0; v < piece.NumVoices(); ++v) {
            Voice* voice = piece.GetVoice(v);
            const MasterStaff* staff = voice->GetMasterStaff();
            if (!staff || !staff->IsPitched() || b >= voice->GetBarCount() || voice->GetBarRecord(b)._count == 0)
                continue;
            // At the bar's second event: a change inside the bar, as a click at a note puts it.
            const Event* first = voice->GetBarRecord(b)._first;
            first = first && first->_ibar == b ? first->_next : nullptr;
            if (!first || first->_ibar != b || first->_time == 0)
                continue;
            const bool later = std::any_of(staff->_clefChanges.begin(), staff->_clefChanges.end(),
                                           [&](const ClefChange& c) { return c.bar > b; });
            const bool here = std::any_of(staff->_clefChanges.begin(), staff->_clefChanges.end(),
                                          [&](const ClefChange& c) { return c.bar == b; });
            if (later == changeAfter && !here) {
                time = first->_time;
                bar = b;
                return voice->GetStaffIndex();
            }
        }
    return -1;
}

}  // namespace

// The palette's inserts at a note hold their step from the press to the release: the press's
// layout takes only the bars the held step bounds, the release's none; then their undo and redo
// as the window runs them. After every step the score stands as a format from scratch lays it out.
TEST(ReformatAfterEdit, PaletteInsertsHeldToTheReleaseAndTheirUndoAndRedoLayTheScoreOutAsAFormatFromScratchDoes)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    constexpr int kStaccato = 0, kForte = 112, kTrillWave = 44;
    int shownFirst = kBar, shownLast = kBar;
    const std::vector<ToolStepCase> cases = {
        {"a forte put at a chord from the palette",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             return chord && HeldStep(d, p, 2, [&](CommandHolder& step) {
                        PutPaletteSymbol(step, *chord, kForte, true);
                    });
         }},
        {"a staccato put at a chord from the palette",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             return chord && HeldStep(d, p, 2, [&](CommandHolder& step) {
                        PutPaletteSymbol(step, *chord, kStaccato, false);
                    });
         }},
        {"a text put at a chord from the palette",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             TextStyleManager* styles = p._pStyles ? p._pStyles : d._pTextStyles.get();
             if (!chord || !styles)
                 return false;
             return HeldStep(d, p, 2, [&](CommandHolder& step) {
                 step.BeginEventCommand(chord, "Add text to note");
                 TextParams params = TextParams::TextParamsForStyle(styles, TextStyleRef(15, 0));
                 auto* text = new EventText(styles, params);
                 text->SetText("dolce");
                 chord->AddAddition(text);
                 text->SetPos(CPoint(0, -1200));
                 text->StoreXPos();
                 p.SetUpdateFlags(Piece::kAllFormatting);
             });
         }},
        {"an arpeggio put at a chord from the palette, laid out at its press with the lines kept",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             return chord && HeldStep(d, p, 1, [&](CommandHolder& step) {
                        step.BeginEventCommand(chord, "Add musicsymbol");
                        chord->SetArpeggio(0);
                    });
         }},
        // A trill wave runs on to the next event: its bars are not bounded, and the whole piece is
        // laid out, as are its undo and redo.
        {"a trill wave put at a chord from the palette, the whole piece laid out",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             return chord && HeldStep(
                                 d, p, 2,
                                 [&](CommandHolder& step) {
                                     step.BeginEventCommand(chord, "Add symbol");
                                     auto* wave = new TrillWave(kTrillWave);
                                     chord->AddAddition(wave);
                                     wave->CalcPosition();
                                     chord->GetVoice()->SetUpdateFlags(12);
                                 },
                                 false);
         },
         false, false},
        {"a tie put between two chords of one system by the tie tool",
         [&](Doc& d, Piece& p) {
             SONote* chord = ChordBeforeAChord(p, kBar, false, false);
             if (!chord)
                 return false;
             shownFirst = chord->_ibar;
             shownLast = chord->_next->_ibar;
             return TieByTheTool(d, p, *chord, 'A', true);
         }},
        {"a tie deleted by the tie tool's right click",
         [&](Doc& d, Piece& p) {
             SONote* chord = ChordBeforeAChord(p, kBar, true, false);
             if (!chord)
                 return false;
             shownFirst = chord->_ibar;
             shownLast = chord->_next->_ibar;
             return TieByTheTool(d, p, *chord, 'D', true);
         }},
        // Cut at the system's end, the tie has a part in the next system: the whole piece is laid
        // out, as are its undo and redo.
        {"a tie put across a system's end by the tie tool, the whole piece laid out",
         [&](Doc& d, Piece& p) {
             SONote* chord = ChordBeforeAChord(p, kBar, false, true);
             if (!chord)
                 return false;
             shownFirst = chord->_ibar;
             shownLast = chord->_next->_ibar;
             return TieByTheTool(d, p, *chord, 'A', false);
         },
         false, false},
    };
    RunToolSteps(*doc, snapshots, cases, kBar, shownFirst, shownLast);
    // The clef tool's steps, on the same score: a whole layout leaves no voice waiting, so that
    // each finds the piece laid out and settled after the steps before it. Each step is undone
    // again after its redo, so that the next finds its staff and bar as the score stands without
    // the clefs put before it.
    const std::vector<ToolStepCase> clefCases = {
        // The clef tool's step keeps only the staff's clefs, and its undo and redo lay
        // out only the told bars. The undo reads no voice back: it puts back the staff's clefs,
        // and the layout of the told bars gives the notes their places under them.
        {"a clef change put by the clef tool, its bars up to the staff's next change told",
         [&](Doc& d, Piece& p) {
             int time = 0, bar = kBar;
             const int staff = StaffForAClef(p, bar, true, time);
             if (staff < 0)
                 return false;
             int first = 0, last = -1;
             ClefByTheTool(d, p, staff, BarTime{bar, time}, 2, first, last);
             EXPECT_LT(last, p.NumBars() - 1) << "the next change not found";
             shownFirst = first;
             shownLast = std::min(last, bar + 8);
             return true;
         },
         true, true},
        {"a clef change put by the clef tool, its bars to the piece's end told",
         [&](Doc& d, Piece& p) {
             int time = 0, bar = kBar + 2;
             const int staff = StaffForAClef(p, bar, false, time);
             if (staff < 0 || bar != kBar + 2)
                 return false;
             int first = 0, last = -1;
             ClefByTheTool(d, p, staff, BarTime{bar, time}, 3, first, last);
             EXPECT_EQ(last, p.NumBars() - 1);
             shownFirst = first;
             shownLast = kBar + 8;
             return true;
         },
         true, true},
        {"a clef change put by the clef tool at a bar's start, its bars up to the staff's next change told",
         [&](Doc& d, Piece& p) {
             int time = 0, bar = kBar;
             const int staff = StaffForAClef(p, bar, true, time);
             if (staff < 0)
                 return false;
             int first = 0, last = -1;
             ClefByTheTool(d, p, staff, BarTime{bar, 0}, 2, first, last);
             EXPECT_LT(last, p.NumBars() - 1) << "the next change not found";
             shownFirst = first;
             shownLast = std::min(last, bar + 8);
             return true;
         },
         true, true},
        // The score's first change inside a bar (the finale has none after bar 499).
        {"a clef change inside a bar taken away by the clef tool, its bars up to the staff's next change told",
         [&](Doc& d, Piece& p) {
             BarTime at{};
             const int staff = StaffWithAClefChange(p, 0, true, at);
             if (staff < 0)
                 return false;
             int first = 0, last = -1;
             ClefDeletedByTheTool(d, p, staff, at, first, last);
             shownFirst = first;
             shownLast = std::min(last, at.bar + 8);
             return true;
         },
         true, true},
        {"a clef change at a bar's start taken away by the clef tool, its bars up to the staff's next change told",
         [&](Doc& d, Piece& p) {
             BarTime at{};
             const int staff = StaffWithAClefChange(p, kBar, false, at);
             if (staff < 0)
                 return false;
             int first = 0, last = -1;
             ClefDeletedByTheTool(d, p, staff, at, first, last);
             shownFirst = first;
             shownLast = std::min(last, at.bar + 8);
             return true;
         },
         true, true},
    };
    for (const ToolStepCase& c : clefCases) {
        SCOPED_TRACE(c.name);
        RunToolSteps(*doc, snapshots, {c}, kBar, shownFirst, shownLast);
        TheUndoManager().Undo();
        LayOutAfterStep(*doc);
    }
}

// The rest tool's click on the score as read, each step undone and redone: a quarter rest, in bar
// 500 and beside slurs and ties broken across a system's end, is undone and redone as a format
// from scratch lays the score out, from the records of the bar the step keeps.
TEST(ReformatAfterEdit, RestsAddedByTheRestToolAreUndoneAndRedoneAsAFormatFromScratchLaysThemOut)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    int shownFirst = kBar, shownLast = kBar;
    // The rest tool's click in the first bar beside a broken slur or tie that its voice keeps apart.
    const auto restBesideABrokenSpan = [&](bool sameVoice) {
        return [&, sameVoice](Doc& d, Piece& p) {
            const std::vector<BarBesideABrokenSpan> bars = BarsBesideBrokenSpans(p, sameVoice);
            if (bars.empty())
                return false;
            SONote* chord = ChordOfVoiceIn(*p.GetVoice(bars.front().voice), bars.front().bar);
            if (!chord)
                return false;
            const int told = snapshots.editsInRecords, compared = snapshots.voicesCompared;
            AddRestAsTheToolDoes(d, p, *chord, bars.front().bar);
            EXPECT_EQ(snapshots.editsInRecords, told + 1) << "the bars not told from the records";
            EXPECT_EQ(snapshots.voicesCompared, compared) << "the voices compared whole";
            shownFirst = std::min(bars.front().bar, bars.front().end);
            shownLast = bars.front().end + 1;
            return true;
        };
    };
    const std::vector<ToolStepCase> cases = {
        // The rest tool's click in bar 500 as the window's bench makes it: a quarter rest at the
        // end of the bar, in the voice of the first of its bars holding two events, its step
        // begun over that bar.
        {"a rest added by the rest tool in bar 500",
         [&snapshots](Doc& d, Piece& p) {
             SONote* chord = nullptr;
             for (int v = 0; v < p.NumVoices() && !chord; ++v) {
                 Voice* voice = p.GetVoice(v);
                 if (kBar >= voice->GetBarCount() || voice->GetBarRecord(kBar)._count < 2)
                     continue;
                 Event* first = voice->GetBarRecord(kBar)._first;
                 if (!first || first->_ibar != kBar || !first->_next)
                     continue;
                 for (Event* e = first; e && e->_ibar == kBar && !chord; e = e->_next)
                     chord = dynamic_cast<SONote*>(e);
                 if (!chord)
                     return false;
             }
             if (!chord)
                 return false;
             const int told = snapshots.editsInRecords, compared = snapshots.voicesCompared;
             AddRestAsTheToolDoes(d, p, *chord, kBar);
             EXPECT_EQ(snapshots.editsInRecords, told + 1) << "the bars not told from the records";
             EXPECT_EQ(snapshots.voicesCompared, compared) << "the voices compared whole";
             return true;
         },
         true, true, ToolStepCase::kFromRecords},
        // A rest in the system where a slur or tie of its own voice is broken across the system's
        // end, or in the system before: the pages of both systems are compared.
        {"a rest added by the rest tool beside a slur or tie of its voice broken across systems",
         restBesideABrokenSpan(true), true, true, ToolStepCase::kFromRecords},
        // The same beside a slur or tie of another voice.
        {"a rest added by the rest tool beside another voice's slur or tie broken across systems",
         restBesideABrokenSpan(false), true, true, ToolStepCase::kFromRecords},
    };
    RunToolSteps(*doc, snapshots, cases, kBar, shownFirst, shownLast);
}

// The note and rest popups' changes of a value and the beam popup's deletion of beams, each a
// step over one voice made in one click, then its undo and its redo as the window runs them:
// each lays out only the systems of the bars it changed (a syllable's edit, whose voice changes
// far from it, the whole piece), and after each the score stands as a format from scratch lays
// it out, the drawn pages included.
TEST(ReformatAfterEdit, ValueBeamAndSyllableStepsTheirUndoAndRedoLayOutOnlyTheirBars)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    int shownFirst = kBar, shownLast = kBar;
    // What the note and rest popups' value items do to their event, within the step.
    const auto changeValue = [](Event& event, const NoteValue& value) {
        event.SetNoteValue(value);
        event._fmtflags |= kFmtHorizontal;
        event.GetVoice()->CalcEventtimesForBar(event._ibar);
        if (Piece* piece = event.GetVoice()->GetPiece())
            piece->SetUpdateFlags(60);
    };
    const std::vector<ToolStepCase> cases = {
        {"a chord's value halved by the note popup",
         [&](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             if (!chord || chord->_noteValue._nominalValue >= 9)
                 return false;
             NoteValue value = chord->_noteValue;
             ++value._nominalValue;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(chord->GetVoice(), "tool step");
                 changeValue(*chord, value);
             });
         }},
        {"a chord's value dotted by the note popup",
         [&](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar + 1);
             if (!chord)
                 return false;
             NoteValue value = chord->_noteValue;
             value._augmentation = value._augmentation ? 0 : 1;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(chord->GetVoice(), "tool step");
                 changeValue(*chord, value);
             });
         }},
        {"a rest's value doubled by the rest popup",
         [&](Doc& d, Piece& p) {
             Event* rest = EventIn(p, kBar - 3, kBar + 3, [](const Event& e) {
                 return dynamic_cast<const SORest*>(&e) != nullptr && e._noteValue._nominalValue > 2;
             });
             if (!rest)
                 return false;
             NoteValue value = rest->_noteValue;
             --value._nominalValue;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(rest->GetVoice(), "tool step");
                 changeValue(*rest, value);
             });
         }},
        {"beams taken off by the beam popup",
         [](Doc& d, Piece& p) {
             Beam* beam = BeamIn(p, kBar - 3, kBar + 3);
             if (!beam)
                 return false;
             Voice* voice = beam->_eventStems.front().event->GetVoice();
             Event* from = beam->_eventStems.front().event;
             Event* to = beam->_eventStems.back().event;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(voice, "tool step");
                 voice->Unbeam(from, to);
             });
         }},
        // The lyrics editor's step is begun when it opens, and it links the voice's syllables
        // anew: the step still tells the syllable's bar, its record holding no syllable's place
        // (which reading an event measures again from a note not laid out), so that a syllable
        // hundreds of bars away does not differ from its record; its undo and redo are not held
        // to their bars here.
        {"a syllable changed in its line by the lyrics editor",
         [&](Doc& d, Piece& p) {
             Event* sung = EventIn(p, 0, p.NumBars() - 1, [](const Event& e) {
                 return dynamic_cast<const SONote*>(&e) != nullptr && LyricLineCount(e._pLyrics) > 0;
             });
             if (!sung)
                 return false;
             shownFirst = shownLast = sung->_ibar;
             Voice& voice = *sung->GetVoice();
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginVoiceWrap(&voice, "tool step");
                 sung->SetLyricText("Freu", 0);
                 sung->MeasureLyrics();
                 sung->CalcLyricsExtent();
                 sung->Layout();
                 LinkVoiceLyrics(voice);
                 voice.SetUpdateFlags(12);
             },
                              true);
         },
         false, false},
    };
    RunToolSteps(*doc, snapshots, cases, kBar, shownFirst, shownLast);
}

// The copy wizard's right click on a sung note: its syllables deleted in a step over the event,
// the piece laid out whole. Every bar stands as a format from scratch lays it out, the bar whose
// note lost its syllables as wide as the format makes it, forward, undone and redone.
TEST(ReformatAfterEdit, SyllablesDeletedByTheCopyWizardLeaveTheirBarAsAFormatFromScratchMakesIt)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    int shownFirst = kBar, shownLast = kBar;
    const std::vector<ToolStepCase> cases = {
        {"a note's syllables deleted by the copy wizard",
         [&](Doc& d, Piece& p) {
             Event* sung = EventIn(p, 0, p.NumBars() - 1, [](const Event& e) {
                 return dynamic_cast<const SONote*>(&e) != nullptr && LyricLineCount(e._pLyrics) > 0;
             });
             if (!sung)
                 return false;
             shownFirst = shownLast = sung->_ibar;
             return FoundStep(d, p, [&](CommandHolder& step) {
                 step.BeginEventCommand(sung, "tool step");
                 sung->DeleteLyrics();
             });
         },
         true, true},
    };
    RunToolSteps(*doc, snapshots, cases, kBar, shownFirst, shownLast);
}

// A syllable given to one note as a step over the note's data, as the copy wizard's lyrics and
// the lyrics popups record it, in a line its voice had not held: the line takes room only in the
// system that holds the note, and its links run from the syllable before to the one after, so the
// edit, its undo and its redo lay out only those bars; where a slur cut at a system's end crosses
// them, the edit lays out every bar its parts reach, and its undo and redo the whole voice's; where
// a line of the voice's that the note now holds empty has a link running to no later syllable, the
// whole piece. After each the score stands as a format from scratch lays it out, the drawn pages
// included.
TEST(ReformatAfterEdit, ASyllableInANewLineGivenAsAStepOverItsNoteIsUndoneAndRedoneAsAFormatFromScratch)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    int shownFirst = kBar, shownLast = kBar;
    // The first chord near bar 500 in a voice with (or without) syllables, given a syllable in
    // the line after the voice's last, as a step over the chord; with `clear`, the first whose
    // bars no slur, beam, tie or tuplet crosses into from beyond the bar on either side.
    const auto newLine = [&](bool sungVoice, bool clear) {
        return [&, sungVoice, clear](Doc& d, Piece& p) {
            Event* chord = EventIn(p, kBar - 200, kBar + 200, [sungVoice, clear](const Event& e) {
                int first = e._ibar - 1, last = e._ibar + 1;
                return dynamic_cast<const SONote*>(&e) != nullptr && e.GetVoice()
                       && (e.GetVoice()->_lyricLineCount > 0) == sungVoice && LyricLineCount(e._pLyrics) == 0
                       && (!clear || (e.GetVoice()->WidenOverReaches(first, last) && first == e._ibar - 1
                                      && last == e._ibar + 1));
            });
            if (!chord)
                return false;
            shownFirst = shownLast = chord->_ibar;
            Voice& voice = *chord->GetVoice();
            const int line = voice._lyricLineCount;
            return FoundStep(
                d, p,
                [&](CommandHolder& step) {
                    step.BeginEventCommand(chord, "tool step");
                    voice.SetSyllableText(chord, "Freu", line);
                    chord->MeasureLyrics();
                    chord->CalcLyricsExtent();
                    chord->Layout();
                    voice.SetUpdateFlags(12);
                });
        };
    };
    const std::vector<ToolStepCase> cases = {
        {"a syllable in a line after the voice's lines, under a slur cut at a system's end", newLine(true, false),
         false, false},
        {"a syllable in a voice without syllables, under a slur cut at a system's end", newLine(false, false), false,
         false},
        {"a syllable in a voice without syllables", newLine(false, true)},
    };
    RunToolSteps(*doc, snapshots, cases, kBar, shownFirst, shownLast);
}

namespace {

// A text at a note as the text tools make it: the press puts the new text at the note inside a
// step over the note's data, which the editor holds while the keys type into the text, and the
// click elsewhere (or Escape) records it. The press tells the bars of the text put in so far (its
// step is still under way); after the commit the window asks the step, which goes on in that
// event, for its bars. With `settled` false another change waits for the layout at the commit: the step
// cannot go on, and the whole piece is laid out.
bool TypeText(Doc& doc, Piece& piece, CommandHolder& step, TextObject& text, bool made, const char* typed,
              bool settled)
{
    if (made) {
        // The press's result: the step is under way, so the window finds no bars of a recorded
        // step; the tool tells the bars of the text put in so far.
        const StepMark press = StepMark::Now();
        int first = 0, last = -1;
        EXPECT_FALSE(BarsOfTheStepSince(doc, press, first, last));
        EXPECT_TRUE(step.BarsOfTheEditSoFar(first, last));
        piece._keepLineBreaks = false;
        piece.SetUpdateFlags(Piece::kAllFormatting);
        piece.NoteEditedBars(first, last);
        doc.ReformatActivePiece();
        // The press laid out as a format from scratch lays it out.
        const std::string layout = LayoutText(piece);
        FormatFromScratch(doc, piece);
        EXPECT_EQ(FirstDifference(layout, LayoutText(piece)), "") << "after the press";
    }
    // The keys: the text changes, and the window only draws again.
    text.CreateCursor();
    text.SetCursorToEnd(false);
    for (const char* c = typed; *c; ++c)
        text.InsertChar(*c);
    if (!settled)
        piece.GetVoice(0)->SetUpdateFlags(12);
    // The commit, as the editor ends the editing and the window answers its result.
    const StepMark mark = StepMark::Now();
    EXPECT_EQ(step.GoesOnInThisEvent(), settled);
    step.Finish();
    text.RemoveCursor();
    text.Format();
    int first = 0, last = -1;
    const bool found = BarsOfTheStepSince(doc, mark, first, last);
    EXPECT_EQ(found, settled) << (found ? "the step told bars " + std::to_string(first) + ".." + std::to_string(last)
                                        : std::string("the step told no bars"));
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    if (found)
        piece.NoteEditedBars(first, last);
    doc.ReformatActivePiece();
    return true;
}

TextStyleManager* StylesOf(Doc& doc, Piece& piece)
{
    return piece._pStyles ? piece._pStyles : doc._pTextStyles.get();
}

bool TypeTextAtChord(Doc& doc, Piece& piece, SONote& chord, EventText* existing, const char* typed,
                     bool settled = true)
{
    TextStyleManager* styles = StylesOf(doc, piece);
    if (!styles)
        return false;
    CommandHolder step;
    step.BeginEventCommand(&chord, "Add text to note");
    EventText* text = existing;
    if (!text) {
        text = new EventText(styles, TextParams::TextParamsForStyle(styles, styles->GetStyleRefAt(14)));
        chord.AddAddition(text);
        text->SetPos(CPoint(0, -1500));
        text->StoreXPos();
        chord.GetVoice()->SetUpdateFlags(12);
        piece.SetUpdateFlags(Piece::kAllFormatting);
    }
    return TypeText(doc, piece, step, *text, !existing, typed, settled);
}

// The same for a new text in a staff's bar, a step over the staff bar's record.
bool TypeTextInBar(Doc& doc, Piece& piece, int staff, int bar, const char* typed)
{
    TextStyleManager* styles = StylesOf(doc, piece);
    StaffBar* staffBar = staff < piece.NumStaves() ? piece.GetStaff(staff)->GetStaffBar(bar) : nullptr;
    if (!styles || !staffBar)
        return false;
    CommandHolder step;
    step.BeginStaffBarCommand(staffBar, "Add text to bar");
    auto* text = new BarText(staffBar, styles, TextParams::TextParamsForStyle(styles, styles->GetStyleRefAt(14)));
    text->SetPos(CPoint(300, 1200));
    staffBar->AddAddition(text);
    text->StoreXPos();
    piece.GetStaff(staff)->SetUpdateFlags(64);
    piece.SetUpdateFlags(Piece::kAllFormatting);
    return TypeText(doc, piece, step, *text, true, typed, true);
}

// The first text at the chord.
EventText* TextAt(SONote& chord)
{
    for (EventAddition* a : chord._additions)
        if (auto* text = dynamic_cast<EventText*>(a))
            return text;
    return nullptr;
}

}  // namespace

// Texts typed in place at a note: the step over the note's data begun at the press and recorded
// when the typing ends tells the window its bars, and the edit, its undo and its redo lay the score
// out as a format from scratch does.
TEST(ReformatAfterEdit, TextsTypedAtANoteTellTheirBarsAndLayTheScoreOutAsAFormatFromScratchDoes)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    int shownFirst = kBar, shownLast = kBar;
    const std::vector<ToolStepCase> cases = {
        {"a text typed at a chord, recorded by a click elsewhere",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             return chord && TypeTextAtChord(d, p, *chord, nullptr, "dolce");
         }},
        // The text made above, clicked into the editor again (its mover begins the step at the
        // press, and nothing is laid out until the typing ends).
        {"the chord's text typed on, recorded by Escape",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar);
             EventText* text = chord ? TextAt(*chord) : nullptr;
             return text && TypeTextAtChord(d, p, *chord, text, " e cantabile, sempre legato");
         }},
        // A step over a staff bar's record: its undo and redo put the bar's texts back and lay
        // out the systems of the bar and its neighbours (before, they left the staff's room as the
        // text had made it).
        {"a text typed in a staff's bar, recorded by a click elsewhere",
         [](Doc& d, Piece& p) { return TypeTextInBar(d, p, 0, kBar, "tutti"); }},
        {"a text typed at a chord while another change waits, the whole piece laid out",
         [](Doc& d, Piece& p) {
             SONote* chord = FirstChordOf(p, kBar + 1);
             return chord && TypeTextAtChord(d, p, *chord, nullptr, "espr.", false);
         }},
    };
    RunToolSteps(*doc, snapshots, cases, kBar, shownFirst, shownLast);
    // A step over a voice held from an earlier event does not go on: its bars come from comparing
    // the voice with the one it kept, which misses a change laid out in between and taken back.
    Piece& piece = *doc->GetActivePiece();
    SONote* chord = FirstChordOf(piece, kBar);
    ASSERT_TRUE(chord);
    CommandHolder held;
    held.BeginVoiceWrap(chord->GetVoice(), "Edit lyrics");
    EXPECT_FALSE(held.GoesOnInThisEvent());
    held.Discard();
}

namespace {

// The lyrics editor as the lyrics tool runs it, each of its events answered by the window. The
// press opens the syllable of `event` in `line`: a step over the voice is begun and held, the
// event given lines up to that one, nothing laid out. Each key changes the syllable (`keys`) and
// is laid out by the bars the syllable's links reach before and after it, where the piece stood
// laid out with nothing waiting as the key came (`tells`, for each key and then for the end), also
// where a line of syllables came or went; else the whole piece. The editing ends by a space on to `next` (the syllable stored, the step recorded,
// the next syllable opened) or, without one, by a click elsewhere.
bool TypeAtSyllable(Doc& doc, Piece& piece, Event& event, int line, const std::vector<std::function<void()>>& keys,
                    Event* next, const std::vector<bool>& tells)
{
    Voice& voice = *event.GetVoice();
    auto step = std::make_unique<CommandHolder>();
    step->BeginVoiceWrap(&voice, "Edit lyrics");
    if (!event._pLyrics)
        event.SetLyrics(new EventLyrics());
    while (event._pLyrics->GetCount() <= line)
        event._pLyrics->AppendLine();
    voice.RaiseLyricLineCount(line + 1);
    std::unique_ptr<CommandHolder> nextStep;
    for (size_t k = 0; k <= keys.size(); ++k) {
        SCOPED_TRACE(k < keys.size() ? "key " + std::to_string(k + 1) : std::string("the end"));
        const bool settled = StandsLaidOutAndSettled(doc, piece);
        int first = event._ibar, last = event._ibar;
        WidenOverSyllableLinks(event, line, first, last);
        if (k < keys.size()) {
            keys[k]();
            event.CalcLyricsExtent();
        } else {
            // The syllable stored for good, its step recorded, and the next one opened.
            event.MeasureLyrics();
            event.CalcLyricsExtent();
            event.Layout();
            event.TrimLyrics();
            LinkVoiceLyrics(voice);
            step->Finish();
            if (next) {
                nextStep = std::make_unique<CommandHolder>();
                nextStep->BeginVoiceWrap(&voice, "Edit lyrics");
                if (!next->_pLyrics)
                    next->SetLyrics(new EventLyrics());
                while (next->_pLyrics->GetCount() <= line)
                    next->_pLyrics->AppendLine();
                voice.RaiseLyricLineCount(line + 1);
            }
        }
        voice.SetUpdateFlags(12);
        const bool told = settled;
        EXPECT_EQ(told, k < tells.size() && tells[k]);
        WidenOverSyllableLinks(event, line, first, last);
        if (next && k == keys.size()) {
            first = std::min<int>(first, next->_ibar);
            last = std::max<int>(last, next->_ibar);
            WidenOverSyllableLinks(*next, line, first, last);
        }
        piece._keepLineBreaks = false;
        piece.SetUpdateFlags(Piece::kAllFormatting);
        if (told)
            piece.NoteEditedBars(first, last);
        doc.ReformatActivePiece();
    }
    // The next syllable left as it was: its step leaves nothing.
    if (nextStep)
        nextStep->Discard();
    return true;
}

// The first event of bars first .. last of a voice with lyrics whose syllable in line 0 `wanted`
// picks, with the event after it.
Event* SyllableIn(Piece& piece, int first, int last, const std::function<bool(const Event&, const Syllable&)>& wanted)
{
    return EventIn(piece, first, last, [&](const Event& e) {
        const Syllable* s = e._pLyrics && LyricLineCount(e._pLyrics) > 0 ? e.GetSyllable(0) : nullptr;
        return s && e._next && wanted(e, *s);
    });
}

}  // namespace

// Syllables typed with the lyrics tool: each key, the space that goes on to the next note and the
// click that ends the editing lay out the bars the syllable's links reach, and the edit, its undo
// and its redo lay the score out as a format from scratch does.
TEST(ReformatAfterEdit, SyllablesTypedWithTheLyricsToolTellTheirBarsAndLayTheScoreOutAsAFormatFromScratchDoes)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    int shownFirst = kBar, shownLast = kBar;
    // The syllables are found near bar 500; the pages of their bars are the ones compared.
    const auto show = [&](const Event& e, const Event* to = nullptr) {
        shownFirst = e._ibar;
        shownLast = to ? to->_ibar : e._ibar;
    };

    // The undo and the redo of a syllable typed into a line the voice holds put back only the bars
    // the step changed and lay out only those, widened over the syllables' links; where the voice's
    // lines of syllables change, or the exchange of the bars refuses, the whole piece is laid out.
    const std::vector<ToolStepCase> cases = {
        {"letters typed at the end of a word's syllable, the editing ended by a click elsewhere",
         [&](Doc& d, Piece& p) {
             Event* e = SyllableIn(p, kBar - 200, kBar + 200,
                                   [](const Event&, const Syllable& s) { return s.HasText() && s._link == 0; });
             if (!e)
                 return false;
             show(*e);
             const std::string text = e->GetSyllable(0)->ToText();
             return TypeAtSyllable(d, p, *e, 0, {[=] { e->SetLyricText(text + "n", 0); },
                                                 [=] { e->SetLyricText(text + "nes", 0); }},
                                   nullptr, {true, true, true});
         },
         true, true},
        // The syllable emptied leaves an empty line, which the voice counts, and the end of the
        // editing takes it away: each is laid out by the syllable's bars.
        {"a syllable deleted letter by letter, the editing ended by a click elsewhere",
         [&](Doc& d, Piece& p) {
             Event* e = SyllableIn(p, kBar - 200, kBar + 200, [](const Event&, const Syllable& s) {
                 return s.HasText() && s._link == 0 && s.ToText().size() > 1;
             });
             if (!e)
                 return false;
             show(*e);
             const std::string text = e->GetSyllable(0)->ToText();
             return TypeAtSyllable(d, p, *e, 0, {[=] { e->SetLyricText(text.substr(0, 1), 0); },
                                                 [=] {
                                                     e->_pLyrics->ClearPrefix(0);
                                                     e->GetSyllable(0)->Clear(LyricSyllable::kNoLink);
                                                 }},
                                   nullptr, {true, true, true});
         },
         true, true},
        {"a syllable typed and a space to the next note",
         [&](Doc& d, Piece& p) {
             Event* e = SyllableIn(p, kBar - 200, kBar + 200, [](const Event& ev, const Syllable& s) {
                 return s.HasText() && s._link == 0 && ev._next->GetSyllable(0) && ev._next->GetSyllable(0)->HasText();
             });
             if (!e)
                 return false;
             show(*e, e->_next);
             const std::string text = e->GetSyllable(0)->ToText();
             return TypeAtSyllable(d, p, *e, 0, {[=] { e->SetLyricText(text + "s", 0); }}, e->_next, {true, true});
         },
         true, true},
        // The link sign of a syllable whose extender runs over the notes after it taken away: the
        // notes it ran under no longer carry it.
        {"a melisma's extender taken off its syllable",
         [&](Doc& d, Piece& p) {
             Event* e = SyllableIn(p, 0, p.NumBars() - 1, [](const Event& ev, const Syllable& s) {
                 const Syllable* on = ev._next->GetSyllable(0);
                 return s.HasText() && s._link == LyricSyllable::kExtender && on && on->_continuesLink;
             });
             if (!e)
                 return false;
             const Event* end = e->_next;
             while (end->_next && end->_next->GetSyllable(0) && end->_next->GetSyllable(0)->_continuesLink)
                 end = end->_next;
             show(*e, end->_next ? end->_next : end);
             std::string text = e->GetSyllable(0)->ToText();
             if (!text.empty())
                 text.pop_back();
             return TypeAtSyllable(d, p, *e, 0, {[=] { e->SetLyricText(text, 0); }}, nullptr, {true, true});
         },
         true, true},
        // An extender over notes into the next system and beyond the bar after its syllable's
        // taken off: the next system no longer carries it, and is laid out with the first.
        {"an extender across a system's end taken off its syllable",
         [&](Doc& d, Piece& p) {
             const PieceLayout& layout = p.GetLayout();
             Event* e = SyllableIn(p, 0, p.NumBars() - 1, [&](const Event& ev, const Syllable& s) {
                 if (!s.HasText() || s._link != LyricSyllable::kExtender)
                     return false;
                 const Event* end = ev._next;
                 while (end && end->GetSyllable(0) && end->GetSyllable(0)->_continuesLink)
                     end = end->_next;
                 return end && end->_ibar >= ev._ibar + 2
                        && layout.FindSystemOfBar(end->_ibar) > layout.FindSystemOfBar(ev._ibar);
             });
             if (!e)
                 return false;
             const Event* end = e->_next;
             while (end->_next && end->GetSyllable(0) && end->GetSyllable(0)->_continuesLink)
                 end = end->_next;
             show(*e, end);
             std::string text = e->GetSyllable(0)->ToText();
             if (!text.empty())
                 text.pop_back();
             return TypeAtSyllable(d, p, *e, 0, {[=] { e->SetLyricText(text, 0); }}, nullptr, {true, true});
         },
         true, true},
        // A syllable in a line the voice had not: the staff takes more room only in the system
        // that holds it, and each event of the editing lays out the syllable's bars (a word's
        // last syllable, whose bars hold no slur cut at a system's end).
        {"a syllable typed in a new line",
         [&](Doc& d, Piece& p) {
             Event* e = SyllableIn(p, kBar - 200, kBar + 200,
                                   [](const Event&, const Syllable& s) { return s.HasText() && s._link == 0; });
             if (!e)
                 return false;
             show(*e);
             const int line = e->GetVoice()->_lyricLineCount;
             return TypeAtSyllable(d, p, *e, line, {[=] { e->SetLyricText("Freu", line); }}, nullptr, {true, true});
         },
         true, true},
        // The same syllable, the only one of its line, deleted letter by letter: the voice's count
        // of lines falls when the editing ends, and the staff gives that system's room back.
        {"the only syllable of a line emptied",
         [&](Doc& d, Piece& p) {
             Event* e = EventIn(p, kBar - 200, kBar + 200, [](const Event& ev) {
                 const int line = ev.GetVoice() ? ev.GetVoice()->_lyricLineCount - 1 : -1;
                 const Syllable* s = line >= 1 ? ev.GetSyllable(line) : nullptr;
                 return s && s->ToText() == "Freu";
             });
             if (!e)
                 return false;
             const int line = e->GetVoice()->_lyricLineCount - 1;
             show(*e);
             return TypeAtSyllable(d, p, *e, line, {[=] { e->SetLyricText("F", line); },
                                                    [=] {
                                                        e->_pLyrics->ClearPrefix(line);
                                                        e->GetSyllable(line)->Clear(LyricSyllable::kNoLink);
                                                    }},
                                   nullptr, {true, true, true});
         },
         true, true},
    };
    RunToolSteps(*doc, snapshots, cases, kBar, shownFirst, shownLast);
}

namespace {

// What the volta tools do: the edit in one step over the piece's voltas (`data`: over the piece's
// data, as the volta's menu records a new text or hook), and the window's layout of the bars the
// tool tells, the lines free to move.
bool PieceStep(Doc& doc, Piece& piece, int first, int last, const std::function<void()>& edit, bool data = false)
{
    {
        CommandHolder step;
        if (data)
            step.BeginPieceDataCommand(&piece, "tool step", true);
        else
            step.BeginVoltaChange(&piece, "tool step");
        edit();
    }
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(first, last);
    doc.ReformatActivePiece();
    return true;
}

// The bar-line tool's quick menu: bar line `barline` given `type` in a step holding the line's
// types, told as the tool tells it, the bar before the line and the bar after it.
bool SetBarlineAsTheToolDoes(Doc& doc, Piece& piece, int barline, int type)
{
    if (barline < 1 || barline >= piece.NumBars() || piece.GetBarlineType(barline) == type)
        return false;
    {
        CommandHolder step;
        step.BeginBarlineTypeChange(&piece, barline, "Set barlinetype");
        piece.SetBarlineType(barline, type);
    }
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(barline - 1, barline);
    doc.ReformatActivePiece();
    return true;
}

// The bar-line tool's quick menu at the final bar line: its step holds the end bar's types, told
// as the tool tells it, the last bar.
bool SetFinalBarlineAsTheToolDoes(Doc& doc, Piece& piece, int type)
{
    const int barline = piece.NumBars();
    if (barline < 1 || piece.GetBarlineType(barline) == type)
        return false;
    {
        CommandHolder step;
        step.BeginBarlineTypeChange(&piece, barline, "Set barlinetype");
        piece.SetBarlineType(barline, type);
    }
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(barline - 1, barline - 1);
    doc.ReformatActivePiece();
    return true;
}

// The bar-line dialog's OK without a new key or meter: bar line `barline` given `type` and its
// bar's meter, key, clef and brace shown as `displays` says, in a step holding only those, told
// as the tool tells it, the bar before the line and the bar after it.
bool SetBarlineSettingsAsTheDialogDoes(Doc& doc, Piece& piece, int barline, int type, const unsigned char (&displays)[4])
{
    if (barline < 1 || barline >= piece.NumBars())
        return false;
    {
        CommandHolder step;
        step.BeginBarlineTypeChange(&piece, barline, "Change barline-settings");
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(barline));
        piece.SetBarlineType(barline, type);
        bar->_meterDisplay = displays[0];
        bar->_keyDisplay = displays[1];
        bar->_clefDisplay = displays[2];
        bar->_braceDisplay = displays[3];
    }
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(barline - 1, barline);
    doc.ReformatActivePiece();
    return true;
}

// The meter setter's new meter from bar `bar` on, the notes kept in their bars: a step over the
// meters it reaches, told as the tool tells it, from the bar to the next bar with a meter change of its own
// (which may lose it); the layout finds the later bars whose numbers moved.
bool ChangeMeterAsTheToolDoes(Doc& doc, Piece& piece, int bar, const Meter& meter, int& shownFirst, int& shownLast)
{
    if (bar < 1 || bar >= piece.NumBars() || piece.GetMeter(bar) == meter)
        return false;
    int reachEnd = bar + 1;
    while (reachEnd < piece.NumBars() && !piece.GetBarList().GetBar(static_cast<unsigned>(reachEnd))->_meterChange)
        ++reachEnd;
    int first = 0, last = -1;
    const bool settled = StandsLaidOutAndSettled(doc, piece);
    {
        CommandHolder step;
        step.BeginMeterChange(&piece, bar, bar, "Change meter");
        const MeterReach reach(piece, bar, reachEnd);
        piece.ChangeMeter(bar, meter, false);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        EXPECT_TRUE(reach.FindChangedBars(piece, first, last, settled));
    }
    // The page of the bar is drawn and compared; the layout of every system is compared anyway.
    shownFirst = shownLast = bar;
    piece._keepLineBreaks = false;
    piece.NoteEditedBars(first, last);
    doc.ReformatActivePiece();
    return true;
}

// The meter setter's new meter from bar `bar` on, the notes redistributed: a step holding the bars
// from the bar on, told as the tool tells it, from the first bar the step's records hold (or the
// bar the notes move from) to the piece's end.
bool ResortMeterAsTheToolDoes(Doc& doc, Piece& piece, int bar, const Meter& meter, int& shownFirst, int& shownLast)
{
    if (bar < 1 || bar >= piece.NumBars() || piece.GetMeter(bar).GetBarLength() == meter.GetBarLength())
        return false;
    // The pages compared reach the last bar both sides of the step have.
    const int lastBefore = piece.NumBars() - 1;
    int from = -1;
    {
        CommandHolder step;
        auto command = std::make_unique<MeterResortCommand>(&piece, bar, meter, "Change meter");
        const MeterResortCommand* resort = command.get();
        step.Begin(std::move(command));
        piece.ChangeMeter(bar, meter, true, &from);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        if (resort->KeptFirst() >= 0 && from >= 0)
            from = std::min(from, resort->KeptFirst());
    }
    if (from < 0)
        return false;
    shownFirst = from;
    shownLast = lastBefore;
    piece._keepLineBreaks = false;
    piece.NoteEditedBars(from, piece.NumBars() - 1);
    doc.ReformatActivePiece();
    return true;
}

// The bar-line dialog's OK with a new key (and with `meter` a new meter) at bar line `barline`: a
// double bar line before it, in one action of a step over the line's types, one over the keys and
// one over the meters, told as the tool tells it, from the bar
// before the line to the next bar with a change of its own (a new key alone spelling heads anew).
bool SetKeyAndMeterAsTheDialogDoes(Doc& doc, Piece& piece, int barline, int key, const Meter* meter)
{
    if (barline < 1 || barline >= piece.NumBars())
        return false;
    const auto next = [&](bool ofMeter) {
        int b = barline + 1;
        for (; b < piece.NumBars(); ++b) {
            const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
            if (ofMeter ? bar._meterChange : bar._keyChange)
                break;
        }
        return std::min(b, piece.NumBars() - 1);
    };
    const int last = std::max(next(false), meter ? next(true) : 0);
    {
        ScopedUndoAction action("Change barline-settings");
        CommandHolder step, keyStep, meterStep;
        step.BeginBarlineTypeChange(&piece, barline, "Change barline-settings");
        keyStep.BeginKeyChange(&piece, barline, "Change barline-settings");
        if (meter)
            meterStep.BeginMeterChange(&piece, barline, barline, "Change barline-settings");
        piece.SetBarlineType(barline, 1);
        piece.ChangeKey(Key(key), 0, barline);
        if (meter)
            piece.ChangeMeter(barline, *meter);
        piece.SetUpdateFlags(Piece::kAllFormatting);
    }
    piece._keepLineBreaks = false;
    piece.NoteEditedBars(barline - 1, last, meter == nullptr);
    doc.ReformatActivePiece();
    return true;
}

// The bars from the piece's first volta to its last: where a staff shows its voltas or hides
// them, its room changes over each of them.
bool BarsOfAllVoltas(const Piece& piece, int& first, int& last)
{
    first = piece.NumBars();
    last = -1;
    for (const auto& volta : piece._voltas) {
        first = std::min<int>(first, volta->_fromBar);
        last = std::max<int>(last, volta->_toBar);
    }
    return first <= last;
}

// The volta tool's click on a staff that hides the voltas, or the remover's on one that shows
// them: the step over the piece's voltas and which staves show them, the bars of every volta told.
bool ShowStaffVoltasAsTheToolDoes(Doc& doc, Piece& piece, int staff, bool show, int& shownFirst, int& shownLast)
{
    int first = 0, last = -1;
    if (staff <= 0 || staff >= piece.NumStaves() || piece.GetStaff(staff)->_volta == show
        || !BarsOfAllVoltas(piece, first, last))
        return false;
    shownFirst = first;
    shownLast = last;
    return PieceStep(doc, piece, first, last, [&] {
        piece.GetStaff(staff)->_volta = show;
        piece.UpdateAfterLineBreak();
    });
}

// A voice with bar `bar` empty (and with `two` the bar after it too), from bar `from` on.
Voice* VoiceWithEmptyBars(Piece& piece, int from, bool two, int& bar)
{
    for (bar = from; bar + 1 < piece.NumBars(); ++bar)
        for (int v = 0; v < piece.NumVoices(); ++v) {
            Voice* voice = piece.GetVoice(v);
            const auto empty = [&](int b) { return b < voice->GetBarCount() && voice->GetBarRecord(b)._count == 0; };
            if (empty(bar) && (!two || empty(bar + 1)))
                return voice;
        }
    return nullptr;
}

// The repeat setter's click into an empty bar: the one-bar sign in a step keeping that bar, or
// the two-bar sign with the line break kept from between its bars, the bars told.
bool SetRepeatAsTheToolDoes(Doc& doc, Piece& piece, bool two, int& shownFirst, int& shownLast)
{
    int bar = 0;
    Voice* voice = VoiceWithEmptyBars(piece, 480, two, bar);
    if (!voice)
        return false;
    shownFirst = bar;
    shownLast = two ? bar + 1 : bar;
    {
        ScopedUndoAction action("Insert repeat");
        CommandHolder barStep;
        if (two)
            barStep.BeginMasterBarCommand(voice->GetMasterBar(bar + 1), "Insert repeat");
        CommandHolder step;
        if (two) {
            step.BeginVoiceWrap(voice, "Insert repeat");
            voice->InsertTwoBarRepeat(bar);
        } else {
            step.BeginVoiceWrap(voice, "Insert repeat", bar, bar);
            voice->InsertBarRepeat(bar, BarRepeat::BAR);
        }
    }
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(shownFirst, shownLast);
    doc.ReformatActivePiece();
    return true;
}

// The multibar-rest setter's click into an empty bar: the rest counting for two bars and its bar's
// count in one step, told as the tool tells it: the rest's bar alone (every later number moves on
// by one, which the layout finds itself).
bool SetMultibarRestAsTheToolDoes(Doc& doc, Piece& piece, int& shownFirst, int& shownLast)
{
    int bar = 0;
    Voice* voice = VoiceWithEmptyBars(piece, 480, false, bar);
    MasterBar* master = voice ? voice->GetMasterBar(bar) : nullptr;
    if (!master)
        return false;
    shownFirst = shownLast = bar;
    {
        ScopedUndoAction action("Add rest");
        CommandHolder barStep;
        barStep.BeginBarCountChange(master, "Add rest");
        CommandHolder step;
        step.BeginVoiceWrap(voice, "Add rest");
        voice->InsertMultibarRest(bar, 2, false);
        master->_barCount = 2;
    }
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.NoteEditedBars(bar, bar);
    doc.ReformatActivePiece();
    return true;
}

// The first bar of the system after the one that holds `bar`.
int FirstBarOfTheNextSystem(Piece& piece, int bar)
{
    const PieceLayout& layout = piece.GetLayout();
    const int system = layout.FindSystemOfBar(bar);
    if (system < 0 || system + 1 >= layout.NumSystems())
        return -1;
    return layout.GetSystem(system + 1)->GetFirstBar();
}

}  // namespace

// The bar-line tool's types set at one bar line and the volta tool's voltas set, extended, given
// a text and a hook and removed, each told by the bars it reaches, then undone and redone as the
// window runs them: after every step the score stands as a format from scratch lays it out.
TEST(ReformatAfterEdit, BarlineAndVoltaToolStepsLayOutTheirBarsAsAFormatFromScratchDoes)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    CountingSnapshots& snapshots = corpus.snapshots;
    constexpr int kBar = 499;
    int shownFirst = kBar, shownLast = kBar;
    // A bar line where a system begins: the sign of its end stands in the system before.
    const auto atASystemStart = [&](int type) {
        return [&, type](Doc& d, Piece& p) {
            const int barline = FirstBarOfTheNextSystem(p, kBar);
            if (barline < 1 || !SetBarlineAsTheToolDoes(d, p, barline, type))
                return false;
            shownFirst = barline - 1;
            shownLast = barline;
            return true;
        };
    };
    // The volta over bar 500, as the extender drags its end: the bars it left and took told.
    const auto extendTo = [&](const std::function<int(Piece&)>& end) {
        return [&, end](Doc& d, Piece& p) {
            const int i = p.FindVoltaAtBar(kBar);
            const int to = end(p);
            if (i < 0 || to < kBar)
                return false;
            const int first = std::min<int>(p.GetVolta(i)._fromBar, kBar);
            const int last = std::max<int>(p.GetVolta(i)._toBar, to);
            shownFirst = first;
            shownLast = last;
            return PieceStep(d, p, first, last, [&] { EXPECT_TRUE(p.ExtendVolta(kBar, to)); });
        };
    };
    const auto voltaData = [&](const std::function<void(Piece&, Volta&)>& change) {
        return [&, change](Doc& d, Piece& p) {
            const int i = p.FindVoltaAtBar(kBar);
            if (i < 0)
                return false;
            Volta& volta = *p._voltas[static_cast<size_t>(i)];
            shownFirst = volta._fromBar;
            shownLast = volta._toBar;
            return PieceStep(d, p, volta._fromBar, volta._toBar, [&] { change(p, volta); }, true);
        };
    };
    // A bar line's step puts back its types and lays out the bars beside it, a volta's step the
    // piece's voltas and the bars of those that differ; a step over the piece's data (a volta's
    // text or hook) is put back by its undo and redo with the whole piece laid out.
    const std::vector<ToolStepCase> cases = {
        {"a double bar line", [](Doc& d, Piece& p) { return SetBarlineAsTheToolDoes(d, p, kBar, 1); }, true,
         true},
        {"a final bar line", [](Doc& d, Piece& p) { return SetBarlineAsTheToolDoes(d, p, kBar, 3); }, true, true},
        {"a repeat start", [](Doc& d, Piece& p) { return SetBarlineAsTheToolDoes(d, p, kBar, 5); }, true, true},
        {"a repeat end", [](Doc& d, Piece& p) { return SetBarlineAsTheToolDoes(d, p, kBar, 6); }, true, true},
        {"a repeat both ways", [](Doc& d, Piece& p) { return SetBarlineAsTheToolDoes(d, p, kBar, 7); }, true,
         true},
        {"the single bar line again", [](Doc& d, Piece& p) { return SetBarlineAsTheToolDoes(d, p, kBar, 0); },
         true, true},
        {"a repeat both ways where a system begins", atASystemStart(7), true, true},
        {"a repeat end where a system begins", atASystemStart(6), true, true},
        // The bar-line dialog's type with the bar's signs shown (meter, key, clef, brace: 2 shown,
        // 0 as the piece has them), and all as the piece has them again.
        {"the bar-line dialog: a double line with the meter and key shown",
         [](Doc& d, Piece& p) { return SetBarlineSettingsAsTheDialogDoes(d, p, kBar, 1, {2, 2, 0, 0}); }, true, true},
        {"the bar-line dialog: the clef and brace shown too",
         [](Doc& d, Piece& p) { return SetBarlineSettingsAsTheDialogDoes(d, p, kBar, 1, {2, 2, 2, 2}); }, true, true},
        {"the bar-line dialog: all as before",
         [](Doc& d, Piece& p) { return SetBarlineSettingsAsTheDialogDoes(d, p, kBar, 0, {0, 0, 0, 0}); }, true, true},
        // The final bar line's types are the end bar's: the last bar is laid out again.
        {"a final repeat end",
         [&](Doc& d, Piece& p) {
             shownFirst = shownLast = p.NumBars() - 1;
             return SetFinalBarlineAsTheToolDoes(d, p, 6);
         },
         true, true},
        {"the final bar line again",
         [&](Doc& d, Piece& p) {
             shownFirst = shownLast = p.NumBars() - 1;
             return SetFinalBarlineAsTheToolDoes(d, p, 3);
         },
         true, true},
        // With a new key (and meter) each of the dialog's steps holds only what it changes: its
        // Undo and Redo lay out only their bars.
        {"the bar-line dialog: a new key",
         [](Doc& d, Piece& p) {
             const int key = p.GetBarList().GetBar(kBar)->_key.Value();
             return SetKeyAndMeterAsTheDialogDoes(d, p, kBar, key == -3 ? -2 : -3, nullptr);
         },
         true, true},
        {"the bar-line dialog: a new key and 2/4",
         [](Doc& d, Piece& p) {
             const Meter twoFour(1, 2, 4);
             const int key = p.GetBarList().GetBar(kBar)->_key.Value();
             return SetKeyAndMeterAsTheDialogDoes(d, p, kBar, key == 4 ? 5 : 4, &twoFour);
         },
         true, true},
        // The meter setter taking the dialog's 2/4 back: the meter of bar 499 again reaches the
        // bars up to the next change of meter, their fill and beams. The step holds only their
        // meters and rests: its Undo and Redo lay out only those bars.
        {"the meter of bar 499 again",
         [&](Doc& d, Piece& p) {
             return ChangeMeterAsTheToolDoes(d, p, kBar, p.GetMeter(kBar - 1), shownFirst, shownLast);
         },
         true, true},
        // A meter of the same length and beam groups (the staves beam as the score's beams are
        // written) shows its sign at its bar and leaves the later bars up to the next change as
        // they were: only that bar is told, and the systems after it keep their layout.
        {"a meter of the same length at bar 500",
         [&](Doc& d, Piece& p) {
             const Meter now = p.GetMeter(kBar);
             const Meter same = now == Meter(1, 6, 8)   ? Meter(1, 3, 4)
                                : now == Meter(1, 3, 4) ? Meter(1, 6, 8)
                                : now == Meter(1, 4, 4) ? Meter(2, 4, 4)
                                                        : Meter(1, 4, 4);
             return ChangeMeterAsTheToolDoes(d, p, kBar, same, shownFirst, shownLast);
         },
         true, true},
        // A new meter four bars before the end, the notes redistributed (before the multibar rest,
        // which no redistribution takes): the step holds the bars from there on as they stood
        // before the change and after it, and its Undo and its Redo put them back into the voices
        // that stand and lay out only those bars.
        {"a meter of another length four bars before the end, the notes redistributed",
         [&](Doc& d, Piece& p) {
             const int bar = p.NumBars() - 4;
             const Meter other =
                 p.GetMeter(bar).GetBarLength() == Meter(1, 3, 4).GetBarLength() ? Meter(1, 4, 4) : Meter(1, 3, 4);
             return ResortMeterAsTheToolDoes(d, p, bar, other, shownFirst, shownLast);
         },
         true, true, ToolStepCase::kNoRecords, true},
        // A one-bar repeat sign changes its bar: the step keeps its record. The two-bar sign's
        // step holds the second bar's record too (no break between the two), and the voice whose
        // changed bars its undo and redo find by comparing.
        {"a one-bar repeat sign in an empty bar",
         [&](Doc& d, Piece& p) { return SetRepeatAsTheToolDoes(d, p, false, shownFirst, shownLast); }, true, true,
         ToolStepCase::kFromRecords},
        {"a two-bar repeat sign in two empty bars",
         [&](Doc& d, Piece& p) { return SetRepeatAsTheToolDoes(d, p, true, shownFirst, shownLast); }, true, true},
        // A multibar rest numbers every later bar anew: only its bar is told, and the systems
        // whose numbers then take other room are laid out again with it.
        {"a multibar rest in an empty bar",
         [&](Doc& d, Piece& p) { return SetMultibarRestAsTheToolDoes(d, p, shownFirst, shownLast); }, true, true},
        {"a volta over bar 500",
         [](Doc& d, Piece& p) {
             if (p.FindVoltaAtBar(kBar) >= 0)
                 return false;
             return PieceStep(d, p, kBar, kBar, [&] { EXPECT_TRUE(p.AddVolta(kBar, kBar, "1.")); });
         },
         true, true},
        {"its end dragged three bars on", extendTo([](Piece&) { return kBar + 3; }), true, true},
        {"its end dragged into the next system",
         extendTo([](Piece& p) { return FirstBarOfTheNextSystem(p, kBar + 3); }), true, true},
        {"its end dragged back to bar 501", extendTo([](Piece&) { return kBar + 1; }), true, true},
        // A staff that shows the voltas takes room over each of them: every volta's bars.
        {"the second staff shows the voltas",
         [&](Doc& d, Piece& p) { return ShowStaffVoltasAsTheToolDoes(d, p, 1, true, shownFirst, shownLast); }, true,
         true},
        {"the second staff hides them again",
         [&](Doc& d, Piece& p) { return ShowStaffVoltasAsTheToolDoes(d, p, 1, false, shownFirst, shownLast); }, true,
         true},
        {"its text", voltaData([](Piece& p, Volta& v) {
             v._text = "1.-3.";
             p._midiTracksValid = false;
         }),
         false, false},
        {"its hook left open", voltaData([](Piece&, Volta& v) { v._openEnd = true; }), false, false},
        {"the volta removed",
         [&](Doc& d, Piece& p) {
             const int i = p.FindVoltaAtBar(kBar);
             if (i < 0)
                 return false;
             const int first = p.GetVolta(i)._fromBar, last = p.GetVolta(i)._toBar;
             shownFirst = first;
             shownLast = last;
             return PieceStep(d, p, first, last, [&] { EXPECT_TRUE(p.DeleteVoltaAtBar(kBar)); });
         },
         true, true},
    };
    RunToolSteps(*doc, snapshots, cases, kBar, shownFirst, shownLast);
}

// A whole layout leaves no voice waiting: the Undo and the Redo of a clef put at a bar's start
// read the piece back and lay it out whole, and there the beams placed over the justified bars
// turn stems their chords were laid out with. The next tool's edit then finds the piece laid out
// and settled, tells its bars, and the score stands as a format from scratch lays it out.
TEST(ReformatAfterEdit, AfterAWholeLayoutTheNextEditIsToldItsBarsAsAFormatFromScratchLaysThemOut)
{
    const std::filesystem::path score = CorpusScore();
    if (score.empty())
        GTEST_SKIP() << "no corpus";
    FormattedCorpusScore corpus;
    ASSERT_TRUE(corpus.Open(score)) << corpus.why;
    std::unique_ptr<Doc>& doc = corpus.doc;
    constexpr int kBar = 499;
    int time = 0, bar = kBar;
    const int staff = StaffForAClef(*doc->GetActivePiece(), bar, true, time);
    ASSERT_GE(staff, 0);
    // The clef tool's click at a bar's start: a step over the piece, laid out whole.
    {
        Piece& piece = *doc->GetActivePiece();
        {
            CommandHolder step;
            step.BeginPieceWrap(&piece, "Add clefchange");
            piece.SetClefChange(staff, Clef(2), BarTime{bar, 0});
        }
        piece._keepLineBreaks = false;
        piece.SetUpdateFlags(Piece::kAllFormatting);
        doc->ReformatActivePiece();
    }
    for (const char* step : {"its undo", "its redo"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "its undo")
            TheUndoManager().Undo();
        else
            TheUndoManager().Redo();
        LayOutAfterStep(*doc);
        Piece& piece = *doc->GetActivePiece();
        for (int v = 0; v < piece.NumVoices(); ++v)
            EXPECT_FALSE(piece.GetVoice(v)->TestUpdateFlags(4 | 8)) << "voice " << v << " left waiting";
        EXPECT_TRUE(StandsLaidOutAndSettled(*doc, piece));
    }
    // The rest tool's click in a bar its voice keeps apart: its step tells that bar.
    Piece& piece = *doc->GetActivePiece();
    ASSERT_TRUE(StandsLaidOutAndSettled(*doc, piece));
    int restBar = kBar;
    SONote* chord = ChordOfABarKeptApart(piece, kBar + 20, restBar);
    ASSERT_TRUE(chord);
    AddRestAsTheToolDoes(*doc, piece, *chord, restBar);
    const std::string layout = LayoutText(piece);
    const int page = PageOfBar(piece, restBar);
    ASSERT_GE(page, 0);
    const std::string pages = PagesText(*doc, page);
    FormatFromScratch(*doc, piece);
    EXPECT_EQ(FirstDifference(layout, LayoutText(piece)), "");
    EXPECT_EQ(FirstDifference(pages, PagesText(*doc, page)), "");
    // The rest and the clef undone: the clef's Undo reads back the voices it changed, their beams
    // among them. A beam read back between its notes (the last system's eighths of a voice there)
    // keeps that place but must find its line among the notes again: the final bar line's step,
    // told only the last bar, re-places the beams of the last system from it.
    TheUndoManager().Undo();
    LayOutAfterStep(*doc);
    TheUndoManager().Undo();
    LayOutAfterStep(*doc);
    // The Undo read the piece back: it is another object now.
    Piece& undone = *doc->GetActivePiece();
    FormatFromScratch(*doc, undone);
    ASSERT_TRUE(SetFinalBarlineAsTheToolDoes(*doc, undone, 6));
    const std::string endLayout = LayoutText(undone);
    const int lastPage = PageOfBar(undone, undone.NumBars() - 1);
    ASSERT_GE(lastPage, 0);
    const std::string endPage = PagesText(*doc, lastPage);
    FormatFromScratch(*doc, undone);
    EXPECT_EQ(FirstDifference(endLayout, LayoutText(undone)), "");
    EXPECT_EQ(FirstDifference(endPage, PagesText(*doc, lastPage)), "");
}

// A master bar's step that may change anything of the bar (the rehearsal-mark tool's, the system
// head's popup's): its edit, Undo and Redo lay the piece out whole, and after each the score stands
// as a format from scratch lays it out, drawn pages included. A small score of several systems: a
// mark takes room over its system, which moves the systems after it.
TEST(ReformatAfterEdit, AMarkPutOrTakenAwayByAStepOverItsBarIsUndoneAndRedoneAsAFormatFromScratchLaysItOut)
{
    RecordingUi recording;
    ScopedUi ui(&recording);
    ClearedHistory clearHistory;
    std::string text = "Music\nSet title \"Probe\"\nVoice\n Time{4/4}";
    for (int b = 0; b < 60; ++b)
        text += " c d e f |";
    text += "\nEnd\nEnd\n";
    constexpr int kBar = 20;
    struct BarEdit
    {
        const char* name;
        bool markBefore;   // the bar holds a mark before the step
        std::function<bool(MasterBar&)> edit;
    };
    const std::vector<BarEdit> edits = {
        {"a rehearsal mark put in the bar", false, [](MasterBar& bar) { return bar.AddRehearsalMark(); }},
        {"the bar's rehearsal mark taken away", true, [](MasterBar& bar) { return bar.RemoveRehearsalMark(); }},
    };
    for (const BarEdit& e : edits) {
        SCOPED_TRACE(e.name);
        Doc doc;
        ASSERT_EQ(ReadOxelText(doc, text, true), DocParser::kReadToEnd);
        ASSERT_TRUE(doc.SetActivePiece(0) || doc.GetActivePieceIndex() == 0);
        Piece& piece = *doc.GetActivePiece();
        FormatFromScratch(doc, piece);
        ASSERT_GE(piece.GetLayout().NumSystems(), 4);
        MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(kBar));
        if (e.markBefore) {
            ASSERT_TRUE(bar.AddRehearsalMark());
            FormatFromScratch(doc, piece);
        }
        {
            CommandHolder step;
            step.BeginMasterBarCommand(&bar, "tool step");
            ASSERT_TRUE(e.edit(bar));
        }
        // The window's layout after a step that tells no bars.
        ToolUpdate(doc, piece, 2);
        for (const char* stage : {"the edit", "its undo", "its redo"}) {
            SCOPED_TRACE(stage);
            if (std::string(stage) == "its undo")
                TheUndoManager().Undo();
            else if (std::string(stage) == "its redo")
                TheUndoManager().Redo();
            LayOutAfterStep(doc);
            const std::string layout = LayoutText(piece), pages = PagesText(doc);
            FormatFromScratch(doc, piece);
            EXPECT_EQ(FirstDifference(layout, LayoutText(piece)), "");
            EXPECT_EQ(FirstDifference(pages, PagesText(doc)), "");
        }
    }
}

// Edits that change what the marks at a beamed note are placed from but leave its stem where
// the beam ended it: the beam's next fit places them again, whatever its stems keep. Flat
// beams over notes with a staccato each, their stems ending where they did before the edit.
TEST(ReformatAfterEdit, MarksAtTheStemsOfAFlatBeamFollowAnEditThatLeavesTheStemsAsAFormatFromScratch)
{
    RecordingUi recording;
    ScopedUi ui(&recording);
    ClearedHistory clearHistory;
    std::string text = "Music\nVoice\n Time{4/4}";
    for (int b = 0; b < 8; ++b)
        text += " [8a' a' a' a'] [8a' a' a' a'] |";
    text += "\nEnd\nEnd\n";
    constexpr int kBar = 3;
    struct MarkEdit
    {
        const char* name;
        std::function<bool(Voice&, SONote& first, SONote& last)> edit;
    };
    const std::vector<MarkEdit> edits = {
        {"a slur from the beam's first note to its last",
         [](Voice& voice, SONote& first, SONote& last) {
             return voice.CreateSlur(&first, &last, 0, Slur::SOLID) != nullptr;
         }},
        {"the beam's slur taken away",
         [](Voice& voice, SONote& first, SONote&) {
             for (SpannedObject* span : voice._spans)
                 if (auto* slur = dynamic_cast<Slur*>(span); slur && slur->_from == &first) {
                     voice.DeleteSpan(slur);
                     return true;
                 }
             return false;
         }},
        // The marks no longer stand where the last layout placed them (as after a step that
        // moved them and was taken back without a layout): the next one places them again.
        {"the staccatos of the beam put elsewhere",
         [](Voice&, SONote& first, SONote&) {
             for (Event* e = &first; e && e->_ibar == first._ibar; e = e->_next)
                 for (EventAddition* a : e->_additions)
                     a->PlaceAnchor(CPoint(a->GetPos1().x, a->GetPos1().y + 300));
             return true;
         }},
    };
    Doc doc;
    ASSERT_EQ(ReadOxelText(doc, text, true), DocParser::kReadToEnd);
    ASSERT_TRUE(doc.SetActivePiece(0) || doc.GetActivePieceIndex() == 0);
    Piece& piece = *doc.GetActivePiece();
    Voice& voice = *piece.GetVoice(0);
    ASSERT_FALSE(voice._beams.empty());
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        e->AddAddition(new EventSymbol(std::make_unique<MusicSymbol>(0)));   // a staccato
    FormatFromScratch(doc, piece);
    auto* first = dynamic_cast<SONote*>(voice.GetBarRecord(kBar)._first);
    ASSERT_NE(first, nullptr);
    auto* last = dynamic_cast<SONote*>(first->_next->_next->_next);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(first->GetStemEnd(), last->GetStemEnd());
    for (const MarkEdit& e : edits) {
        SCOPED_TRACE(e.name);
        const int stemEnd = first->GetStemEnd();
        ASSERT_TRUE(e.edit(voice, *first, *last));
        piece.NoteEditedBars(kBar, kBar);
        ToolUpdate(doc, piece, 2);
        EXPECT_EQ(first->GetStemEnd(), stemEnd);
        const std::string layout = LayoutText(piece), pages = PagesText(doc);
        FormatFromScratch(doc, piece);
        EXPECT_EQ(FirstDifference(layout, LayoutText(piece)), "");
        EXPECT_EQ(FirstDifference(pages, PagesText(doc)), "");
    }
}

