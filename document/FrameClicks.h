// FrameClicks.h: the answers of a piece's systems to a click on one of its page
// frames (frame -1: its roll view). The piece keeps the entry points its callers
// use (`Piece::CreateToolOnPage`, `Piece::HitTestOnPage` ...); the systems and
// their hit tests are the layout library's, which answers through this interface.
#pragma once

#include "document/SystemClick.h"
#include "platform/ScopedHook.h"

class Piece;
struct PageClick;

class FrameClicks
{
public:
    virtual ~FrameClicks() = default;
    // The tool a click asks for; in shift mode the frame's handles answer first.
    virtual SystemToolRequest CreateTool(const Piece& piece, PageClick& click, int frame) const = 0;
    // The item queries, asked of the frame's systems in order, the first answer winning.
    virtual bool IsOver(const Piece& piece, PageClick& click, int frame) const = 0;
    virtual SystemToolRequest CreateItemTool(const Piece& piece, PageClick& click, int frame) const = 0;
    virtual SystemHit HitTest(const Piece& piece, PageClick& click, int frame) const = 0;
    virtual int ItemAction(const Piece& piece, PageClick& click, int frame) const = 0;
};

// The installed answers (the layout library's, installed at program start); until then none:
// every click is refused.
const FrameClicks& TheFrameClicks();
// Installs `clicks` (not owned; nullptr takes them away).
void SetFrameClicks(const FrameClicks* clicks);
using ScopedFrameClicks = ScopedHook<&SetFrameClicks>;
