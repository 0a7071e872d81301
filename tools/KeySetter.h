// KeySetter.h: the tool of a key signature in a system: a left click chooses
// another key; a right click offers the key, the transposition of the piece
// or of the instrument, and whether the staff shows key signatures.
#pragma once

#include "tools/Tool.h"

class Piece;
class PopupMenuBuilder;
class ToolFactory;

class TKeySetter : public Tool
{
public:
    TKeySetter(Doc* doc, Piece* piece, int bar, int staff);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void BuildMenu(PopupMenuBuilder& menu);
    // The key of a cell of the quick key palette: cells 0 to 7 that many
    // sharps, 8 none, 9 to 15 one to seven flats (negative); -1 picks none.
    static bool KeyOfQuickCell(int cell, int& key);
    // The cell of the quick palette that shows `key` (no sharps or flats: the first).
    static int QuickCellOfKey(int key);
    bool Act(int choice, ToolResult& result);

    // The key chooser: answers false when cancelled, else the key (-7 .. 7)
    // and whether the notes' accidentals follow. A test puts its own in place.
    using KeyChooser = bool (*)(HWND window, int current, int& key, bool& adapt);
    static void SetKeyChooser(KeyChooser chooser);

private:
    void ChangeKey(ToolResult& result);
    // The quick key palette at the mouse: a different key is set at once.
    void RunQuickKeys(ToolResult& result, const ClickInfo& click);
    HWND Window() const;

    Piece* _piece;
    int _bar, _staff;
    int _state = 0;   // 0 idle, 1 a left-button gesture, 2 a right-button gesture
    bool _quickDone = false;   // the quick palette took the click: the release only ends the tool
    int _change = -1, _transposePiece = -1, _transposeStaff = -1, _keyOff = -1;
};

void RegisterKeySetterTools(ToolFactory& factory);
