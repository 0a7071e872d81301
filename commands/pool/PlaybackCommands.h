// PlaybackCommands.h: the named commands that change the tempo, the volume and the
// metronome of playback ("IncTempo", "IncVolume", "ToggleMetronomeClick", ...), and
// the seam through which they reach the program's player.
//
// The active piece's play settings always take the new values, so that the next
// run plays with them and the document keeps them; while a run plays, the player
// hears them at once.
#pragma once

class Doc;
class Piece;

// What the program's player offers these commands; installed by the program.
class PlaybackControl
{
public:
    virtual ~PlaybackControl() = default;
    // While a run plays: its tempo factor times `factor`, at once; the new factor. 0 when nothing plays.
    virtual float ScaleRunTempo(float factor) = 0;
    // While a run plays: its main volume becomes `volume` (0..127) at once.
    virtual void SetRunMainVolume(int volume) = 0;
    // While a run plays: its metronome switched; the new state in `on`. False when nothing plays.
    virtual bool ToggleRunMetronome(bool& on) = 0;
};

PlaybackControl* ThePlaybackControl();
void SetPlaybackControl(PlaybackControl* control);   // not owned; null: none

// The factors of the commands (single precision, as the commands have always stored them).
constexpr float kPlayStepUp = 1.15f;
constexpr float kPlayStepDown = 0.86956525f;   // 1 / 1.15
constexpr float kPlaySmallUp = 1.03f;
constexpr float kPlaySmallDown = 0.97087383f;   // 1 / 1.03

// The tempo factor of the piece (and of a run that plays) times `factor`.
void ScalePlayTempo(Piece& piece, float factor);
// The piece's main volume times `factor`, rounded half away from zero, 0..127.
void ScalePlayVolume(Piece& piece, float factor);
// The metronome of the run that plays, or else the piece's own setting, switched; the new state.
bool TogglePlayMetronome(Piece& piece);

// The handlers of the named commands (nothing without an active piece).
namespace PlaybackCommands {
void IncTempo(Doc& doc);
void DecTempo(Doc& doc);
void SmallIncTempo(Doc& doc);
void SmallDecTempo(Doc& doc);
void IncVolume(Doc& doc);
void DecVolume(Doc& doc);
void SmallIncVolume(Doc& doc);
void SmallDecVolume(Doc& doc);
void ToggleMetronomeClick(Doc& doc);
}  // namespace PlaybackCommands
