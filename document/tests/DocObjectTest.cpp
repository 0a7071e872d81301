// DocObjectTest.cpp: the document's file names, active piece, selection questions, new pieces
// from Oxel text, command captions, addresses, part extraction and developer dumps.
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/DocPage.h"
#include "document/Ensemble.h"
#include "document/InstrumentTable.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/tests/PieceOxelFixture.h"
#include "document/tests/RecordingSequencer.h"
#include "testing/Golden.h"
#include "testing/RecordingUi.h"
#include "voices/EventAddress.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string OneStaff(const char* name)
{
    return std::string("Music\nStaff{name=\"") + name + "\"}\nVoice\n 1c | 1d |\nEnd\nEnd\n";
}

struct CountingObserver : DocObserver
{
    std::string calls;
    void OnLayoutChanged() override { calls += "L"; }
    void OnDocChanged() override { calls += "D"; }
};

} // namespace

TEST(DocObject, NewDocumentAndItsNames)
{
    SetLanguage(0);
    RecordingUi ui;
    ScopedUi hook(&ui);
    Doc doc;
    EXPECT_EQ(doc.NumPieces(), 0);
    EXPECT_EQ(doc.GetActivePieceIndex(), -1);
    EXPECT_EQ(doc._pageCount, 1);
    EXPECT_FALSE(doc._modified);
    EXPECT_TRUE(doc.IsUnnamed());
    EXPECT_TRUE(doc.RequireSaved());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("The document has to be saved first."), std::string::npos);
    ASSERT_NE(doc.GetSymbolPiece(), nullptr);
    EXPECT_EQ(doc.GetSymbolPiece()->NumBars(), 1);
    EXPECT_EQ(doc.GetSymbolPiece()->NumStaves(), 1);

    doc.SetPath("/music/scores/Sonata.tvn");
    EXPECT_FALSE(doc.RequireSaved());
    EXPECT_EQ(doc.GetFilePath(), "/music/scores/Sonata.tvn");
    EXPECT_EQ(doc.GetFileTitle(), "Sonata");
    EXPECT_EQ(doc.GetFileName(), "Sonata.tvn");
    EXPECT_EQ(doc.GetFolder().rfind("/music/scores", 0), 0u);
    EXPECT_EQ(doc.GetSnapshotFolder(), doc.GetFolder() + "Snapshots/");

    doc.SetNameAndSource("Imported", "/in/x.mid");
    EXPECT_EQ(doc.GetFilePath(), "");
    EXPECT_EQ(doc.GetPathOrName(), "Imported");
    EXPECT_EQ(doc._sourcePath, "/in/x.mid");
    doc.SetUnnamed();
    EXPECT_TRUE(doc.IsUnnamed());
    EXPECT_TRUE(doc._name.empty());
    EXPECT_TRUE(doc._sourcePath.empty());
}

TEST(DocObject, ResetKeepsThePageSizeAndMarginsOnly)
{
    Doc doc;
    doc.SetPageFormat(20000, 28000, 900, 800, 700, 600);
    doc._pageLayout.symmetricLayout = false;
    doc._pageLayout.hOffset = 5;
    doc._pageLayout.headerDistance = 1;
    doc._pageLayout.pageNumberStart = 9;
    doc._pageLayout.headerC = "mine";
    doc._pageLayout.emptyStylePages = {1, 2};
    doc.Reset();
    EXPECT_EQ(doc._pageLayout.width, 20000);
    EXPECT_EQ(doc._pageLayout.leftMargin, 900);
    EXPECT_EQ(doc._pageLayout.bottomMargin, 600);
    EXPECT_FALSE(doc._pageLayout.symmetricLayout);
    EXPECT_EQ(doc._pageLayout.hOffset, -700);
    EXPECT_EQ(doc._pageLayout.headerDistance, 300);
    EXPECT_EQ(doc._pageLayout.pageNumberStart, 1);
    EXPECT_NE(doc._pageLayout.headerC, "mine");
    EXPECT_TRUE(doc._pageLayout.emptyStylePages.empty());
    EXPECT_FALSE(doc._busy);
    EXPECT_NE(doc.GetSymbolPiece(), nullptr);
}

