// RecordingDC.h: a device that writes every primitive it is asked to draw as
// one line of text, for golden-file tests of drawing code.
//
// Its resolution is 2540 dpi, so SetScaleFromDevice(1.0) gives a scale of 1
// and coordinates are logical units (1/100 mm). Lines look like:
//     line 2000,3000 19000,3000 w=13
//     glyph U+E0A4 at 2450,3120 size=700
//     text "abc" at 1000,2000 font="Arial" h=-353 align=baseline
//     polygon 4 pts 2600,2100 4800,1900 4800,2000 2600,2200 pen=null brush=#000000
// Colours are #RRGGBB; black pens and text leave their colour out.
#pragma once

#include "layout/xdc/XDC.h"

#include <string>

class RecordingDC : public XDC
{
public:
    RecordingDC();

    // Everything recorded so far, one primitive per line.
    const std::string& Text() const { return _text; }
    void Clear() { _text.clear(); }
    // A comment line ("# ...") for structure in the golden file.
    void Note(const std::string& line);

protected:
    int DevDpi() const override { return 2540; }
    void DevLine(CPoint a, CPoint b) override;
    void DevPolyline(const std::vector<CPoint>& points) override;
    void DevPolygon(const std::vector<CPoint>& points) override;
    void DevPolyBezier(const std::vector<CPoint>& points) override;
    void DevRectangle(const CRect& r) override;
    void DevRoundRect(const CRect& r, int cornerWidth, int cornerHeight) override;
    void DevEllipse(const CRect& r) override;
    void DevFillSolid(const CRect& r, COLORREF color) override;
    void DevSetPixel(int x, int y, COLORREF color) override;
    void DevText(int x, int y, const std::string& text) override;
    void DevGlyph(int x, int y, char32_t code) override;
    int DevTextInRect(const std::string& text, CRect& r, unsigned flags) override;
    CSize DevTextExtent(const std::string& text) const override;
    void DevInvertRect(const CRect& r) override;
    void DevFocusRect(const CRect& r) override;
    void DevPatBlt(const CRect& r, uint32_t rop) override;
    void DevAndBitmap(const Bitmap32& bitmap, int x, int y) override;
    void DevCopyBitmap(const Bitmap32& bitmap, int x, int y) override;

private:
    void Add(const std::string& line);
    std::string PenText() const;
    std::string BrushText() const;
    std::string FontText() const;
    std::string TextState() const;

    std::string _text;
};

// "#RRGGBB" of a colour.
std::string ColorText(COLORREF color);
// "x,y".
std::string PointText(CPoint p);
// A Windows-1252 text quoted, with '"', '\' and bytes outside printable
// ASCII escaped (\" \\ \xHH).
std::string QuotedText(const std::string& text);
