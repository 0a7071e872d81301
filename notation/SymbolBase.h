// SymbolBase.h: the base of drawable symbols shown by attachments: size, position, anchor, kind.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "notation/SymbolTools.h"
#include "voices/Selectable.h"

#include <cstdint>
#include <memory>
#include <string>

class BinaryStream;
class MasterStaff;
class NameList;
class ParTab;
class XDC;

// Bits 0-6: size index (0 NORMAL, 1 SMALL); bit 7: not chosen explicitly.
class SymbolSize
{
public:
    static constexpr uint8_t kNotChosen = 0x80;
    static const NameList& SizeNames();   // NORMAL, SMALL

    int SizeIndex() const { return _size & 0x7f; }
    bool SizeChosen() const { return (_size & kNotChosen) == 0; }
    void SetSize(int index) { _size = static_cast<uint8_t>(index & 0x7f); }
    void SetSizeByte(uint8_t size) { _size = size; }
    uint8_t SizeByte() const { return _size; }
    // The "S" key: NORMAL <-> SMALL, stored as chosen; other sizes stay.
    void ToggleSize();

protected:
    uint8_t _size = kNotChosen;
};

class SymbolBase : public Selectable, public SymbolSize
{
public:
    enum Kind : int { kMusicSymbol = 0, kMusicString = 1, kFretNumeral = 2, kChordSymbol = 3, kGridSymbol = 4 };
    static constexpr int kKeyS = 83;

    SymbolBase() = default;
    SymbolBase(const SymbolBase& other);
    SymbolBase& operator=(const SymbolBase&) = delete;
    virtual ~SymbolBase() = default;

    virtual int GetKind() const = 0;
    virtual std::unique_ptr<SymbolBase> Clone() const = 0;
    virtual void Draw(XDC& dc, CPoint ref, const MasterStaff* staff) = 0;
    virtual int HitTest(CPoint) const { return 0; }
    virtual bool IsGlyphSymbol() const = 0;
    virtual void SetPos(CPoint p) = 0;
    virtual void Hook8() {}
    // The pop-up of the symbol's own, for a click at `click` (the owner's frame);
    // none in the base: only music symbols and fret numerals have one.
    virtual SymbolToolRequest CreatePopupTool(CPoint /*click*/) const { return {}; }
    // The symbol's attributes as entries of a parameter table (no symbol adds any).
    virtual void AddProperties(ParTab&) {}
    virtual void Serialize(BinaryStream& s);        // base data: position, anchor, size byte
    virtual void Measure(const MasterStaff*) {}
    virtual void Hook13() {}
    virtual const CRect& GetBoxRef() const { return EmptyBox(); }
    virtual CRect GetBounds(const MasterStaff*) const { return EmptyBox(); }
    virtual const CRect* GetBoxPtr() const { return nullptr; }
    virtual int GetSymbolInfo() const = 0;          // row of the music-symbol table
    virtual void WriteText(std::string&) const {}
    virtual void OnKey(int /*key*/) {}

    CPoint GetPos() const { return _pos; }
    CPoint GetPos1() const { return _anchor; }
    CPoint& GetPos1Ref() { return _anchor; }
    void SetPosition(CPoint p) { _pos = p; }
    void SetAnchor(CPoint p) { _anchor = p; }
    // Moves the reference (anchor) to p and the position with it (the user offset is kept).
    void MoveRefTo(CPoint p);
    // Sets the y of position and anchor together.
    void SetY(int y)
    {
        _pos.y = y;
        _anchor.y = y;
    }

    // RGB(255, 100, 80): a symbol moved from its place, on screen.
    static constexpr uint32_t kMovedSymbolColor = 0x005064FF;
    // RGB(255, 180, 50): the hair-cross of a selected symbol and the anchor line.
    static constexpr uint32_t kHairCrossColor = 0x0032B4FF;
    // RGB(200, 0, 200): the corner marks of a symbol's box.
    static constexpr uint32_t kFrameColor = 0x00C800C8;

    static const CRect& EmptyBox();
    // The point p (in the owner's frame) lies in the box at the symbol's position,
    // widened by the tolerance on every side.
    bool HitsBox(CPoint p, int tolerance) const;

protected:
    // The music-font entry the staff draws this symbol's size with (SMALL in the
    // staff's small note size); the normal size of 700 without a staff.
    int FontIndexFor(const MasterStaff* staff) const;
    // The debug display: with "symbolframe" the corners of the box (relative to
    // the origin) are marked; with "symbolanchor", or while the symbol is
    // selected, a thin line joins the reference point and the origin.
    void DrawDebugMarks(XDC& dc, CPoint ref, CPoint origin, const CRect& box) const;

    CPoint _pos;      // relative to the owner's reference point, 1/100 mm
    CPoint _anchor;   // the default place; _pos - _anchor is the user offset
};