TEST(DocObject, ActivePieceMovesAndFollowsRemovals)
{
    PieceFromOxel f(OneStaff("A") + OneStaff("B") + OneStaff("C"));
    Doc& doc = f.doc;
    CountingObserver seen;
    doc.RegisterObserver(&seen);
    doc.SetActivePiece(0);
    EXPECT_TRUE(doc.ActivateNextPiece());
    EXPECT_EQ(doc.GetActivePieceIndex(), 1);
    EXPECT_TRUE(doc.ActivateLastPiece());
    EXPECT_FALSE(doc.ActivateNextPiece());
    EXPECT_TRUE(doc.ActivatePreviousPiece());
    EXPECT_EQ(doc.GetActivePieceIndex(), 1);
    EXPECT_FALSE(doc.SetActivePiece(doc.GetPiece(1)));   // active already
    EXPECT_TRUE(doc.SetActivePiece(doc.GetPiece(2)));
    EXPECT_TRUE(doc.GetPiece(2)->_isActive);
    EXPECT_FALSE(doc.GetPiece(1)->_isActive);
    EXPECT_NE(seen.calls.find('D'), std::string::npos);

    // Removing the active piece hands over to the one before it ...
    doc.RemovePieceAt(2);
    EXPECT_EQ(doc.GetActivePieceIndex(), 1);
    EXPECT_EQ(doc.GetPiece(1)->GetStaff(0)->_name, "B");
    // ... and removing the active first piece to the one after it.
    doc.SetActivePiece(0);
    doc.RemovePieceAt(0);
    EXPECT_EQ(doc.GetActivePieceIndex(), 0);
    EXPECT_EQ(doc.GetActivePiece()->GetStaff(0)->_name, "B");
    EXPECT_TRUE(doc.GetActivePiece()->_isActive);
    doc.RemovePieceAt(0);
    EXPECT_EQ(doc.GetActivePieceIndex(), -1);
    EXPECT_EQ(doc.GetActivePiece(), nullptr);
    doc.RemoveObserver(&seen);
}

TEST(DocObject, LockedActivePieceBeepsAndStays)
{
    PieceFromOxel f(OneStaff("A") + OneStaff("B"));
    RecordingUi ui;
    ScopedUi hook(&ui);
    f.doc.SetActivePiece(0);
    f.doc.LockActivePiece();
    EXPECT_FALSE(f.doc.SetActivePieceIndex(1));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(f.doc.GetActivePieceIndex(), 0);
    f.doc.UnlockActivePiece();
    EXPECT_TRUE(f.doc.SetActivePieceIndex(1));
}

TEST(DocObject, NormalizingAndDetaching)
{
    PieceFromOxel f(OneStaff("A") + OneStaff("B"));
    f.doc._activePiece.index = 7;
    f.doc.NormalizeActivePiece();
    EXPECT_EQ(f.doc.GetActivePieceIndex(), 0);
    EXPECT_TRUE(f.doc.GetPiece(0)->_isActive);
    EXPECT_FALSE(f.doc.GetPiece(1)->_isActive);
    EXPECT_EQ(f.doc.ActivePieceDumpText(), "Aktives St\xfc" "ck: 0 (von 2)\n");

    const int elements = f.doc.NumVListElements();
    std::unique_ptr<Piece> detached = f.doc.DetachPiece(f.doc.GetPiece(1));
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(f.doc.NumPieces(), 1);
    // The piece leaves the vertical list with its ownership, so dropping it leaves the document whole.
    EXPECT_EQ(f.doc.NumVListElements(), elements - 1);
    EXPECT_EQ(f.doc.FindVListIndexOfPiece(detached.get()), -1);
    EXPECT_EQ(f.doc.DetachPiece(detached.get()), nullptr);
    detached.reset();
    f.doc.Reformat();
    EXPECT_EQ(f.doc.NumPieces(), 1);
}

