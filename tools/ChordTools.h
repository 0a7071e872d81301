// ChordTools.h: chord symbols entered and changed with the mouse and keys:
// the palette's chord tool opens the chord editor at a note, the editor
// checks the chord name as it is typed and walks from note to note, and the
// mover drags a chord, plays it and switches its display flags.
#pragma once

#include "tools/BaseTool.h"
#include "tools/TextEditor.h"

#include <functional>
#include <memory>
#include <string>

class CommandHolder;
class Event;
class EventChord;
class TextObject;

class TChordEditor;

// The palette's chord tool (and, pushed by "PushChordTool", the one-shot tool
// for one chord).
class TChordTool : public BaseTool
{
public:
    TChordTool(Doc* doc, bool oneShot);
    ~TChordTool() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

private:
    bool _oneShot;
    TChordEditor* _waiting = nullptr;   // made by the press, pushed by the release
};

// The in-place editor of one chord symbol. It owns the text it edits (a
// temporary text of the chord style) and stores the chord when it goes.
class TChordEditor : public TTextEditor
{
public:
    // `command` may be null: the editor then opens its own step "Change chordsymbol".
    TChordEditor(Doc* doc, std::unique_ptr<TextObject> text, EventChord* chord,
                 std::unique_ptr<CommandHolder> command);
    ~TChordEditor() override;

    // The editor of the chord of `event` (a new empty chord is attached when
    // it has none; `command`, when given, is opened before that).
    static TChordEditor* Open(Doc* doc, Event* event, std::unique_ptr<CommandHolder> command);

    // The text is empty or names a chord.
    bool IsValid() const;
    EventChord* Chord() const { return _chord; }

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    void OnChar(ToolResult& result, WPARAM ch, LPARAM data) override;

private:
    // Marks the text red while it names no chord.
    void ShowValidity();
    void ShowInvalidChord() const;
    // Moves the editing to the chord of `target` (false: none, nothing done).
    bool MoveTo(ToolResult& result, Event* target);

    std::unique_ptr<TextObject> _ownedText;
    EventChord* _chord;
    Event* _event;
    std::string _openingText;
    int _rootRestore = 0;   // 1 hide the root again, -1 show it, 0 nothing
};

// Drags a chord symbol (this one, all of its line, or the staff's chord
// height), plays it with Space and switches its display flags by keys; a
// plain click opens the editor.
class TChordMover : public Tool
{
public:
    TChordMover(Doc* doc, EventChord* chord, CPoint press);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

    // The move mode of every chord mover: 0 this chord, 1 the chords of its
    // line, 2 the staff's chord height. Every new mover starts at 0.
    static inline int _mode = 0;

private:
    void NextMode();
    int ModeCursor() const;

    EventChord* _chord;
    Event* _event;
    CPoint _press;
    CPoint _start;
    bool _keyUsed = false;
    bool _changed = false;   // moved, or a key changed the chord
};

// The error text of a chord name that is not valid.
std::string InvalidChordText(const std::string& text);

// What the chord and grid tools share.
class Piece;
class SystemLine;
// The next (previous) event of the voice whose staff its system shows.
Event* NextChordPosition(const Event* event);
Event* PreviousChordPosition(const Event* event);
bool CursorAtTextStart(const TextObject& text);
bool CursorAtTextEnd(const TextObject& text);
// The system of the piece's layout that holds bar `bar`; null without one.
const SystemLine* ChordSystemOfBar(Piece& piece, int bar);
// Every event of the staff's voices in bars first..last (all bars for -1).
void ForEachStaffEvent(Piece& piece, int staff, int first, int last, const std::function<void(Event&)>& visit);
class EventAddition;
class MasterStaff;
// After a mover put the chord symbol or grid `moved` of `event` at height y:
// mode 1 gives the others of its kind (`sameKind`) on the staff in this line of
// music that height; mode 2 makes it the staff's height (`staffHeight`, in
// staff units) and puts every one of the staff back to it (`reset`).
void SpreadAttachmentHeight(Event& event, const EventAddition* moved, int mode, int y,
                            const std::function<bool(const EventAddition*)>& sameKind,
                            int32_t MasterStaff::*staffHeight, void (Event::*reset)());
