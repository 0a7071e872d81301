// VListElement.h: an entry of the document's vertical list (pieces, page texts,
// free symbols and shapes, vertical skips, page breaks) with its placement on
// the pages, its native record and its common Oxel lines.
#pragma once

#include "core/stream/CPoint.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class Doc;
class IShapeBase;
class PieceFrame;
class XDC;
struct lua_State;

class VListElement
{
public:
    // What GetKind returns, and what the native document stores before each element.
    enum Kind : int32_t { kPiece = 0, kText = 1, kPageBreak = 2, kShape = 3, kSkip = 4, kSymbol = 5 };
    static constexpr int32_t kLastKind = kSymbol;
    // _placement: in the flow, at the flow position without taking space, fixed on a page.
    enum Placement : unsigned char { kFlow = 0, kAttached = 1, kFixed = 2 };
    // _flags bit 7: never start a new page before this element.
    static constexpr unsigned char kNoFormfeed = 0x80;
    static constexpr unsigned char kAllVariants = 255;
    // The colour of the line that shows an element's space above it.
    static constexpr uint32_t kSpacingColor = 0x64D2FF;

    explicit VListElement(unsigned char placement);
    VListElement(Doc* doc, unsigned char placement);
    VListElement(const VListElement&) = default;
    VListElement& operator=(const VListElement&) = delete;
    virtual ~VListElement();

    virtual std::unique_ptr<VListElement> Clone() const { return nullptr; }

    // The vertical formatting gives the element its y through SetY; the element
    // turns it into its own position (kinds differ in how the pre-space counts).
    void SetY(int y) { SetElementY(y); }
    virtual int GetY() const = 0;
    virtual void SetOrigin(CPoint p) = 0;
    virtual int GetHeight(bool atPageTop) const = 0;
    // The page parts of an element that runs over several pages; only a piece
    // has them, every other element fits on one page (empty).
    virtual std::vector<PieceFrame*> BreakIntoPages() { return {}; }
    // What the page draws and clicks for this element, or null.
    virtual IShapeBase* GetPlacedObject() { return nullptr; }
    virtual int32_t GetKind() const = 0;
    virtual int GetBottom() const = 0;

    // Oxel: the common lines "VSep", "NoFormfeed", "Invisible", "Unclickable".
    virtual void WriteText(std::ostream& out) const;
    virtual void Read(BinaryStream& s, Doc* doc) = 0;
    virtual void Write(BinaryStream& s) = 0;
    // The base fields, one routine for both directions.
    virtual void Serialize(BinaryStream& s);
    virtual void Dump() const;
    virtual void OnPageFormatChanged(int printableWidth, int printableHeight);
    // Draws the space the element keeps above itself, from the origin p to the element's point q.
    virtual void DrawSpacing(XDC& dc, CPoint p, CPoint q) const;
    void Format() { FormatElement(); }
    virtual void SetRect(CPoint position, CPoint size);
    virtual void PlaceAt(CPoint pageCorner, CPoint marginCorner, int y);
    // Appends the element's table-of-contents lines.
    virtual void CollectTocEntries(lua_State* L, std::vector<std::string>& entries);
    virtual void DumpPosition(std::ostream& out) const;
    // The element's layout values as Lua table fields; here its own placement fields.
    virtual void WriteParameters(std::ostream& out);

    void SetPlacementMode(unsigned char placement) { _placement = placement; }
    // Into the flow (0) or fixed on a page (2) at x, y with the width; the current
    // placement or any other value changes nothing. Returns whether it changed.
    bool SetPlacement(unsigned char placement, int x, int y, int width);
    // Asks the owning document to lay the vertical list out again; nothing without one.
    void RequestReformat() const;

    bool IsFlowing() const { return _placement == kFlow; }
    bool IsFixed() const { return _placement == kFixed; }
    bool HasNoFormfeed() const { return (_flags & kNoFormfeed) != 0; }
    // Whether the element takes part while the document shows variant n.
    bool InVariant(int n) const { return n < 0 || n > 6 || (_variantMask & (1u << (n + 1))) != 0; }

    Doc* _pDoc = nullptr;
    int32_t preSpace = 0;              // 1/100 mm; for a fixed element its y on the page
    bool _dropTopSpace = true;         // a Formfeed: the automatic flag
    unsigned char _flags = 0;
    unsigned char _variantMask = kAllVariants;
    bool _breakAfter = false;
    unsigned char _placement = kFlow;
    unsigned char origin = 0;          // fixed: 1 paper corner, 0 margin corner
    int32_t _pageFrom = -1, _pageTo = -1;
    int32_t lskip = 0, rskip = 0;
    unsigned char _extra = 0;
    bool _unclickable = false;
    bool _invisible = false;
    bool _excluded = false;            // not stored

protected:
    virtual void SetElementY(int y) = 0;
    virtual void FormatElement() {}
};

// A vertical empty space in the flow.
class VSkip : public VListElement
{
public:
    explicit VSkip(Doc* doc = nullptr, int height = 0);

    std::unique_ptr<VListElement> Clone() const override;
    int GetY() const override { return _y; }
    void SetOrigin(CPoint) override {}
    int GetHeight(bool) const override { return _height; }
    int32_t GetKind() const override { return kSkip; }
    int GetBottom() const override { return _y + _height; }
    void WriteText(std::ostream& out) const override;
    void Read(BinaryStream& s, Doc* doc) override;
    void Write(BinaryStream& s) override;
    void Serialize(BinaryStream& s) override;
    void PlaceAt(CPoint pageCorner, CPoint marginCorner, int y) override;

    int32_t _height = 0;
    int32_t _y = 0;

protected:
    void SetElementY(int y) override { _y = y; }
};

// A page break: the user's ("NewPage") or one the program set when it froze the
// page breaks ("AutoNewPage", kept in _dropTopSpace).
class Formfeed : public VListElement
{
public:
    // Taller than any page, so the next element always starts a new one.
    static constexpr int kHeight = 300000;

    explicit Formfeed(Doc* doc = nullptr, bool automatic = false);

    bool IsAutomatic() const { return _dropTopSpace; }
    std::unique_ptr<VListElement> Clone() const override;
    int GetY() const override { return 0; }
    void SetOrigin(CPoint) override {}
    int GetHeight(bool) const override { return kHeight; }
    int32_t GetKind() const override { return kPageBreak; }
    int GetBottom() const override { return preSpace; }
    void WriteText(std::ostream& out) const override;
    void Read(BinaryStream& s, Doc* doc) override;
    void Write(BinaryStream& s) override;
    void PlaceAt(CPoint pageCorner, CPoint marginCorner, int y) override;

protected:
    void SetElementY(int) override {}
};
