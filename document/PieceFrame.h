// PieceFrame.h: the shape through which a page shows one page frame of a piece:
// it draws the frame's systems, answers whether a click hits the frame, and
// moves or widens the piece when the frame is dragged.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "document/SystemClick.h"
#include "notation/IShapeBase.h"
#include "text/TextObject.h"

#include <memory>
#include <vector>

class BinaryStream;
class Piece;
class SystemLine;
struct PageFrameRect;

// A click on a page as the frames see it: the point in page coordinates
// (1/100 mm), the hit tolerance, and whether a hit makes the piece active.
struct PageClick
{
    CPoint point{0, 0};
    int tolerance = 0;
    bool activate = false;
    bool rightButton = false;
    bool shift = false;
    bool alt = false;
    // In roll view: the click in the document, and the view's zoom factor by which its x is drawn.
    CPoint docPoint{0, 0};
    double viewFactor = 1.0;
    int hitMode = 0;            // what the calling tool wants of a hit test (SystemHit)
    int clef = -1;              // the clef-change tool's clef; -1 asks
};

// The tool a click on a page frame asks for: a system's or a handle's, or a heading text's.
struct FrameToolRequest
{
    SystemToolRequest system;
    TextToolRequest text;
    explicit operator bool() const
    {
        return system.kind != SystemToolRequest::kNone || text.kind != TextToolRequest::kNone;
    }
};

// The answer of hover tracking over the action areas of a page or of the piece view: the area
// under the mouse (null for none), whether the hand cursor shows, and a redraw request
// (`kRedrawTool`) when an area's hovered state changed.
struct ActionHover
{
    const void* area = nullptr;
    bool handCursor = false;
    SystemToolRequest tool;
};

// What a click on a frame hands to the caller to refer to the piece.
struct PieceRef
{
    Piece* piece = nullptr;
};

// A handle drawn at a frame's bottom edge in shift mode.
struct FrameHandle
{
    CRect rect{0, 0, 0, 0};
    unsigned char visible = 0;
    unsigned char look = 0;       // 0 not fixable, 1 free, 2 fixed
    unsigned char spare = 0;
};

// The handles and bar-count label of one system in shift mode, set when the frame is drawn.
struct SystemHandles
{
    CRect upper{0, 0, 0, 0}, lower{0, 0, 0, 0}, label{0, 0, 0, 0};
    unsigned char upperVisible = 0, lowerVisible = 0;
};

class PieceFrame : public IShapeBase
{
public:
    static constexpr int kKind = 6;

    PieceFrame(Piece* piece, int frameIndex);

    // -- the shape
    void Draw(XDC& dc, CPoint ref) override;
    int GetKind() const { return kKind; }
    // The frame index when the click lies in the frame grown by the tolerance (left and top
    // edges in, right and bottom out); -1 otherwise and for an unclickable piece.
    int HitTest(const PageClick& click) const;
    // 0 outside the frame; otherwise the piece's item action for the click.
    int ItemAction(const PageClick& click) const;
    std::unique_ptr<PieceRef> CreatePieceRef(const PageClick& click) const;
    // (PieceClickRouting.cpp) The piece's tool for a click in the frame; a tool makes the piece
    // active when the click asks for it. Nothing for an unclickable piece.
    SystemToolRequest CreateTool(PageClick& click) const;
    FrameToolRequest CreatePageTool(PageClick& click) const;
    // (PieceItemClicks.cpp) The piece's item answers for the frame; nothing (false, no tool,
    // no hit) for an unclickable piece. A hit makes the piece active when the click asks for it.
    SystemToolRequest CreateItemTool(PageClick& click) const;
    bool IsOver(PageClick& click) const;
    SystemHit HitTestItems(PageClick& click) const;
    // Moving the piece from its frame: the skips and the top of a piece in the flow; with Shift
    // held, moving or widening an added or free piece in the step "change piece-position".
    SystemToolRequest CreateMoveTool(const PageClick& click) const;
    // What a drag from the click would do: 0 nothing, 1 the left skip, 2 the right skip, 3 move
    // frame 0 of a piece in the flow; for a free or added piece with Shift held, 4 a move and 5
    // a width change.
    int MoveKindForClick(const PageClick& click) const;
    void SetPosition(CPoint point, int y);
    // When writing, the piece writes itself; reading does nothing here.
    void Serialize(BinaryStream& s);

    // -- the moveable part; a drop in mode 1 moves a free or added piece by (value1, value2)
    void OnDrop(MoverSettings& settings) override;
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void SetPos(CPoint p) override;
    CPoint GetPos() const override { return _dragOrigin; }
    // -- the bounded part
    void UpdateBounds() override { _rect = CRect(0, 0, 0, 0); }
    CRect GetBounds() const override { return _rect; }
    CRect GetHitBounds() const override { return _rect; }

    void SetRect(const PageFrameRect& record);
    void SetBottomFromHeight(int h) { _rect.bottom = _rect.top + h; }
    SystemLine* GetFirstSystem() const;
    SystemLine* GetLastSystem() const;
    int GetFrameIndex() const { return _frameIndex; }
    Piece* GetPiece() const { return _piece; }

    FrameHandle _upperHandle, _lowerHandle;
    std::vector<SystemHandles> _systemHandles;   // one per system of the frame

private:
    bool Unclickable() const;
    void Activate(const PageClick& click) const;
    // The piece asked by ask unless the frame takes no clicks; an answer that converts to true
    // makes the frame's piece the active one.
    template <class Answer, class Ask>
    Answer AskActivating(const PageClick& click, Ask ask) const
    {
        if (Unclickable())
            return Answer{};
        Answer answer = ask();
        if (static_cast<bool>(answer))
            Activate(click);
        return answer;
    }

    Piece* _piece;
    int _frameIndex;
    CPoint _dragOrigin{0, 0};
    CRect _rect{0, 0, -1, -1};
};