TEST(DocObject, ADroppedDetachedPieceLeavesTheDocumentWhole)
{
    auto doc = std::make_unique<Doc>();
    ReadOxelText(*doc, OneStaff("A") + OneStaff("B"), false);
    ASSERT_EQ(doc->NumPieces(), 2);
    doc->Reformat();
    doc->DetachPiece(doc->GetPiece(0)).reset();
    doc->ReformatDocumentVertical();
    EXPECT_EQ(doc->NumPieces(), 1);
    doc.reset();   // the destructor walks the vertical list
}

TEST(DocObject, ANewDocumentHasItsOnePage)
{
    Doc doc;
    EXPECT_EQ(doc._pageCount, 1);
    ASSERT_EQ(doc.NumPages(), 1);
    EXPECT_EQ(doc.GetPage(0)->GetEntries().size(), 0u);
}

TEST(DocObject, ALostActiveIndexIsRepairedToTheFirstPiece)
{
    SetLanguage(0);
    RecordingUi ui;
    ScopedUi scoped(&ui);
    Doc doc;
    EXPECT_EQ(doc.GetActivePiece(), nullptr);   // no pieces: nothing to repair
    EXPECT_TRUE(ui.boxes.empty());
    Piece* first = doc.AppendNewPiece();
    doc.AppendNewPiece();
    ASSERT_EQ(doc.GetActivePieceIndex(), -1);   // appending leaves the choice to the caller
    EXPECT_EQ(doc.GetActivePiece(), first);
    EXPECT_EQ(doc.GetActivePieceIndex(), 0);
    EXPECT_TRUE(first->_isActive);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0], "Tavrin: Tavrin has catched error 1.");
    EXPECT_EQ(doc.GetActivePiece(), first);   // once repaired, quiet
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST(DocObject, AppendNewPieceLeavesPlacingAndActivatingToTheCaller)
{
    Doc doc;
    const int elements = doc.NumVListElements();
    Piece* piece = doc.AppendNewPiece();
    EXPECT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(piece->_pDoc, &doc);
    EXPECT_EQ(doc.NumVListElements(), elements);
    EXPECT_EQ(doc.GetActivePieceIndex(), -1);
    doc.PlacePieceInVList(piece);
    EXPECT_EQ(doc.FindVListIndexOfPiece(piece), elements);
    doc.PlacePieceInVList(piece);   // once only
    EXPECT_EQ(doc.NumVListElements(), elements + 1);
    Piece stranger(&doc);
    EXPECT_THROW(doc.PlacePieceInVList(&stranger), std::invalid_argument);
}

TEST(DocObject, SelectionStatesAndViews)
{
    PieceFromOxel f(OneStaff("A"));
    Doc& doc = f.doc;
    doc.SetActivePiece(0);
    EXPECT_EQ(doc.GetSelectionState(), 0);
    EXPECT_FALSE(doc.HasSelection());
    doc.GetActivePiece()->SelectAllEvents();
    EXPECT_EQ(doc.GetSelectionState(), 1);
    EXPECT_TRUE(doc.HasSelection());
    EXPECT_FALSE(doc.HasBlockSelection());
    doc.GetActivePiece()->SetBlockSelection(0, 0, 1, 1);
    EXPECT_EQ(doc.GetSelectionState(), 2);
    EXPECT_TRUE(doc.HasBlockSelection());
    EXPECT_FALSE(doc.IsPieceView());
    doc.GetActivePiece()->_rollView = true;
    EXPECT_TRUE(doc.IsPieceView());
    EXPECT_EQ(doc.DumpViewStatusText(), "Piece 0: scrollview=1\n");
}

