// RecordEditCommandsTest.cpp: undo and redo of bar, staff, document and lyrics records, and of notes, heads, event moves and
// new texts: undo gives the stored bytes from before, redo the bytes after.
#include "commands/undo/CommandHolder.h"
#include "commands/undo/EditCommands.h"
#include "commands/undo/PositionCommands.h"
#include "commands/undo/RecordCommands.h"
#include "commands/undo/UndoManager.h"

#include "commands/tests/ContentSnapshots.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Drummap.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeSnapshots.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "platform/UiServices.h"
#include "testing/RecordingUi.h"
#include "text/TextBase.h"
#include "text/VText.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class RecordEditCommands : public testing::Test
{
protected:
    RecordEditCommands() : hook(&native), doc(MakeScore(3, 2)) { TheUndoManager().Clear(); }
    ~RecordEditCommands() override { TheUndoManager().Clear(); }
    Piece& piece() { return *doc->GetPiece(0); }
    Voice& voice(int v) { return *piece().GetVoice(v); }
    MasterBar& bar(int b) { return *piece().GetBarList().GetBar(static_cast<unsigned>(b)); }
    // The stored form of the document laid out: what the commands leave for the layout to
    // redo (spacing, systems) is compared after it ran.
    std::string Bytes()
    {
        doc->Reformat();
        return native.TakeDoc(*doc);
    }

    // The newest undo entry is undone and redone: the bytes before, then the bytes after.
    void ExpectUndoRedo(const std::string& before, const std::string& after, const char* what)
    {
        ASSERT_EQ(TheUndoManager().UndoCount(), 1) << what;
        ExpectUndoRedoUndo([this] { return Bytes(); }, before, after, what);
    }

    NativeSnapshots native;
    ScopedSnapshots hook;
    RecordingUi ui;
    ScopedUi uiHook{&ui};
    std::unique_ptr<Doc> doc;
};

} // namespace

// -- record copies through the holder

TEST_F(RecordEditCommands, MasterBarEditsComeBackThroughTheBarsRecord)
{
    const std::vector<std::pair<const char*, std::function<void(MasterBar&)>>> edits = {
        {"barline", [](MasterBar& b) { b.SetBarlineType(3); }},
        {"rehearsal mark", [](MasterBar& b) { b.CreateRehearsalMark(CPoint(0, -600)); }},
        {"stretch and spacing",
         [this](MasterBar& b) {
             b.SetStretch(30);
             b._nodeShifts[static_cast<size_t>(b.GetDistIndex(EventAt(voice(0), 5)->_time))].shift = 150;
         }},
        {"meter shown", [](MasterBar& b) { b._meterDisplay = 2; }},
    };
    for (const auto& [name, edit] : edits) {
        TheUndoManager().Clear();
        const std::string before = Bytes();
        {
            CommandHolder holder;
            holder.BeginMasterBarCommand(&bar(1), "Taktdaten");
            edit(bar(1));
            piece().SetUpdateFlags(Piece::kAllFormatting);
        }
        const std::string after = Bytes();
        ASSERT_NE(after, before) << name;
        EXPECT_EQ(TheUndoManager().GetUndoNames(), "Taktdaten");
        ExpectUndoRedo(before, after, name);
        TheUndoManager().Redo();
    }
}

TEST_F(RecordEditCommands, MasterBarIsFoundByIndexAfterAWholeDocumentRestore)
{
    MasterBarCommand command(&bar(2), "Takt");
    EXPECT_EQ(command.GetSize(), 136);
    EXPECT_FALSE(command.Execute());
    const std::string before = Bytes();
    bar(2).SetBarlineType(3);
    command.TakeAfterSnapshot();
    const std::string after = Bytes();
    native.RestoreDoc(*doc, after);   // every bar object is new now
    EXPECT_TRUE(command.Undo());
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(command.Redo());
    EXPECT_TRUE(Bytes() == after);
}

