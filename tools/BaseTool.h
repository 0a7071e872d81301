// BaseTool.h: the base tool of the palettes and the small pieces every tool
// shares: the Ctrl and Shift keys of a base tool (selection and move mode),
// the anchor search of tools that attach objects, the tool that swallows one
// click, the sound of an edited note and the template of new notes.
#pragma once

#include "platform/ScopedHook.h"
#include "tools/Tool.h"

#include <vector>

class Event;
class EventData;
struct NotePreview;

// Whether the Ctrl selector selects bars (1) or events (0); for the whole run.
struct SelectionMode
{
    static inline int _mode = 0;
};

// The note value and kind the note tools enter; one for the program.
EventData& TheNoteTemplate();

class BaseTool : public Tool
{
public:
    // What FindAnchor looks for: an event (0, 1), a staff (2, 3), nothing (4).
    enum AnchorKind : int { kAnchorEvent = 0, kAnchorEventToo = 1, kAnchorStaff = 2, kAnchorStaffToo = 3,
                            kAnchorNone = 4 };

    explicit BaseTool(Doc* doc) : Tool(doc) {}

    // Ctrl pushes the selector (a double tap within 270 ms first switches
    // between event and bar selection); Shift pushes the move-mode tool.
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    // Another key came after the last Ctrl press (Ctrl+Z, say): the next Ctrl press is no
    // double tap. The selector Ctrl pushed tells it, since the keys go to the selector then.
    void ForgetCtrlTap() { _lastCtrlTick = 0; }
    // A right press goes to the tool the object under the click offers.
    void ForwardRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys);

    // True when this Ctrl press follows the previous one within 270 ms.
    bool IsDoubleTap();
    // Whether an object can be anchored at the click; a failed search is
    // reported as a problem message.
    bool FindAnchor(ClickInfo& click, int kind);

    static constexpr uint32_t kDoubleTapMs = 270;

private:
    uint32_t _lastCtrlTick = 0;
};

// Swallows one click: pushed by the press, popped by the release.
class TNullTool : public Tool
{
public:
    TNullTool(bool redraw, bool update) : Tool(nullptr), _redraw(redraw), _update(update) {}

    void OnLButtonDown(ToolResult& result, ClickInfo&, unsigned) override { Fire(result); }
    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { Fire(result); }
    void OnLButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }

private:
    void Fire(ToolResult& result);
    bool _redraw;
    bool _update;
    bool _fired = false;
};

// Where the tools' note previews go; the player installs its own. The
// default plays nothing.
class NotePreviewPlayer
{
public:
    virtual ~NotePreviewPlayer() = default;
    // Sounds the notes, silencing the previous preview first.
    virtual void Play(const NotePreview& preview) = 0;
    virtual void Stop() = 0;
};
NotePreviewPlayer& TheNotePreviewPlayer();
void SetNotePreviewPlayer(NotePreviewPlayer* player);
using ScopedNotePreviewPlayer = ScopedHook<&SetNotePreviewPlayer>;

// The sound of the note a tool edits: the edited head, or the whole chord.
class TNotePlayer
{
public:
    virtual ~TNotePlayer() = default;
    // The sound of the edited head only.
    virtual void GetSound(NotePreview& out) const = 0;
    // Sounds the note when "playMouseInput" is on: the chord when
    // "playCompleteChord" is on and the staff is not a percussion staff.
    void PlayNote(Doc* doc, const Event* event) const;
    static void StopNote();
};