// While the sequencer plays or records, the keys are those of playing, whatever is selected.
TEST(DocObject, ThePlayingSequencerMakesTheSelectionStateThree)
{
    PieceFromOxel f(OneStaff("A"));
    Doc& doc = f.doc;
    doc.SetActivePiece(0);
    RecordingSequencer sequencer;
    doc.SetSequencer(&sequencer);
    const struct
    {
        const char* name;
        int select;   // 0 nothing, 1 events, 2 a block
        bool playing;
        int state;
    } cases[] = {
        {"nothing selected", 0, false, 0}, {"nothing selected, playing", 0, true, 3},
        {"events", 1, false, 1},           {"events, playing", 1, true, 3},
        {"a block", 2, false, 2},          {"a block, playing", 2, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Piece& piece = *doc.GetActivePiece();
        piece.ClearSelection();
        if (c.select == 1)
            piece.SelectAllEvents();
        else if (c.select == 2)
            piece.SetBlockSelection(0, 0, 1, 1);
        sequencer.playing = c.playing;
        EXPECT_EQ(doc.GetSelectionState(), c.state);
        EXPECT_EQ(doc.IsPlaying(), c.playing);
    }
    doc.ClearSequencer();
    EXPECT_EQ(doc.GetSelectionState(), 2);
    EXPECT_FALSE(doc.IsPlaying());
}

// The sequencer hears of every change of the active piece, so its song and the mixer's strips
// follow; it lets go of the song when the pieces go.
TEST(DocObject, TheSequencerFollowsTheActivePiece)
{
    PieceFromOxel f(OneStaff("A") + OneStaff("B") + OneStaff("C"));
    Doc& doc = f.doc;
    doc.SetActivePiece(0);
    RecordingSequencer sequencer;
    doc.SetSequencer(&sequencer);
    Piece* a = doc.GetPiece(0);
    Piece* b = doc.GetPiece(1);
    Piece* c = doc.GetPiece(2);
    const struct
    {
        const char* name;
        std::function<void()> step;
        std::vector<const Piece*> songs;   // what the sequencer heard of the step
    } cases[] = {
        {"by index", [&] { doc.SetActivePiece(1); }, {b}},
        {"the same again: nothing", [&] { doc.SetActivePiece(1); }, {}},
        {"next", [&] { doc.ActivateNextPiece(); }, {c}},
        {"previous", [&] { doc.ActivatePreviousPiece(); }, {b}},
        {"by piece", [&] { doc.SetActivePiece(a); }, {a}},
        {"last", [&] { doc.ActivateLastPiece(); }, {c}},
        {"validated while valid: nothing", [&] { doc.ValidateActivePiece(); }, {}},
        {"locked: nothing", [&] { doc.LockActivePiece(); doc.SetActivePiece(0); doc.UnlockActivePiece(); }, {}},
        // The active piece removed: the one before it becomes active and the sequencer hears of
        // it at once; a piece before the active one removed leaves the active piece as it was.
        {"the active piece removed", [&] { doc.RemovePieceAt(2); }, {b}},
        {"a piece before it removed", [&] { doc.RemovePieceAt(0); }, {}},
        {"cleared", [&] { doc.Clear(); }, {nullptr}},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.name);
        sequencer.songs.clear();
        sequencer.forPlayback.clear();
        step.step();
        EXPECT_EQ(sequencer.songs, step.songs);
        for (bool playback : sequencer.forPlayback)
            EXPECT_TRUE(playback);
    }
    // A song for a file, then for playing again, of the piece that is active.
    PieceFromOxel g(OneStaff("D"));
    g.doc.SetActivePiece(0);
    g.doc.SetSequencer(&sequencer);
    sequencer.songs.clear();
    sequencer.forPlayback.clear();
    g.doc.UpdateMidiSong(false);
    g.doc.UpdateMidiSong(true);
    EXPECT_EQ(sequencer.songs, (std::vector<const Piece*>{g.doc.GetPiece(0), g.doc.GetPiece(0)}));
    EXPECT_EQ(sequencer.forPlayback, (std::vector<bool>{false, true}));
    g.doc.ClearSequencer();
    doc.ClearSequencer();
}

TEST(DocObject, SuggestedFileNames)
{
    PieceFromOxel f("Music\nSet title \"A: B/C?\"\nVoice\n 1c |\nEnd\nEnd\n");
    f.doc.SetActivePiece(0);
    EXPECT_EQ(f.doc.SuggestFileName(false), "A BC");
    Doc empty;
    EXPECT_EQ(empty.SuggestFileName(true), "");
}

