// ScoreRecording.cpp: real-time recording of the score window: where a recording
// starts and ends in the piece, the run through the score's player with the
// program's MIDI input, and the recorded notes written into the piece as one undo
// step "Midi-recording".
#include "mainwindow/DocController.h"

#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/RecordDialog.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "mainwindow/MixerWindow.h"
#include "mainwindow/ProgramMidi.h"
#include "midi/MidiSequencer.h"
#include "midi/piece/PiecePlayback.h"
#include "midi/piece/PieceRecording.h"
#include "voices/Voice.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The first bar whose first voice of `staff` holds nothing; the number of bars when none is empty.
int FirstEmptyRecordBar(Piece& piece, int staff)
{
    if (staff < 0 || staff >= piece.NumStaves() || piece.GetStaff(staff)->_voices.empty())
        return 0;
    const Voice& voice = *piece.GetStaff(staff)->_voices.front();
    for (int b = 0; b < piece.NumBars() && b < voice.GetBarCount(); ++b)
        if (voice.GetBarRecord(b)._count == 0)
            return b;
    return piece.NumBars();
}

int RecordStartBar(Piece& piece)
{
    RecordSettings& rs = piece._recordSettings;
    int bar = 0;
    if (rs._startMode == 1 && piece.HasBlockSelection()) {
        bar = piece.GetSelectedBlock(0)->firstBar;
    } else if (rs._startMode == 2) {
        bar = FirstEmptyRecordBar(piece, rs._recordStaff);
        // Split over two staves: the lower staff's first empty bar when it comes later.
        if (rs._split && rs._recordStaff + 1 < piece.NumStaves())
            bar = std::max(bar, FirstEmptyRecordBar(piece, rs._recordStaff + 1));
    }
    return bar;
}

}  // namespace

void DocController::StartRecord()
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (!piece)
        return;
    if (!piece->HasBlockSelection()) {
        DlgRecord();
        return;
    }
    PiecePlayback& playback = ScorePlayback();
    if (playback.IsPlaying())
        playback.Stop();
    const SelectedBlock& block = *piece->GetSelectedBlock(0);
    if (block.firstStaff == block.lastStaff)
        piece->_recordSettings._recordStaff = block.firstStaff;
    piece->_recordSettings._startMode = 1;
    piece->_recordSettings._endMode = 1;
    StartRecordingNow();
}

void DocController::DlgRecord()
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (!piece)
        return;
    ::DlgRecord dialog(*piece);
    if (dialog.DoModal(ovWindow(_h.Handle())) != 1)
        return;
    if (ScorePlayback().IsPlaying())
        ScorePlayback().Stop();
    StartRecordingNow();
}

bool DocController::StartRecordingNow()
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (!piece)
        return false;
    RecordSettings& rs = piece->_recordSettings;
    rs._recordStaff = std::clamp(static_cast<int>(rs._recordStaff), 0, std::max(0, piece->NumStaves() - 1));
    const int startBar = RecordStartBar(*piece);
    PiecePlayback::Run run;
    run.countInBars = std::clamp(static_cast<int>(rs._countInBars), 0, 3);
    run.metronome = rs._metronome;
    run.openEnd = true;
    // The recording keeps the tempo it starts with: the notes are quantised against one beat.
    run.lockTempo = true;
    if (rs._endMode == 1 && piece->HasBlockSelection()) {
        run.endBar = piece->GetSelectedBlock(0)->lastBar;
        run.stopAtEnd = true;
    }
    if (startBar > 0) {
        const std::vector<PlayOrderEntry> order = piece->BuildPlayOrder();
        const auto entry = std::find_if(order.begin(), order.end(),
                                        [&](const PlayOrderEntry& e) { return e.bar == startBar; });
        if (entry != order.end()) {
            run.startPosition = entry->startTime;
        } else if (!order.empty()) {
            // After the last bar: the recording begins where the piece ends.
            const PlayOrderEntry& last = order.back();
            run.startPosition = last.startTime + piece->GetBarList().GetBar(static_cast<unsigned>(last.bar))->GetLength();
        }
    }
    PiecePlayback& playback = ScorePlayback();
    playback.SetListener(this);
    playback.Metronome() = ProgramSequencer().Metronome();
    const float savedFactor = piece->_playSettings.tempoFactor;
    if (rs._tempoFactor > 0.0f)
        piece->_playSettings.tempoFactor = rs._tempoFactor;
    std::string error, notice;
    bool started = OpenProgramOutput(&error);
    _stepModeBeforePlay = _stepMode;
    _playSuspendedStepMode = true;
    _stepMode = false;
    if (started)
        started = playback.Record(*piece, run, startBar, rs._recordStaff, rs._split, ProgramSequencer().In(), &error,
                                  &notice);
    piece->_playSettings.tempoFactor = savedFactor;
    if (!started) {
        _playSuspendedStepMode = false;
        _stepMode = _stepModeBeforePlay;
        ShowMessageStr(error);
        return false;
    }
    // The level meters start dark with the recording.
    if (Midi::MixerController* mixer = ProgramMixer())
        mixer->StopPeakMeters();
    if (!notice.empty())
        ShowMessageStr(notice);
    // Recording without an input records nothing: the user hears so at once, not at the end.
    if (!ProgramSequencer().In().IsOpen())
        ShowMessageStr(_7_("No MIDI input is open: the recording will stay empty. Choose an input in the MIDI "
                           "devices dialog.",
                           "Kein MIDI-Eingang ist ge\xF6" "ffnet: die Aufnahme bleibt leer. W\xE4hlen Sie einen "
                           "Eingang im Dialog der MIDI-Ger\xE4te.",
                           "", "", "", "", ""));
    return true;
}

void DocController::OnRecordingDone(void* recorded)
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    const auto* midi = static_cast<const RecordedMidi*>(recorded);
    if (!piece || !midi)
        return;
    std::string error;
    try {
        PieceUndoStep(*piece, _7_("Midi-recording", "Midi-Aufnahme", "Midi-opname", "Midi-optagelse", "Midi-inspelning",
                                  "Enregistrement Midi", "Nahr\xE1v\xE1n\xED Midi"),
                      [&] {
                          if (!InsertRecordedMidi(*piece, *midi, &error))
                              throw std::runtime_error(error);
                      });
    } catch (const std::exception& e) {
        // The piece is as it was; the user hears why.
        if (*e.what())
            ShowErrorF("%s", e.what());
        ShowErrorF("%s", kRecordedMidiFailed);
        return;
    }
    doc->Reformat();
}