TEST_F(RecordEditCommands, AMasterBarThatIsGoneIsReportedAndNotWritten)
{
    MasterBarCommand command(&bar(2), "Takt");
    piece().DeleteBars(1, 2, 0);
    const std::string now = Bytes();
    EXPECT_FALSE(command.Undo());
    EXPECT_TRUE(Bytes() == now);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find(_7_("Undo/Redo-Step not possible.", "Wiederherstellungsschritt", nullptr, nullptr, nullptr,
                                   nullptr, nullptr)),
              std::string::npos)
        << ui.boxes[0];
}

TEST_F(RecordEditCommands, MasterStaffEditsComeBackThroughTheStaffsRecord)
{
    MasterStaff& staff = *piece().GetStaff(1);
    const std::string before = Bytes();
    {
        CommandHolder holder;
        holder.BeginMasterStaffCommand(&staff, "Notenzeile");
        staff.SetNames("Cello", "Vc.");
        staff._midi.sound = 42;
        staff._hideClef = true;
        staff._yChord = -1000;
    }
    const std::string after = Bytes();
    ASSERT_NE(after, before);
    ExpectUndoRedo(before, after, "the staff's settings");
    MasterStaffCommand command(&staff, "x");
    EXPECT_EQ(command.GetSize(), 304);
}

TEST_F(RecordEditCommands, DocumentSettingsComeBackThroughTheDocumentsRecord)
{
    const std::string before = Bytes();
    {
        CommandHolder holder;
        holder.BeginDocDataCommand(doc.get(), "Seitenformat");
        doc->SetPageFormat(29700, 21000, 900, 900, 1000, 1000);
        doc->_docTitle = "Quartet";
        doc->_snapInterval = 400;
    }
    const std::string after = Bytes();
    ASSERT_NE(after, before);
    ExpectUndoRedo(before, after, "the document's settings");
    DocDataCommand command(doc.get(), "x");
    EXPECT_EQ(command.GetSize(), 544);
}

TEST_F(RecordEditCommands, PageTextEditThroughTheHolderTakesTheTextsDocument)
{
    VText* text = doc->InsertVText(0);
    text->SetChars("page words", std::vector<uint16_t>(10, 0));
    TheUndoManager().Clear();
    const std::string before = Bytes();
    {
        CommandHolder holder;
        holder.BeginVTextCommand(text, "Textabsatz");
        text->SetChars("other words", std::vector<uint16_t>(11, 0));
    }
    const std::string after = Bytes();
    ASSERT_NE(after, before);
    ExpectUndoRedo(before, after, "the page text");
    EXPECT_EQ(static_cast<VText*>(doc->GetVListElement(0))->GetPlainText(), "page words");
}

// -- lyrics positions

TEST_F(RecordEditCommands, LyricsDragUndoPutsBackEveryOffsetOfTheSystemAndTheLineDistances)
{
    Voice& v = voice(0);
    for (int n : {0, 2, 3, 6})
        v.SetSyllableText(EventAt(v, n), "la", 0);
    Event* dragged = EventAt(v, 2);
    ASSERT_NE(dragged->_pLyrics, nullptr);
    if (!v._pLyricSettings)
        v._pLyricSettings = new LyricsLineSettings();
    v._pLyricSettings->_toplineDist = 500;
    const std::vector<int> ysBefore = LyrPosCommand::CollectYs(*dragged);
    ASSERT_FALSE(ysBefore.empty());

    LyrPosCommand command(dragged);
    EXPECT_STREQ(command.GetName(), "Lyrics-Verschiebung");
    EXPECT_EQ(command.GetSize(), 0);
    std::vector<int> moved = ysBefore;
    for (int& y : moved)
        y -= 120;
    LyrPosCommand::AssignYs(*dragged, moved);
    v._pLyricSettings->_toplineDist = 650;
    command.TakeAfterSnapshot();

    native.RestoreDoc(*doc, native.TakeDoc(*doc));   // the events are new: found again by address
    Event* again = EventAt(voice(0), 2);
    EXPECT_TRUE(command.Undo());
    EXPECT_EQ(LyrPosCommand::CollectYs(*again), ysBefore);
    ASSERT_NE(voice(0)._pLyricSettings, nullptr);
    EXPECT_EQ(voice(0)._pLyricSettings->_toplineDist, 500);
    EXPECT_TRUE(command.Redo());
    EXPECT_EQ(LyrPosCommand::CollectYs(*EventAt(voice(0), 2)), moved);
    EXPECT_EQ(voice(0)._pLyricSettings->_toplineDist, 650);
}

