// NotePopup.h: the property menu of a note or chord: deletion, note values,
// head shapes and sizes, spelling, visibility, stem, the change to a rest,
// symbols and, on tablature staves, guitar bends. A right click on a head (or
// a left double click) opens it; each entry is one undo step.
#pragma once

#include "tools/PropertyPopups.h"

#include <cstdint>

class SONote;
class EventData;

class TNotePopup : public TPopup
{
public:
    TNotePopup(Doc* doc, SONote* chord, int head, const EventData* templ);

    void OnLButtonDblclk(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    // The note-value entries: 0 shorter, 1 longer, 2 dot on or off, 3 the
    // template's value. False (and no undo step) when the value stays.
    bool ChangeNoteValue(int mode);

    // One entry of the bend table: its type, amount and caption.
    struct BendEntry
    {
        uint8_t type;
        uint8_t amount;
        const char* caption;
    };
    static const BendEntry* BendTable();   // 28 entries
    static constexpr int kBendCount = 28;

private:
    bool ActOnHead(int choice, ToolResult& result);
    void AddSymbol();
    void AddBend(int index);
    void ChooseHead();
    void OtherHeadSymbol();

    SONote* _chord;
    int _head;
    const EventData* _template;
    uint32_t _pressTick = 0;

    int _deleteNote = -1, _deleteHead = -1, _deleteChord = -1;
    int _half = -1, _double = -1, _dot = -1, _preset = -1, _tremolo = -1, _join = -1, _split = -1;
    int _select = -1, _flageolet = -1, _otherSymbol = -1, _small = -1, _parenthesis = -1, _enharmonic = -1,
        _side = -1;
    int _hidden = -1, _flip = -1, _toRest = -1, _symbol = -1, _drums = -1, _midi = -1;
    int _bendFirst = -1;
    XmlSourceEntries _xml;
};
