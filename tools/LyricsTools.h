// LyricsTools.h: lyrics typed syllable by syllable under the notes: the
// palette's lyrics tool opens the syllable editor at a note; the editor stores
// every change into the syllable at once, and its keys walk through the verse
// (Space and hyphen to the next note, arrows to neighbouring notes and lines).
#pragma once

#include "tools/BaseTool.h"
#include "tools/HintWindow.h"
#include "tools/PropertyPopups.h"
#include "tools/TextEditor.h"

#include <memory>
#include <string>
#include <utility>

class Event;
class TextObject;
class TLyricEditor;
class Voice;

class TLyricsTool : public BaseTool, public HelpWinHolder
{
public:
    TLyricsTool(Doc* doc, bool oneShot);
    ~TLyricsTool() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

    // A click in the lyrics under a staff finds the note above it: 7 mm higher.
    static constexpr int kClickLift = 700;

private:
    bool _oneShot;
    TLyricEditor* _waiting = nullptr;
};

// The editor of one syllable (line `line` of the event's lyrics). It owns the
// text it edits (the program-wide current lyric text, drawn in place of the
// syllable); the syllable takes the text after every change. Each editor is
// one undo step "Edit lyrics".
class TLyricEditor : public TTextEditor
{
public:
    // Lines are added to the event's lyrics as needed; null for a line out of
    // range or an event outside a piece.
    static TLyricEditor* Open(Doc* doc, Event* event, int line, bool cursorAtStart);
    ~TLyricEditor() override;

    Event* GetEvent() const { return _event; }
    int Line() const { return _line; }
    bool LineChanged() const { return _lineChanged; }
    bool Swallows() const { return _swallow; }

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    void OnChar(ToolResult& result, WPARAM ch, LPARAM data) override;

    // Lyric lines an event may have.
    static constexpr int kMaxLines = 20;

private:
    TLyricEditor(Doc* doc, std::unique_ptr<TextObject> text, Event* event, int line,
                 std::unique_ptr<CommandHolder> step);
    // The syllable takes the text (kept as a line while the text is empty);
    // the result asks for a new layout.
    void Store(ToolResult& result);
    // Writes the text into the syllable: lone link signs and "&" get their
    // lyric meaning.
    void WriteSyllable();
    // Opens the syllable of `target` (line `line`) in place of this editor.
    bool OpenAt(ToolResult& result, Event* target, int line, bool cursorAtStart, bool lineChanged = false,
                bool swallow = false);
    // The note after this one that a syllable typed at the end goes on to;
    // with "lyricsSkipRests" rests and tied-over notes are passed over (and
    // given the link of `sign`, a hyphen or an underscore).
    Event* NextForSign(char sign);
    // A passed event takes a lone link sign on this line.
    void CarryLink(Event& event, const char* sign);
    void MarkEditing(bool on);
    // What a key's edit may tell the window: whether the piece stood laid out with nothing waiting
    // as the key came, and the bars the edited syllable's links reached then.
    struct Reach
    {
        bool settled = false;
        int first = 0, last = -1;
    };
    Reach ReachBefore() const;
    // Tells the result the bars the key's edit changed, where the piece stood laid out as the key
    // came and the key moved none of the event's lines: the bars of the syllable's links before
    // and after the edit and, with `next`, of the syllable the editing went on to (line
    // `nextLine`) and all between. Where that does not hold, nothing is told and the window lays
    // out the whole piece.
    void TellReach(ToolResult& result, const Reach& before, const Event* next = nullptr, int nextLine = 0) const;
    // The editing ended in this event (its result pops the editor): the piece laid out by the bars
    // TellReach tells, or where it tells none the whole document.
    void TellPopped(ToolResult& result, const Reach& before) const;
    // The clipboard's syllables pasted from this event to `reached` (lines up to `linesBefore`
    // before the paste): the bars every line's links reach at both ends, before and after.
    void TellPasted(ToolResult& result, const Reach& before, int linesBefore, const Event* reached) const;
    // The syllable takes the text for good and the step is recorded (or
    // dropped when nothing changed); the editor then only waits to go.
    void Close();
    bool HandleKey(ToolResult& result, WPARAM key);

    std::unique_ptr<TextObject> _ownedText;
    Event* _event;
    int _line;
    std::string _openingText;
    int _openLines = 0;           // the event's lyric lines and the voice's count at the opening
    int _openVoiceLines = 0;
    bool _linesShifted = false;   // the key moved the event's lines down or up (Ctrl+Shift+Down, Up)
    Event* _wentTo = nullptr;     // the note and line OpenAt went on to
    int _wentToLine = 0;
    bool _touchedOthers = false;  // syllables were carried over to rests and tied notes
    bool _closed = false;
    bool _pasted = false;
    bool _lineChanged = false;
    bool _swallow = false;
    // The character that a Ctrl key handled here also sends is not typed.
    bool _skipChar = false;
};

// A press on a syllable: a plain click opens the syllable editor; a drag
// moves the lyrics: vertically those of the voice, of the line of music or of
// the event (or, from a lower line, the distance of the lines), sideways this
// syllable or all syllables of the event. The modes are chosen with the right
// button, Tab and the letters H, X (sideways) and V, Y (vertically); with
// Shift held at the press the drag's first 0.3 mm decide.
class TLyricMover : public Tool
{
public:
    TLyricMover(Doc* doc, Event* event, int line, CPoint press, bool shift);
    ~TLyricMover() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

    enum Mode : int { kUndecided = 0, kVertical = 1, kHorizontal = 2, kStill = 3 };
    int GetMode() const { return _mode; }

    // For the whole run: what a vertical drag moves (0 the voice, 1 the line
    // of music, 2 the event) and a horizontal one (1 the event's syllables,
    // 0 this syllable).
    static inline int _verticalSubMode = 0;
    static inline int _horizontalSubMode = 1;
    // A drag decides its direction once it is this far from the press.
    static constexpr int kDecideDistance = 30;

private:
    int Cursor() const;
    void NextSubMode();
    void ApplyHorizontal(int dx);
    // False when the new line distance would be too small.
    bool ApplyVertical(int y);
    // The syllable's height below the lyrics' base, as the settings place it.
    int SyllableY() const;
    void Release();
    // Tells the voice which syllables the mode now moves (drawn highlighted).
    void UpdateMark();

    Event* _event;
    int _line;
    CPoint _press;
    CPoint _moved{0, 0};       // the mouse's way since the press, as far as it counts
    int _startH = 0;           // the horizontal value when the drag began
    int _startY = 0;
    int _lastY = 0;
    int _mode;
    std::unique_ptr<TextObject> _text;
};

// The lyrics popup of one event: delete, verse numbers, join, left alignment.
class TLyricsChanger : public TPopup
{
public:
    TLyricsChanger(Doc* doc, Event* event, int line);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    Event* _event;
    int _line;
    int _delete = -1, _numbers = -1, _noNumbers = -1, _join = -1, _leftAligned = -1, _dump = -1;
};
