// ClefMeterSetters.h: the tools of the clef and the time signature at the
// start of a system. A left click changes the value, through a quick palette
// of pictures when the user asks for one ("useQuickPopupforClef",
// "useQuickPopupforMeter"), otherwise through the clef or time-signature
// dialog; a right click offers the value, the staff type or the bar control,
// and how the piece shows clefs or time signatures. Every change is one undo
// step.
#pragma once

#include "core/MusicTerms/Meter.h"
#include "tools/Tool.h"

#include <vector>

class BarNumbersBefore;
class MasterStaff;
class MeterReach;
class Piece;
class PopupMenuBuilder;
class ToolFactory;

// What the setters ask the user; the program asks with its palette and
// dialogs, a test puts its own answers in place (null restores the program's).
struct ClefMeterChoosers
{
    // The quick palette: the pictures' index picked, -1 when closed without a pick.
    using Palette = int (*)(HWND window, int kind, int cells);
    // The clef dialog: false when cancelled, else the clef.
    using ClefDialog = bool (*)(HWND window, int clef, int staffType, int& chosen);
    // The time-signature dialog: false when cancelled, else the meter.
    using MeterDialog = bool (*)(HWND window, const Meter& meter, int display, Meter& chosen);

    // The question whether the notes are redistributed to the bars of a new bar length.
    using Question = bool (*)(const char* text);

    static void SetPalette(Palette palette);
    static void SetClefDialog(ClefDialog dialog);
    static void SetMeterDialog(MeterDialog dialog);
    static void SetQuestion(Question question);
};

// The clefs and meters the quick palettes offer, in cell order; the cell
// after them opens the dialog.
const std::vector<int>& QuickPaletteClefs();
const std::vector<Meter>& QuickPaletteMeters();

// The clef at the start of bar `bar` of a system on piece staff `staff`.
class TClefSetter : public Tool
{
public:
    TClefSetter(Doc* doc, Piece* piece, int staff, int bar);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void BuildMenu(PopupMenuBuilder& menu);
    void Act(int choice, ToolResult& result);
    // The clef in force at the start of the bar.
    int CurrentClef() const;

private:
    bool SetClef(int clef, ToolResult& result);
    void RunClefDialog(ToolResult& result);
    void ChangeType(int type, bool bass, ToolResult& result);
    void SetDisplay(int display, ToolResult& result);
    MasterStaff* Staff() const;

    Piece* _piece;
    int _staff, _bar;
    int _clefItem = -1, _tuningItem = -1, _normal = -1, _drumMap = -1, _drumLine = -1, _guitar = -1, _bass = -1;
    int _display[3] = {-1, -1, -1};
    int _setup = -1;
};

// The time signature at the start of bar `bar` of a system.
class TMeterSetter : public Tool
{
public:
    TMeterSetter(Doc* doc, Piece* piece, int bar);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void BuildMenu(PopupMenuBuilder& menu);
    void Act(int choice, ToolResult& result);

    // One undo step "Change meter" from the bar on; the question about the
    // notes when the bar length changes in a piece with notes.
    bool ApplyMeter(const Meter& meter);
    // The bars the last meter change or deletion reached, told with the result where they are
    // known (the piece stood laid out).
    void TellBars(ToolResult& result) const;

private:
    void RunMeterDialog();
    void DeleteMeter();
    void SetDisplay(int display, ToolResult& result);
    // The first bar after `last` with a meter change of its own, or the end bar.
    int NextMeterChange(int last) const;
    // After a change of the meter over `reach` (the piece's notes kept in their bars): the bars
    // whose layout it changed, to tell.
    void NoteToldBars(const BarNumbersBefore& numbers, const MeterReach& reach);
    // After a change of the meter with the notes redistributed from bar `from` on (-1: the piece
    // was left alone): the bars from there to the piece's end, whose events moved; the bars before
    // it kept theirs.
    void NoteResortedBars(const BarNumbersBefore& numbers, int from);

    Piece* _piece;
    int _bar;
    // The bars the tool's last change reached, for the layout; none told where _told is false.
    bool _told = false;
    int _toldFirst = 0, _toldLast = -1;
    int _change = -1, _delete = -1, _setup = -1, _fillOn = -1, _fillOff = -1;
    int _display[4] = {-1, -1, -1, -1};
};

void RegisterClefMeterSetterTools(ToolFactory& factory);
