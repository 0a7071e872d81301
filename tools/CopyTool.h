// CopyTool.h: copies the selection to the place clicked next: a block of
// bars (staves by bars), a range of notes and rests, or, in paste mode, the
// bars held on the clipboard as the program's music text. A right click or
// Escape cancels; an error is shown on the release.
#pragma once

#include "tools/Tool.h"

#include <string>

class Piece;

class TCopyTool : public Tool
{
public:
    enum Mode { kCopy = 0, kPaste = 1 };

    TCopyTool(Doc* doc, int mode);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

    // Copies the block selected in `source` to staff `staff`, bar `bar` of `destination` as a click
    // there does, and fills `result` for the window: the bars the copy reached told, or none.
    void CopyBlockInto(ToolResult& result, Piece& destination, Piece& source, int staff, int bar);

    // Pastes the bars on the clipboard at staff `staff`, bar `bar` of `destination` as a click there
    // in paste mode does, and fills `result` as CopyBlockInto does.
    void PasteInto(ToolResult& result, Piece& destination, int staff, int bar);

    // What the tool tells the user to do (the hint of the mouse help).
    const std::string& Hint() const { return _hint; }
    // The message of a block-copy result (1 too close to the bottom, 2, 3 overlap); "" for others.
    static const char* CopyErrorText(int code);

private:
    void Paste(Piece& destination, int staff, int bar);
    void CopyEventsTo(ToolResult& result, ClickInfo& click, unsigned keys, Piece& destination);
    // The block selected in `source` copied as one step named `caption`; with `marksMove` (and the
    // setting) the copy becomes the destination's block.
    void CopyBlockTo(Piece& destination, Piece& source, int staff, int bar, const char* caption, bool marksMove);
    void Fail(int code);

    int _mode;
    Piece* _source;
    std::string _hint;
    std::string _error;
    bool _failed = false;
    // The bars the last block copy or paste reached, told to the window's layout; untold, the whole
    // piece.
    bool _told = false;
    int _toldFirst = 0, _toldLast = -1;
};
