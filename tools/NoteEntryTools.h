// NoteEntryTools.h: entering notes and rests by clicks into a staff, and the
// head tools: the note tool (the notes palette's base tool), the inserters of
// a note or a rest, the head shifter that drags a head's pitch and edits the
// note from the keys while the button is held, the head adder and remover.
#pragma once

#include "tools/BaseTool.h"
#include "voices/EventAddress.h"

#include <memory>

class CmdAddNote;
class HelpWinHolder;
class EventData;
class NoteValue;
class SONote;
class Voice;

// Steps an event's note value: 0 one step longer, 1 one step shorter, 2 the
// dot on or off, 3 `value`; then the bar's times and the piece's layout are
// redone. False when the value stays as it was.
bool ChangeEventNoteValue(Event& event, int mode, const NoteValue* value = nullptr);

// The value a split of `event` keeps: a dotted value its undotted one (or the
// next shorter when the event does not start on a multiple of that), an
// undotted value the next shorter. Undefined (nominal 0) from a 128th on.
NoteValue SplitValueOf(const Event& event);
// Splits `event` by that value as one step "split note"; the rest of its
// duration follows as tied copies, or as rests with `rests`. `event` follows
// to the event standing there now. False when nothing was split.
bool SplitEventStep(Event*& event, bool rests);

// The staff a head is dragged on: the page y of its bottom line and the
// height of its eight steps, and where the mouse held the head.
struct StaffGrip
{
    int bottomY = 0;
    int height = 0;
    int grab = 0;   // the press's y below the line it took

    int LineAt(int y) const { return StaffLineAt(y - grab, bottomY, height); }
    // The grip of a click whose staff fields are filled, holding `line`.
    static StaffGrip OfClick(const ClickInfo& click, int line);
    // Follows the staff `staff` where the layout has put it now, when the
    // click lies over it (a reformat during the drag may have moved it).
    void Follow(Doc& doc, const ClickInfo& click, int staff);
};

// The base tool of the notes page: a click asks for the tool of the object
// under it, else for the insert tool of the place.
class TNoteTool : public BaseTool
{
public:
    explicit TNoteTool(Doc* doc);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    void Ask(ToolResult& result, ClickInfo& click, unsigned keys, bool right);
    EventData* _template;
};

// Inserts a note of the template on the clicked line before `next` (null:
// at the bar's end); turns into the head shifter when the mouse moves or a
// key is pressed while the button is held. The note's undo step is stored
// when the gesture ends, with the accidentals the right button gave it.
class TNoteInserter : public Tool, public TNotePlayer
{
public:
    TNoteInserter(Doc* doc, const EventAddress& at, EventData* templ, int line, const StaffGrip& grip);
    ~TNoteInserter() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    void GetSound(NotePreview& out) const override;

    SONote* Inserted() const { return _event; }

private:
    Tool* MakeShifter();
    void StoreStep();

    EventAddress _at;
    EventData* _template;
    int _line;
    StaffGrip _grip;
    SONote* _event = nullptr;
    std::unique_ptr<CmdAddNote> _step;   // the insertion until the gesture ends
};

// Inserts a rest (a bar rest for a whole-bar value into an empty bar).
class TRestInserter : public Tool
{
public:
    TRestInserter(Doc* doc, Voice* voice, int bar, Event* next, EventData* templ, bool wholeBar);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    void Insert(ToolResult& result);

    Voice* _voice;
    int _bar;
    Event* _next;
    EventData* _template;
    bool _wholeBar;
    bool _classicInput;
};

// Drags a head up and down the staff; keys edit the note while the button is
// held. The whole gesture is one undo step "Change pitch".
class THeadShifter : public Tool, public TNotePlayer
{
public:
    THeadShifter(Doc* doc, SONote* event, int head, int line, const StaffGrip& grip, EventData* templ);
    ~THeadShifter() override;
    // The shifter that takes over from `before` (same document, page, window).
    static THeadShifter* Following(const Tool& before, SONote* event, int head, int line, const StaffGrip& grip,
                                   EventData* templ);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    void GetSound(NotePreview& out) const override;

    // The hint that shows the head's velocity; null until a velocity key.
    const HelpWinHolder* Hint() const { return _hint.get(); }

    // The time after a line change within which a release takes it back.
    static constexpr uint32_t kQuickReleaseMs = 70;
    // Two tab digits typed within this time form one fret.
    static constexpr uint32_t kQuickKeyMs = 300;

private:
    void ChangeLine(ToolResult& result, int line);
    bool ChangeNoteValue(int mode);   // 0 longer, 1 shorter, 2 dot
    void SetVelocity(int delta, bool absolute);
    void StepAccidental();
    void AddGraceNote(ToolResult& result);
    void SetHeadFamily(int family);
    void SetFret(int digit, bool quick);
    void AddInterval(int steps);
    void Relayout();

    SONote* _event;
    int _head;
    int _line;
    int _startLine;
    StaffGrip _grip;
    EventData* _template;
    bool _keysUsed = false;
    bool _changed = false;
    bool _rightClick = false;
    bool _pieceFixed = false;
    uint32_t _lastLineChange;
    std::unique_ptr<HelpWinHolder> _hint;
};

// Adds a head to a chord on the clicked line, then acts as an inserter.
class THeadAdder : public Tool, public TNotePlayer
{
public:
    THeadAdder(Doc* doc, SONote* event, int line, const StaffGrip& grip, EventData* templ);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    void GetSound(NotePreview& out) const override;

private:
    Tool* MakeShifter();

    SONote* _event;
    int _line;
    StaffGrip _grip;
    EventData* _template;
    int _head = -1;
};

// Deletes one head of a chord of several.
class THeadRemover : public Tool
{
public:
    THeadRemover(Doc* doc, SONote* event, int head) : Tool(doc), _event(event), _head(head) {}

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }

private:
    SONote* _event;
    int _head;
};
