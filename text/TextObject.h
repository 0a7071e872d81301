// TextObject.h: a formatted text placed in the score or on a page: its
// position, optional click action, selection state, the mouse interfaces of
// placed objects, and the listener its owner registers to hear of changes.
// The base of the score texts and of page texts.
#pragma once

#include "notation/IShapeBase.h"
#include "text/TextBase.h"
#include "text/TextListener.h"
#include "voices/ActionHolder.h"
#include "voices/Selectable.h"

#include <cstdint>
#include <string>

class TextObject;
class TextVisitor;

// What a click on a text asks the editing layer for: the tool kind and what the
// tool is made with. The tools themselves belong to the editing layer.
struct TextToolRequest
{
    // kChanger: the text's pop-up with a remover (a heading text's own pop-up for a
    // piece text); kNoteNamePopup: the pop-up of an event's note-name text;
    // kAdditionRemover: removes the text from its event; kHandleMover: drags the handle
    // `handle` of a page text (0 the text, 1 left edge, 2 right edge, 3 vertically).
    enum Kind { kNone = 0, kMover, kRemover, kAction, kChanger, kNoteNamePopup, kAdditionRemover, kHandleMover };
    Kind kind = kNone;
    const char* undoCaption = nullptr;   // the caption of the undo step the tool runs in, if any
    bool verticalOnly = false;           // a mover limited to vertical moves
    bool quickDelete = false;            // a pop-up that deletes at once
    int handle = -1;                     // kHandleMover: the handle dragged
    int side = 0;                        // kHandleMover: the side of an edge drag
    CPoint click;      // the click, in the frame of the text's position
    CPoint position;   // the text's position when clicked (the drag origin)
    CPoint offset;     // click minus position
    // The text clicked (the tool edits it; the request does not own it).
    TextObject* text = nullptr;
    std::string action;
    // What the mover or pop-up removes the text with: the carrier of a score text
    // (kShapeRemover), a heading slot (kPieceTextRemover, `slot`), a page text left
    // empty (kVTextRemover), or a page text's element at `listIndex` (kBoxRemover).
    enum Remover { kNoRemover = 0, kShapeRemover, kPieceTextRemover, kVTextRemover, kBoxRemover };
    Remover remover = kNoRemover;
    int slot = -1;
    int listIndex = -1;
    // The undo step the tool runs in: over the piece, over the event, over the
    // document, or a page text's before-and-after record.
    enum Command { kNoCommand = 0, kPieceWrapCommand, kEventCommand, kDocWrapCommand, kVTextCommand };
    Command command = kNoCommand;
};



// The text edit session's observer while a text tool edits the text.
class TextEditObserver
{
public:
    virtual ~TextEditObserver() = default;
    virtual void OnTextChanged(TextObject& text) = 0;
};

class TextObject : public TextBase, public virtual IShapeBase, public ActionHolder, public Selectable
{
public:
    TextObject(TextStyleManager* manager, const TextParams& params);
    ~TextObject() override;

    using TextBase::Draw;
    using TextBase::HitTest;

    void NotifyChanged() override;
    // The point relative to (_x, _y) lies in the box.
    virtual bool HitTest(CPoint p) const;
    virtual void SerializeShape(BinaryStream& s);
    void SetX(int x) override { _x = x; }
    void SetY(int y) override { _y = y; }
    virtual void AcceptVisitor(TextVisitor& visitor);
    virtual void Dump() const;
    virtual void DumpShort() const;
    virtual void NotifyListenerCode1(int dx, int dy);
    virtual void NotifyListenerCode2();
    virtual void Detach();

    // IMoveable
    void OnKey(int key, MoverSettings& settings) override;
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void SetPos(CPoint p) override
    {
        _x = p.x;
        _y = p.y;
    }
    CPoint GetPos() const override { return CPoint(_x, _y); }
    // IBounded
    void UpdateBounds() override {}
    CRect GetBounds() const override { return GetBox(); }
    CRect GetHitBounds() const override { return GetBox(); }
    // IShapeBase
    void Draw(XDC& dc, CPoint anchor) override;

    void SetListener(TextListener* listener) { _pListener = listener; }
    void ClearListener() { _pListener = nullptr; }
    void SetEditObserver(TextEditObserver* observer) { _pEditObserver = observer; }
    TextListener* GetListener() const { return _pListener; }

    // In the box and on a character of a line.
    bool HitTestText(CPoint p) const;
    // -- the tools a click makes (TextObjectTools.cpp); p in the frame of (_x, _y).
    // A hit asks for a mover; asking for a mover empties the last quick text.
    TextToolRequest CreateMoveTool(CPoint p) const;
    // No hit: none; a context click: a remover; an action without Shift: the
    // action; else a mover.
    TextToolRequest CreateClickTool(CPoint p, bool contextClick, bool shift) const;
    // The right button during a drag flips the drag record's index between 0 and 1.
    MoverSettings& OnRightButtonDrag(MoverSettings& settings) const;
    void DrawWithFlags(XDC& dc, CPoint anchor, int flags);
    // Changes the vertical anchor without moving the text on the page.
    void ChangeVRefPos(uint8_t vrefpos);

    int32_t _x = 0;
    int32_t _y = 0;

protected:
    TextListener* _pListener = nullptr;
    TextEditObserver* _pEditObserver = nullptr;

private:
    void DrawAt(XDC& dc, CPoint anchor, int mode, bool registerAction, bool anchorLine, bool ownPen);
};

// The quick text that the last letter key applied (empty at start; emptied
// whenever a text is clicked for moving).
std::string& TheLastQuickText();