// -- adding notes

namespace {

std::unique_ptr<EventData> QuarterTemplate()
{
    auto note = std::make_unique<EventData>(NoteValue(NVQuarter, 0, 1, 1));
    note->kind = 0;
    note->notes.emplace_back();
    return note;
}

EventAddress At(int staff, int voice, int bar, int index)
{
    EventAddress a;
    a.staff = static_cast<uint8_t>(staff);
    a.voice = static_cast<uint8_t>(voice);
    a.bar = static_cast<int16_t>(bar);
    a.index = static_cast<int16_t>(index);
    return a;
}

} // namespace

TEST_F(RecordEditCommands, AddNoteTakesTheKeysAlterationAndIsUndoneByTheVoiceSnapshot)
{
    bar(1)._key = Key(1);   // G major: the F of a click is F sharp
    piece().GetStaff(0)->InvalidateBars(MasterStaff::kAlterations);
    const std::string before = Bytes();
    auto note = QuarterTemplate();
    auto command = std::make_unique<CmdAddNote>(doc.get(), At(0, 0, 1, 1), *note, 1);
    EXPECT_STREQ(command->GetName(), "Add note");
    ASSERT_TRUE(command->Execute());
    auto* chord = dynamic_cast<SONote*>(command->GetEvent());
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord, EventAt(voice(0), 5));   // bar 0 holds four events; the new one is the second of bar 1
    EXPECT_EQ(chord->GetNote(0)._line, 1);
    EXPECT_EQ(chord->GetNote(0)._alter, 1);
    EXPECT_EQ(chord->GetNote(0).GetMidiKey(), 66);
    EXPECT_TRUE(doc->_modified);
    EXPECT_GT(command->GetSize(), 0);
    piece().SetUpdateFlags(Piece::kAllFormatting);   // the note tool lays the piece out again
    const std::string after = Bytes();
    TheUndoManager().Push(std::move(command));
    ExpectUndoRedo(before, after, "Add note");
}

TEST_F(RecordEditCommands, AddNoteIsRefusedWhileTheNotesAreLocked)
{
    piece()._locks = 1;
    const std::string before = Bytes();
    auto note = QuarterTemplate();
    CmdAddNote command(doc.get(), At(0, 0, 0, 0), *note, 3);
    EXPECT_FALSE(command.Execute());
    EXPECT_EQ(command.GetEvent(), nullptr);
    EXPECT_EQ(command.GetSize(), 0);
    EXPECT_FALSE(doc->_modified);
    EXPECT_TRUE(Bytes() == before);
}

TEST_F(RecordEditCommands, AddNoteOnAPercussionStaffSitsBesideTheLineByVoiceAndSoundsTheSnare)
{
    MasterStaff& staff = *piece().GetStaff(0);
    staff.ChangeStaffType(1, false);
    struct Case
    {
        int voice;
        int line;
    };
    auto note = QuarterTemplate();
    {
        CmdAddNote one(doc.get(), At(0, 0, 0, 0), *note, 17);
        ASSERT_TRUE(one.Execute());
        auto* chord = dynamic_cast<SONote*>(one.GetEvent());
        ASSERT_NE(chord, nullptr);
        EXPECT_TRUE(chord->IsSingleLine());
        EXPECT_EQ(chord->GetNote(0)._line, 0);
        ASSERT_EQ(chord->_notes.size(), 2u);
        EXPECT_EQ(chord->_notes[1].GetMidiKey(), 38);
    }
    AddVoiceTo(piece(), 0);
    for (const Case c : {Case{0, 1}, Case{1, -1}}) {
        CmdAddNote command(doc.get(), At(0, c.voice, 1, 0), *note, 17);
        ASSERT_TRUE(command.Execute()) << "voice " << c.voice;
        auto* chord = dynamic_cast<SONote*>(command.GetEvent());
        ASSERT_NE(chord, nullptr);
        EXPECT_EQ(chord->GetNote(0)._line, c.line) << "voice " << c.voice;
        EXPECT_EQ(chord->_notes.back().GetMidiKey(), 38);
    }
}

