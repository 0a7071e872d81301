// LyricsTools.h: lyrics typed syllable by syllable under the notes: the
// palette's lyrics tool opens the syllable editor at a note; the editor stores
// every change into the syllable at once, and its keys walk through the verse
// (Space and hyphen to the next note, arrows to neighbouring notes and lines).
#pragma once

#include "tools/BaseTool.h"
#include "tools/TextEditor.h"

#include <memory>
#include <string>

class Event;
class TextObject;
class TLyricEditor;

class TLyricsTool : public BaseTool
{
public:
    TLyricsTool(Doc* doc, bool oneShot);
    ~TLyricsTool() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

private:
    bool _oneShot;
    TLyricEditor* _waiting = nullptr;
};

// The editor of one syllable (line `line` of the event's lyrics). It owns the
// text it edits; the syllable takes the text after every change.
class TLyricEditor : public TTextEditor
{
public:
    // Lines are added to the event's lyrics as needed.
    static TLyricEditor* Open(Doc* doc, Event* event, int line, bool cursorAtStart);
    ~TLyricEditor() override;

    Event* GetEvent() const { return _event; }
    int Line() const { return _line; }

    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    void OnChar(ToolResult& result, WPARAM ch, LPARAM data) override;

    // Lyric lines an event may have.
    static constexpr int kMaxLines = 20;

private:
    TLyricEditor(Doc* doc, std::unique_ptr<TextObject> text, Event* event, int line);
    // The syllable takes the text; the result asks for a new layout.
    void Store(ToolResult& result);
    // Opens the syllable of `target` (line `line`) in place of this editor.
    bool OpenAt(ToolResult& result, Event* target, int line, bool cursorAtStart, bool lineChanged = false);
    // The note after this one that a syllable typed at the end goes on to;
    // with "lyricsSkipRests" rests and tied-over notes are passed over (and
    // given the link of `sign`, a hyphen or an underscore).
    Event* NextForSign(char sign);

    std::unique_ptr<TextObject> _ownedText;
    Event* _event;
    int _line;
    std::string _openingText;
    bool _lineChanged = false;
    bool _swallow = false;
};