TEST(DocObject, DefaultAndInstrumentPiecesFromOxel)
{
    SetLanguage(0);
    Doc doc;
    CountingObserver seen;
    doc.RegisterObserver(&seen);
    EXPECT_GE(doc.AddDefaultPiece(""), 0);
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_EQ(doc.GetActivePieceIndex(), 0);
    EXPECT_TRUE(doc._modified);
    EXPECT_EQ(doc.GetPiece(0)->NumStaves(), 2);
    EXPECT_EQ(doc.GetPiece(0)->GetTitleText(), "Title");
    EXPECT_NE(seen.calls.find('D'), std::string::npos);

    EXPECT_GE(doc.AddDefaultPiece("Music Set title \"Two\" \nVoice | | End\nEnd\n"), 0);
    ASSERT_EQ(doc.NumPieces(), 2);
    EXPECT_EQ(doc.GetActivePieceIndex(), 1);

    // In piece view nothing is read.
    doc.GetActivePiece()->_rollView = true;
    EXPECT_EQ(doc.AddDefaultPiece(""), -1);
    EXPECT_EQ(doc.NumPieces(), 2);
    doc.GetActivePiece()->_rollView = false;

    if (TheInstrumentTable().NumInstruments() == 0) {
        ASSERT_TRUE(TheInstrumentTable().LoadFile(SourcePath("data/Config/instruments.lua").string()));
    }
    EXPECT_GE(doc.AddInstrumentPiece({InstrumentChoice{"", false}}), 0);
    EXPECT_EQ(doc.NumPieces(), 3);
    EXPECT_EQ(doc.GetActivePieceIndex(), 2);
    doc.RemoveObserver(&seen);
}

TEST(DocObject, GridTablePieceWithoutNoticeMarksTheDocumentModified)
{
    Doc doc;
    CountingObserver seen;
    doc.RegisterObserver(&seen);
    EXPECT_FALSE(doc._modified);
    const int before = doc.NumPieces();
    doc.AddGridTable();
    EXPECT_EQ(doc.NumPieces(), before + 1);
    EXPECT_EQ(doc.GetActivePieceIndex(), doc.NumPieces() - 1);
    // The new piece must be offered for saving.
    EXPECT_TRUE(doc._modified);
    doc.RemoveObserver(&seen);
}

TEST(DocObject, CommandCaptions)
{
    SetLanguage(0);
    EXPECT_STREQ(Doc::GetCommandCaption(1), "Refresh sound and display");
    EXPECT_STREQ(Doc::GetCommandCaption(-350), "Split selection in note-groups");
    EXPECT_STREQ(Doc::GetCommandCaption(348), "Create document-image (at the end)");
    EXPECT_STREQ(Doc::GetCommandCaption(1001), "?????");
    SetLanguage(1);
    EXPECT_STREQ(Doc::GetCommandCaption(19), "Taktblock ausschneiden");
    EXPECT_STREQ(Doc::GetCommandCaption(15), "Crescendogabel: \xd6" "ffnungsweite \xe4ndern");
    SetLanguage(4);
    EXPECT_STREQ(Doc::GetCommandCaption(1), "Refresh sound and display");   // no Swedish text
    SetLanguage(0);
}

