// StaffTools.h: tools that apply one staff or voice operation to the staff,
// the gap between staves or the voice the user clicks: delete, duplicate,
// split, separate, join or resize a staff, insert a staff, combine two
// staves, select a staff or a voice, transpose a staff by a semitone. Each
// click is one undo step; the tool then ends, or waits for the next click
// when it stays.
#pragma once

#include "core/MusicTerms/Interval.h"
#include "tools/HintWindow.h"
#include "tools/Tool.h"

#include <string>

class MasterStaff;
class Piece;
struct StaffRowHit;

// What a selector points at: a staff, a staff gap or a voice of a piece.
struct SelectorTarget
{
    Piece* piece = nullptr;
    int index = -1;   // the staff, or the gap above that staff
    int voice = -1;   // the voice of the staff, counted from 0 (voice selector only)
    explicit operator bool() const { return piece != nullptr && index >= 0; }
    friend bool operator==(const SelectorTarget&, const SelectorTarget&) = default;
};

// Right click or Esc ends the tool; "R" makes a one-time tool stay. The
// target under the mouse is followed on every move, and a change repaints.
// While "showMouseHelp" is on, a hint beside the pointer says what a click
// does and how to leave the tool.
class TSelectorBase : public Tool, public HelpWinHolder
{
public:
    TSelectorBase(Doc* doc, bool stay) : Tool(doc), _stay(stay) {}
    ~TSelectorBase() override;

    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    virtual std::string HintText() const = 0;
    // Shows the hint beside the pointer (or writes it anew) while
    // "showMouseHelp" is on; the kinds' makers call it once the tool is made.
    void ShowHint();
    bool Stays() const { return _stay; }
    // The target under the mouse since the last move; empty when none.
    const SelectorTarget& Hovered() const { return _hovered; }

protected:
    // After an operation: a one-time tool goes inert until the release.
    void Used();
    virtual bool TakesRepeatKey() const { return false; }
    // A key of the kind; true when it changed the mode (the hint is written anew).
    virtual bool OnToolKey(WPARAM) { return false; }
    // The target at the mouse; empty when it points at none.
    virtual SelectorTarget TargetAt(ClickInfo& click, unsigned keys) = 0;
    // Follows the mouse: true when the target changed.
    bool FollowMouse(ClickInfo& click, unsigned keys);
    // Forgets the target: true when one was shown.
    bool ClearHover();
    // What the piece marks of a target: a whole staff, a gap, a voice's band.
    enum MarkKind : int { kMarkStaff = 0, kMarkGap = 1, kMarkVoice = 2 };
    void SetMarkKind(MarkKind kind) { _markKind = kind; }

    bool _stay;
    bool _inert = false;
    // The message of a refused operation, shown when the tool goes.
    std::string _refusal;

private:
    // Marks the target in its piece, or takes the mark away.
    void MarkTarget(const SelectorTarget& target, bool on) const;

    SelectorTarget _hovered;
    MarkKind _markKind = kMarkStaff;
};

// The operations on one staff; the mode numbers of the score-window commands.
class TStaffSelector : public TSelectorBase
{
public:
    enum Mode : int {
        kDelete = 0, kSpreadVoice = 1, kDuplicate = 2, kDrumMap = 3, kJoinVoices = 4, kSplitVoice = 5,
        kSeparateStaff = 6, kSelect = 7, kSize = 8, kUp = 200, kDown = 201,
    };
    TStaffSelector(Doc* doc, int mode, bool stay) : TSelectorBase(doc, stay), _mode(mode) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    std::string HintText() const override;
    int GetMode() const { return _mode; }

protected:
    bool TakesRepeatKey() const override { return true; }
    bool OnToolKey(WPARAM key) override;
    SelectorTarget TargetAt(ClickInfo& click, unsigned keys) override;
    // The staff under the click, made the active piece's, with the hover cleared.
    SelectorTarget TakeTarget(ClickInfo& click, unsigned keys);

private:
    void Apply(Piece& piece, int staff, unsigned keys, ToolResult& result);
    // The number of voices a split makes, asking the user where the chords
    // leave it open; 0 when the split does not happen.
    int ChooseSplitCount(const Voice& voice, bool& asked);
    int _mode;
};

// Transposes the clicked staff by the interval chosen when the tool was made.
class TStaffTransposer : public TStaffSelector
{
public:
    TStaffTransposer(Doc* doc, const Interval& interval, bool stay);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    std::string HintText() const override;
    const Interval& GetInterval() const { return _interval; }

private:
    Interval _interval;
};

// The chords of a voice by their size: all chords, those of three notes,
// those of four or more, and the largest.
struct ChordCounts
{
    int chords = 0, threes = 0, foursOrMore = 0, largest = 0;
};
ChordCounts CountChords(const Voice& voice);
// The notes that joining a staff's voices loses: those of a later voice with
// no chord of the first voice at their time.
int CountJoinLosses(const MasterStaff& staff);

// Inserts a staff into the gap under the click (mode 0) or combines the two
// staves around it (mode 1).
class TStaffGapSelector : public TSelectorBase
{
public:
    TStaffGapSelector(Doc* doc, int mode, bool stay) : TSelectorBase(doc, stay), _mode(mode) { SetMarkKind(kMarkGap); }

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    std::string HintText() const override;
    // The gap a row hit points at: above the row for its upper half, below it otherwise.
    static int GapOf(const StaffRowHit& hit);

protected:
    bool TakesRepeatKey() const override { return true; }
    SelectorTarget TargetAt(ClickInfo& click, unsigned keys) override;

private:
    int _mode;
};

// Adds the events of the clicked staff's active voice to the selection.
class TVoiceSelector : public TSelectorBase
{
public:
    explicit TVoiceSelector(Doc* doc) : TSelectorBase(doc, true) { SetMarkKind(kMarkVoice); }

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    std::string HintText() const override;

protected:
    SelectorTarget TargetAt(ClickInfo& click, unsigned keys) override;
};
