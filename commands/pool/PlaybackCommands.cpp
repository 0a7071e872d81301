// PlaybackCommands.cpp: tempo, volume and metronome of the active piece and of the run that plays.
#include "commands/pool/PlaybackCommands.h"

#include "document/Doc.h"
#include "document/Piece.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<PlaybackControl*> gPlaybackControl{nullptr};

Piece* PlaybackPiece(Doc& doc)
{
    return doc.GetActivePieceIndex() < 0 ? nullptr : doc.GetActivePiece();
}

void ScaleTempoOf(Doc& doc, float factor)
{
    if (Piece* piece = PlaybackPiece(doc))
        ScalePlayTempo(*piece, factor);
}

void ScaleVolumeOf(Doc& doc, float factor)
{
    if (Piece* piece = PlaybackPiece(doc))
        ScalePlayVolume(*piece, factor);
}

}  // namespace

PlaybackControl* ThePlaybackControl()
{
    return gPlaybackControl.load();
}

void SetPlaybackControl(PlaybackControl* control)
{
    gPlaybackControl = control;
}

void ScalePlayTempo(Piece& piece, float factor)
{
    if (!(factor > 0.0f))
        return;
    float& stored = piece._playSettings.tempoFactor;
    PlaybackControl* control = ThePlaybackControl();
    const float running = control ? control->ScaleRunTempo(factor) : 0.0f;
    // The run's factor is the one heard; the piece keeps it for the next run.
    stored = running > 0.0f ? running : (stored > 0.0f ? stored : 1.0f) * factor;
}

void ScalePlayVolume(Piece& piece, float factor)
{
    if (!(factor > 0.0f))
        return;
    const long scaled = std::lround(static_cast<double>(piece._playSettings.volume) * static_cast<double>(factor));
    const int volume = static_cast<int>(std::clamp(scaled, 0L, 127L));
    piece._playSettings.volume = static_cast<unsigned char>(volume);
    if (PlaybackControl* control = ThePlaybackControl())
        control->SetRunMainVolume(volume);
}

bool TogglePlayMetronome(Piece& piece)
{
    bool on = false;
    PlaybackControl* control = ThePlaybackControl();
    if (control && control->ToggleRunMetronome(on))
        return on;
    // Nothing plays: the next run of the piece clicks, or no longer does.
    piece._playSettings.metronome = !piece._playSettings.metronome;
    return piece._playSettings.metronome;
}

namespace PlaybackCommands {

void IncTempo(Doc& doc) { ScaleTempoOf(doc, kPlayStepUp); }
void DecTempo(Doc& doc) { ScaleTempoOf(doc, kPlayStepDown); }
void SmallIncTempo(Doc& doc) { ScaleTempoOf(doc, kPlaySmallUp); }
void SmallDecTempo(Doc& doc) { ScaleTempoOf(doc, kPlaySmallDown); }
void IncVolume(Doc& doc) { ScaleVolumeOf(doc, kPlayStepUp); }
void DecVolume(Doc& doc) { ScaleVolumeOf(doc, kPlayStepDown); }
void SmallIncVolume(Doc& doc) { ScaleVolumeOf(doc, kPlaySmallUp); }
void SmallDecVolume(Doc& doc) { ScaleVolumeOf(doc, kPlaySmallDown); }

void ToggleMetronomeClick(Doc& doc)
{
    if (Piece* piece = PlaybackPiece(doc))
        TogglePlayMetronome(*piece);
}

}  // namespace PlaybackCommands