TEST(DocObject, AddressesBackToObjects)
{
    PieceFromOxel f("Music\nVoice\n 4c d e f | 2g a |\nEnd\nEnd\n");
    EventAddress address;
    address.piece = 0;
    address.staff = 0;
    address.voice = 0;
    address.bar = 1;
    address.index = 1;
    EXPECT_TRUE(f.doc.IsValidBarIndex(0, 1));
    EXPECT_FALSE(f.doc.IsValidBarIndex(0, 2));
    EXPECT_FALSE(f.doc.IsValidBarIndex(3, 0));
    EXPECT_TRUE(f.doc.IsValidStaffIndex(0, 0));
    EXPECT_FALSE(f.doc.IsValidStaffIndex(0, 1));
    Event* event = f.doc.GetEventAt(address);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->_ibar, 1);
    EXPECT_EQ(f.doc.GetBarAt(address), f.piece->GetBarList().GetBar(1));
    address.voice = 5;   // past the staff's voices: its first voice
    EXPECT_EQ(f.doc.GetVoiceAt(address), f.piece->GetStaff(0)->_voices[0]);
    const Doc::ResolvedAddress resolved = f.doc.ResolveEventAddress(address);
    EXPECT_EQ(resolved.piece, f.piece);
    EXPECT_EQ(resolved.event, event);
    address.index = 9;
    EXPECT_EQ(f.doc.GetEventAt(address), nullptr);
    address.piece = 4;
    EXPECT_EQ(f.doc.ResolveEventAddress(address).piece, nullptr);
    EXPECT_EQ(f.doc.GetBarAt(address), nullptr);
}

TEST(DocObject, SwitchingVoicesTellsLayoutThenDocument)
{
    PieceFromOxel f("Music\nVoice\n 1c |\nEnd\nAddVoice\n 1e |\nEnd\nEnd\n");
    f.doc.SetActivePiece(0);
    CountingObserver seen;
    f.doc.RegisterObserver(&seen);
    const bool printed = AppSettings::_displayAsPrinted;
    AppSettings::_displayAsPrinted = true;
    f.doc.SwitchToVoice(1);
    EXPECT_FALSE(AppSettings::_displayAsPrinted);
    EXPECT_EQ(seen.calls, "LD");
    EXPECT_EQ(f.piece->GetStaff(0)->_activeVoice, 1);
    f.doc.SwitchToVoice(9);   // limited to 7: the staff decides
    AppSettings::_displayAsPrinted = printed;
    f.doc.RemoveObserver(&seen);
}

TEST(DocObject, ExtractingOnePartOfTheScore)
{
    PieceFromOxel f("Music\nStaff{name=\"Flute\"}\nStaff{name=\"Oboe\"}\nStaff{name=\"Horn\"}\n"
                    "Voice\n 1c | 1d |\nEnd\nVoice\n 1e | 1f |\nEnd\nVoice\n 1g | 1a |\nEnd\nEnd\n");
    f.doc.SetActivePiece(0);
    f.piece->GetStaff(1)->_hide = true;
    PartDefinition set;
    set.selection = {1};
    set.staffCount = 3;
    set.mode = 0;
    PartExtractionSettings layout;
    layout.pageW = 23000;
    layout.stretchPieceFrames = true;
    layout.changeHeight = true;
    layout.normalHeight = 800;
    layout.showPartName = true;
    layout.locatePartName = 1;
    const int elements = f.doc.NumVListElements();
    f.doc.ExtractPart(2, set, layout, false, 0);
    EXPECT_EQ(f.doc._partIndex, 2);
    EXPECT_EQ(f.doc._pageLayout.width, 23000);
    EXPECT_EQ(f.doc._stretchPieceFrames, 70);
    EXPECT_EQ(f.doc._stretchLastPieceFrame, 0);
    ASSERT_EQ(f.piece->NumStaves(), 1);
    EXPECT_EQ(f.piece->GetStaff(0)->_name, "Oboe");
    EXPECT_FALSE(f.piece->GetStaff(0)->_hide);
    EXPECT_EQ(f.piece->GetStaff(0)->_size, 800);
    EXPECT_EQ(f.doc.NumVListElements(), elements + 1);   // the part's name on page 0

    Doc::PartSettings saved;
    f.doc.SavePartSettings(saved);
    EXPECT_EQ(saved.page.width, 23000);
    f.doc._pageLayout.width = 1;
    f.doc.RestorePartSettings(saved);
    EXPECT_EQ(f.doc._pageLayout.width, 23000);
}

