// VText.h: a text paragraph of the document's vertical list: running text
// between pieces, document titles, or a text fixed on a page.
#pragma once

#include "document/VListElement.h"
#include "text/TextObject.h"
#include "text/TextParams.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class Doc;

// The state of a page text that its edit command keeps before and after a change.
struct VTextData
{
    int32_t preSpace = 0;
    bool dropTopSpace = true;
    unsigned char flags = 0;
    unsigned char variantMask = VListElement::kAllVariants;
    int32_t lskip = 0, rskip = 0;
    unsigned char placement = VListElement::kFlow;
    unsigned char origin = 0;
    unsigned char extra = 0;
    int32_t storedValue = 0;
    TextParams params;
};

class VText : public TextObject, public VListElement
{
public:
    // _flags bit 0: the text is the document's table of contents.
    static constexpr unsigned char kContentsFlag = 0x01;

    VText(Doc* doc, const TextParams& params, unsigned char placement);
    ~VText() override;

    // The width a flowing text takes: the type area less both indents.
    int ContainerWidth() const;
    void FitContainerWidth() override;
    void WriteBinary(BinaryStream& s) override;
    void NotifyListenerCode1(int dx, int dy) override;

    // -- the element
    std::unique_ptr<VListElement> Clone() const override;
    int GetY() const override { return _y; }
    void SetOrigin(CPoint p) override;
    int GetHeight(bool atPageTop) const override;
    IShapeBase* GetPlacedObject() override { return this; }
    int32_t GetKind() const override { return kText; }
    int GetBottom() const override { return _y + GetBox().Height(); }
    void WriteText(std::ostream& out) const override;
    void Read(BinaryStream& s, Doc* doc) override;
    void Write(BinaryStream& s) override;
    void Dump() const override;
    void OnPageFormatChanged(int printableWidth, int printableHeight) override;
    void PlaceAt(CPoint pageCorner, CPoint marginCorner, int y) override;
    // Calls the script's "GetTOCEntry" (style name, plain text, page number) and keeps a
    // non-empty answer; nothing without the function.
    void CollectTocEntries(lua_State* L, std::vector<std::string>& entries) override;
    void DumpPosition(std::ostream& out) const override;

    // -- drawing and moving
    void Draw(XDC& dc, CPoint anchor) override;
    // Keeps the drag's side for the next edge drag.
    void OnDrop(MoverSettings& settings) override;
    // As any placed text; Ctrl+D on a text fixed on a page also puts a copy at the same
    // place on the document's current page (VTextTools.cpp).
    void OnKey(int key, MoverSettings& settings) override;
    // The tool a click asks for (VTextTools.cpp); p in the frame of the text's position.
    // With `layout` a plain click grabs an edge, the top or the text by its handles.
    // An element marked unclickable answers nothing, nor does a text without an action
    // while the program's interaction mode is kActionsOnlyMode.
    static constexpr int kActionsOnlyMode = 6;
    TextToolRequest CreateTool(CPoint p, bool contextClick, bool shift, bool layout, int edgeTolerance,
                               int topTolerance, int interactionMode = 0) const;
    // The side of the last edge drag, program-wide (0 at start).
    static int& LastDragSide();
    // The entries of the text's context menu, in the program language: delete, properties.
    static std::vector<const char*> ContextMenuEntries();
    void MoveTo(int x, int y, MoverSettings& settings) override { MoveHandle(x, y, settings); }
    // Handle 0 moves the text, 1 and 2 its left and right edge, 3 only vertically.
    void MoveHandle(int x, int y, MoverSettings& settings);

    // -- state for undo, width and placement
    VTextData GetData() const;
    void SetData(const VTextData& data);
    void SetFixedWidth(bool on);
    void ChangePlacement(unsigned char placement);

    int32_t _storedValue = 0;

protected:
    void SetElementY(int y) override;

private:
    void Serialize(BinaryStream& s) override;
    int TypeAreaWidth() const;
    int LeftMarginOf(const MoverSettings& settings) const;
};