TEST_F(RecordEditCommands, AddNoteOnADrumMapStaffTakesTheStepsSoundOrNothingOutsideTheMap)
{
    MasterStaff& staff = *piece().GetStaff(1);
    staff.ChangeStaffType(2, false);
    ASSERT_NE(staff._pDrummap, nullptr);
    const Drummap& map = *staff._pDrummap;
    auto note = QuarterTemplate();
    for (int step = map.lostep; step <= map.histep; ++step) {
        if (map.GetDefault(step) < 0)
            continue;
        CmdAddNote command(doc.get(), At(1, 0, 0, 0), *note, step);
        ASSERT_TRUE(command.Execute()) << "step " << step;
        auto* chord = dynamic_cast<SONote*>(command.GetEvent());
        ASSERT_NE(chord, nullptr);
        EXPECT_EQ(chord->GetNote(0).GetMidiKey(), map.GetDefault(step)) << "step " << step;
        EXPECT_EQ(chord->GetNote(0)._line, step);
        break;
    }
    doc->_modified = false;
    const std::string before = Bytes();
    CmdAddNote outside(doc.get(), At(1, 0, 0, 0), *note, map.histep + 1);
    EXPECT_FALSE(outside.Execute());
    EXPECT_EQ(outside.GetEvent(), nullptr);
    EXPECT_FALSE(doc->_modified);
    EXPECT_TRUE(Bytes() == before);
}

TEST_F(RecordEditCommands, AddNoteOnATablatureStaffTakesTheOpenString)
{
    MasterStaff& staff = *piece().GetStaff(1);
    staff.ChangeStaffType(3, false);
    staff.SetTuning({40, 45, 50, 55, 59, 64});
    auto note = QuarterTemplate();
    CmdAddNote command(doc.get(), At(1, 0, 2, 0), *note, 4);
    ASSERT_TRUE(command.Execute());
    auto* chord = dynamic_cast<SONote*>(command.GetEvent());
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->GetNote(0)._string, 2);
    EXPECT_EQ(chord->GetNote(0)._fret, 0);
    EXPECT_EQ(chord->GetNote(0).GetMidiKey(), 50);
    EXPECT_EQ(chord->GetNote(0).CalcMidiKey(), 50);   // its name spells the same key
    for (int value : {3, 12, -2}) {
        CmdAddNote refused(doc.get(), At(1, 0, 2, 0), *note, value);
        EXPECT_FALSE(refused.Execute()) << value;
    }
}

TEST_F(RecordEditCommands, AGraceNoteWithTheSlurChoiceIsSlurredToItsMainNote)
{
    auto note = QuarterTemplate();
    note->grace = 1;
    note->noteSize = 1;
    note->extraFlag = 1;
    CmdAddNote command(doc.get(), At(0, 0, 0, 2), *note, 2);
    ASSERT_TRUE(command.Execute());
    Event* grace = command.GetEvent();
    ASSERT_NE(grace, nullptr);
    EXPECT_TRUE(grace->IsGrace());
    EXPECT_GE(voice(0).FindSlurFrom(grace, 0), 0);

    note->extraFlag = 0;
    CmdAddNote plain(doc.get(), At(1, 0, 0, 2), *note, 2);
    ASSERT_TRUE(plain.Execute());
    EXPECT_LT(voice(1).FindSlurFrom(plain.GetEvent(), 0), 0);
}

