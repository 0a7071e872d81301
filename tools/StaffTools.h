// StaffTools.h: tools that apply one staff or voice operation to the staff,
// the gap between staves or the voice the user clicks: delete, duplicate,
// split, separate, join or resize a staff, insert a staff, combine two
// staves, select a staff or a voice, transpose a staff by a semitone. Each
// click is one undo step; the tool then ends, or waits for the next click
// when it stays.
#pragma once

#include "tools/Tool.h"

#include <string>

class Piece;
struct StaffRowHit;

// Right click or Esc ends the tool; "R" makes a one-time tool stay.
class TSelectorBase : public Tool
{
public:
    TSelectorBase(Doc* doc, bool stay) : Tool(doc), _stay(stay) {}
    ~TSelectorBase() override;

    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    virtual std::string HintText() const = 0;
    bool Stays() const { return _stay; }

protected:
    // After an operation: a one-time tool goes inert until the release.
    void Used();
    virtual bool TakesRepeatKey() const { return false; }
    virtual void OnToolKey(WPARAM) {}

    bool _stay;
    bool _inert = false;
    // The message of a refused operation, shown when the tool goes.
    std::string _refusal;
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
    void OnToolKey(WPARAM key) override;

private:
    void Apply(Piece& piece, int staff, unsigned keys, ToolResult& result);
    int _mode;
};

// Inserts a staff into the gap under the click (mode 0) or combines the two
// staves around it (mode 1).
class TStaffGapSelector : public TSelectorBase
{
public:
    TStaffGapSelector(Doc* doc, int mode, bool stay) : TSelectorBase(doc, stay), _mode(mode) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    std::string HintText() const override;
    // The gap a row hit points at: above the row for its upper half, below it otherwise.
    static int GapOf(const StaffRowHit& hit);

protected:
    bool TakesRepeatKey() const override { return true; }

private:
    int _mode;
};

// Adds the events of the clicked staff's active voice to the selection.
class TVoiceSelector : public TSelectorBase
{
public:
    explicit TVoiceSelector(Doc* doc) : TSelectorBase(doc, true) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    std::string HintText() const override;
};
