// GraphicTool.h: the palette tool of the graphics page: it adds a copy of
// one of its prototype shapes (lines, beams, bar lines, wave and trill
// lines, rectangles, ovals, buttons, Bezier curves, guitar bends) at a note
// or rest, over a sequence of events, in a staff bar or on the page, and
// the held mouse draws it out; a picture from a file; or a new free piece.
#pragma once

#include "tools/BaseTool.h"
#include "tools/HintWindow.h"
#include "tools/PaletteTools.h"
#include "tools/ShapeRemovers.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ShapeBase;
class SnapShape;
class ToolFactory;

class TGraphicTool : public BaseTool, public PaletteTarget, public HelpWinHolder
{
public:
    static constexpr int kPrototypeCount = 44;
    static constexpr int kButtonRect = 36;
    static constexpr int kPicture = 101;
    static constexpr int kExportRect = 102;
    static constexpr int kNewPiece = 103;
    // The anchor kinds of the palette this tool places at.
    enum Anchor : int { kOnEvent = 0, kOnSequence = 1, kOnStaffBar = 2, kOnPage = 4 };

    explicit TGraphicTool(Doc* doc);
    ~TGraphicTool() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void Resume() override;
    void Activate() override;
    void Deactivate() override;

    // The palette's choice; the hint names it at once.
    void SetGraphicNumber(int number);
    void SetPaletteParams(int number, int) override { SetGraphicNumber(number); }
    void SetPaletteAnchor(int kind) override { _anchor = static_cast<unsigned char>(kind); }

    int GraphicNumber() const { return _graphicNumber; }
    int Anchor() const { return _anchor; }
    const ShapeBase* Prototype(int number) const;
    // The prototype index of a named shape ("buttonrect", "mouse", "focusrect", "bezier", "guitarbend"), -1 for none.
    int NamedPrototype(const std::string& name) const;
    // What the tool adds, for the hint beside the mouse.
    std::string HintText() const;

private:
    void PlaceShape(ToolResult& result, ClickInfo& click);
    void PlacePicture(ToolResult& result, ClickInfo& click);
    void PlaceExportRect(ToolResult& result, ClickInfo& click);
    void PlaceNewPiece(ToolResult& result, ClickInfo& click);
    // Shows the hint (while "showMouseHelp" is on).
    void ShowHint();

    bool _hintSet = false;
    int _graphicNumber = 0;
    unsigned char _anchor = 0;
    std::vector<std::unique_ptr<ShapeBase>> _prototypes;
    std::map<std::string, int> _names;
};

// Draws out a new snapshot area of the graphics tool; on the release the
// snapshot-area dialog names its file, and a cancelled dialog removes the area
// again with its step. A click without a drag gives a 5 mm square.
class TSnapRectCreator : public TSymbolMover
{
public:
    TSnapRectCreator(Doc* doc, SnapShape* area, std::unique_ptr<IExecutor> cancel, IMoveable* object, CPoint press,
                     CPoint from);
    ~TSnapRectCreator() override;

    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    SnapShape* _area;   // owned by its holder
    IMoveable* _holder;
    std::unique_ptr<IExecutor> _cancel;
};

const char* AddGraphicsCaption();

void RegisterGraphicTools(ToolFactory& factory);