TEST_F(RecordEditCommands, AStaffWithHiddenStemsHidesTheNewNotesStem)
{
    piece().GetStaff(0)->_hideStems = true;
    auto note = QuarterTemplate();
    CmdAddNote command(doc.get(), At(0, 0, 0, 0), *note, 4);
    ASSERT_TRUE(command.Execute());
    EXPECT_NE(command.GetEvent()->_display & kHideStem, 0);
}

// -- adding heads

TEST_F(RecordEditCommands, AddHeadAddsAShapedHeadAndIsUndoneByTheVoiceSnapshot)
{
    auto* chord = dynamic_cast<SONote*>(EventAt(voice(1), 4));
    ASSERT_NE(chord, nullptr);
    const int heads = chord->GetNoteCount();
    auto head = QuarterTemplate();
    head->notes[0]._head = 3;
    head->noteSize = 2;
    const std::string before = Bytes();
    auto command = std::make_unique<CmdAddHead>(chord, *head, 4);
    EXPECT_STREQ(command->GetName(), "Add notehead");
    ASSERT_TRUE(command->Execute());
    ASSERT_EQ(chord->GetNoteCount(), heads + 1);
    const Note& added = chord->GetNote(command->GetHead());
    EXPECT_EQ(added._line, 4);
    EXPECT_EQ(added._head, 3);
    EXPECT_NE(added._flags & Note::kSmall, 0);   // a cue-sized template on a chord of normal size
    piece().SetUpdateFlags(Piece::kAllFormatting);
    const std::string after = Bytes();
    TheUndoManager().Push(std::move(command));
    ExpectUndoRedo(before, after, "Add notehead");
}

TEST_F(RecordEditCommands, AddHeadByStaffType)
{
    auto head = QuarterTemplate();
    // locked notes: refused before anything is recorded
    piece()._locks = 1;
    CmdAddHead locked(dynamic_cast<SONote*>(EventAt(voice(0), 0)), *head, 2);
    EXPECT_FALSE(locked.Execute());
    EXPECT_EQ(locked.GetSize(), 0);
    piece()._locks = 0;

    MasterStaff& staff = *piece().GetStaff(1);
    staff.ChangeStaffType(3, false);
    staff.SetTuning({40, 45, 50, 55, 59, 64});
    auto* tabChord = dynamic_cast<SONote*>(EventAt(voice(1), 0));
    ASSERT_NE(tabChord, nullptr);
    CmdAddHead odd(tabChord, *head, 5);
    EXPECT_FALSE(odd.Execute());
    CmdAddHead string5(tabChord, *head, 10);
    ASSERT_TRUE(string5.Execute());
    EXPECT_EQ(tabChord->GetNote(string5.GetHead())._string, 5);
    EXPECT_EQ(tabChord->GetNote(string5.GetHead()).GetMidiKey(), 64);

    piece().GetStaff(0)->ChangeStaffType(1, false);
    auto* drumChord = dynamic_cast<SONote*>(EventAt(voice(0), 0));
    ASSERT_NE(drumChord, nullptr);
    const size_t heads = drumChord->_notes.size();
    CmdAddHead percussion(drumChord, *head, 2);
    EXPECT_TRUE(percussion.Execute());
    EXPECT_EQ(percussion.GetHead(), -1);
    EXPECT_EQ(drumChord->_notes.size(), heads);
}

// -- moving an event

TEST_F(RecordEditCommands, EventShiftPutsBackTheShiftAndTheBarsSpacingEntry)
{
    Event* event = EventAt(voice(0), 6);   // the third event of bar 1
    auto command = std::make_unique<CmdEventShift>(event);
    EXPECT_STREQ(command->GetName(), "Move note/rest");
    EXPECT_TRUE(command->HasDistance());
    EXPECT_TRUE(command->Execute());
    // the new spacing entry of value 0 is part of the state before the move
    const std::string start = Bytes();
    event->SetUserMove(250);
    MasterBar& b = bar(1);
    const int i = b.GetDistIndex(event->_time);
    b._nodeShifts[static_cast<size_t>(i)].shift = 90;
    command->SetAfter(250, 90);
    const std::string after = Bytes();
    ASSERT_NE(after, start);
    TheUndoManager().Push(std::move(command));
    TheUndoManager().Undo();
    EXPECT_EQ(EventAt(voice(0), 6)->_dxUser, 0);
    EXPECT_EQ(bar(1)._nodeShifts[static_cast<size_t>(i)].shift, 0);
    TheUndoManager().Redo();
    EXPECT_EQ(EventAt(voice(0), 6)->_dxUser, 250);
    EXPECT_EQ(bar(1)._nodeShifts[static_cast<size_t>(i)].shift, 90);
}