TEST(DocObject, DeveloperDumps)
{
    SetLanguage(0);
    PieceFromOxel f(OneStaff("A"));
    f.doc._modified = false;
    std::string text = f.doc.DumpDocumentText();
    EXPECT_NE(text.find("\nChanges are saved.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n**** Ausgabe der Piece-Zeiger:\n 0: "), std::string::npos) << text;
    f.doc.SetModified();
    EXPECT_NE(f.doc.DumpDocumentText().find("\nChanges not yet saved."), std::string::npos);
    EXPECT_NE(f.doc.DumpDistanceTablesText().find("========= DT(sta/end) all pieces: =========\ni=0\n"),
              std::string::npos);

    std::ostringstream out;
    f.doc.SetPath("score.tvn");
    f.doc.WriteFormattingValues(out);
    const std::string values = out.str();
    EXPECT_EQ(values.rfind("-- formating-values for file score.tvn\nfmt = {\n-- Element 1:\n{\n", 0), 0u) << values;
    EXPECT_NE(values.find("}, -- Element 1\n\n}\n-- Reading:\n"), std::string::npos);

    f.doc.InvalidatePageBreaks();
    EXPECT_TRUE(f.piece->TestUpdateFlags(Piece::kPages));
}

// Leaving the piece view breaks the active piece into lines again and lays out the pages; without
// an active piece the pages are laid out all the same.
TEST(DocObject, LeavingThePieceViewLaysOutThePagesAgain)
{
    PieceFromOxel f(OneStaff("A") + OneStaff("B"));
    Doc& doc = f.doc;
    doc.Reformat();
    doc.SetActivePiece(1);
    Piece& active = f.P(1);
    active._rollView = true;
    active.Format();
    ASSERT_TRUE(doc.IsPieceView());
    ASSERT_TRUE(active.InSingleSystemView());
    CountingObserver observer;
    doc.AddObserver(&observer);
    doc.LeavePieceView();
    EXPECT_FALSE(active._rollView);
    EXPECT_FALSE(doc.IsPieceView());
    EXPECT_FALSE(active.InSingleSystemView());
    EXPECT_GE(active.NumSystems(), 1);
    EXPECT_NE(observer.calls.find('L'), std::string::npos);   // the pages were laid out
    ASSERT_GE(doc.NumPages(), 1);
    EXPECT_NE(doc.FindActivePieceFrame(active._pageFrom), nullptr);
    doc.RemoveObserver(&observer);

    Doc empty;
    empty.SetPages(nullptr);
    empty.LeavePieceView();
    EXPECT_EQ(empty.NumPages(), 1);
}

// Sounding pitch holds back each staff's transposition and shows the notes where they sound;
// switching back restores the written notes.
TEST(DocObject, ConcertPitchSwitchesEveryStaffOfEveryPiece)
{
    PieceFromOxel f(OneStaff("A") + OneStaff("B"));
    Doc& doc = f.doc;
    const Interval written(1, 0, -1);   // sounds a major second lower
    for (int i = 0; i < 2; ++i)
        f.P(i).GetStaff(0)->SetTranspositionKeepWritten(written);
    const int step = static_cast<SONote*>(f.P(1).GetVoice(0)->GetFirstEvent())->GetNote(0)._step;
    doc.ToggleConcertPitch();
    EXPECT_TRUE(doc._concertPitch);
    for (int i = 0; i < 2; ++i) {
        const MasterStaff& staff = *f.P(i).GetStaff(0);
        EXPECT_TRUE(staff._transpositionSuspended);
        EXPECT_EQ(staff._savedTransposition, written);
    }
    EXPECT_EQ(static_cast<SONote*>(f.P(1).GetVoice(0)->GetFirstEvent())->GetNote(0)._step, step - 1);
    doc.SetConcertPitch(true);   // no change: the staves stay as they are
    EXPECT_EQ(f.P(0).GetStaff(0)->_savedTransposition, written);
    doc.ToggleConcertPitch();
    EXPECT_FALSE(doc._concertPitch);
    EXPECT_FALSE(f.P(0).GetStaff(0)->_transpositionSuspended);
    EXPECT_EQ(f.P(0).GetStaff(0)->_transposition, written);
    EXPECT_EQ(static_cast<SONote*>(f.P(1).GetVoice(0)->GetFirstEvent())->GetNote(0)._step, step);
}