TEST_F(RecordEditCommands, EventShiftOfAGraceNoteKeepsToTheEvent)
{
    Event* event = EventAt(voice(1), 2);
    event->_grace = 1;
    const size_t entries = bar(0)._nodeShifts.size();
    CmdEventShift command(event);
    EXPECT_FALSE(command.HasDistance());
    EXPECT_EQ(bar(0)._nodeShifts.size(), entries);
    event->SetUserMove(-80);
    command.SetAfter(-80, 0);
    EXPECT_TRUE(command.Undo());
    EXPECT_EQ(event->_dxUser, 0);
    EXPECT_TRUE(command.Redo());
    EXPECT_EQ(event->_dxUser, -80);
}

// -- texts for the in-place editor

TEST_F(RecordEditCommands, PieceTextIsMadeForAnEmptySlotAndTakenAwayAgain)
{
    CmdAddPieceText command(doc.get(), 0, PieceHeader::kSubtitle);
    EXPECT_STREQ(command.GetName(), "Musiktiteltext zuf\xfcgen");
    ASSERT_EQ(piece().GetPieceText(PieceHeader::kSubtitle), nullptr);
    ASSERT_TRUE(command.Execute());
    ASSERT_NE(command.GetText(), nullptr);
    EXPECT_EQ(piece().GetPieceText(PieceHeader::kSubtitle), command.GetText());
    EXPECT_TRUE(command.Undo());
    EXPECT_EQ(piece().GetPieceText(PieceHeader::kSubtitle), nullptr);
    EXPECT_TRUE(command.Redo());
    EXPECT_NE(piece().GetPieceText(PieceHeader::kSubtitle), nullptr);
}

TEST_F(RecordEditCommands, PieceTextThatWasThereStaysWhenTheCommandIsTakenBack)
{
    TextObject* title = piece().SetTitle("Sonata");
    CmdAddPieceText command(doc.get(), 0, PieceHeader::kTitle);
    ASSERT_TRUE(command.Execute());
    EXPECT_EQ(command.GetText(), title);
    EXPECT_TRUE(command.Undo());
    ASSERT_EQ(piece().GetPieceText(PieceHeader::kTitle), title);
    EXPECT_EQ(title->GetPlainText(), "Sonata");
    CmdAddPieceText outside(doc.get(), 3, PieceHeader::kTitle);
    EXPECT_FALSE(outside.Execute());
}

TEST_F(RecordEditCommands, TextParagraphIsInsertedAtItsPlaceAndRemovedAgain)
{
    const int count = doc->NumVListElements();
    CmdAddVText command(doc.get(), 0);
    EXPECT_STREQ(command.GetName(), "Textabsatz zuf\xfcgen");
    ASSERT_TRUE(command.Execute());
    VText* text = command.GetText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(doc->FindVListElement(text), 0);
    EXPECT_EQ(doc->NumVListElements(), count + 1);
    EXPECT_TRUE(command.Undo());
    EXPECT_EQ(doc->NumVListElements(), count);
    EXPECT_FALSE(command.Undo());   // nothing of its own is left to take away
    EXPECT_TRUE(command.Redo());
    EXPECT_EQ(doc->NumVListElements(), count + 1);
    EXPECT_EQ(doc->FindVListElement(command.GetText()), 0);
    CmdAddVText past(doc.get(), doc->NumVListElements() + 1);
    EXPECT_FALSE(past.Execute());
}
