// MeterDraw.cpp: meters measured and drawn with the time-signature digits, signs and plus of the music font.
//
// A number of two digits is the tens digit, the digit gap and the units digit. Numerators
// stand two steps above the staff's middle step, denominators two below; the narrower of a
// pair is centred on the wider. Combined meters separate their parts by the digit gap and a
// plus sign, or by three gaps without plus signs.
#include "voices/MeterDraw.h"

#include "core/app/ProcessServices.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "voices/StaffFont.h"
#include "text/MusicFontManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kDigitZero = 79;
constexpr int kCommonTime = 89;
constexpr int kCutTime = 90;
constexpr int kPlusSign = 92;
constexpr int kWholeHead = 5;
constexpr int kHalfHead = 6;
constexpr int kBlackHead = 7;
constexpr int kFlag8thDown = 74;
constexpr int kFlag16thDown = 75;

int FontIndex(const MasterStaff* staff)
{
    return TheMusicFontManager().GetFontIndex(staff ? staff->_size : 700,
                                              staff ? static_cast<float>(staff->_scale) : 1.0f);
}

const ::GlyphMetrics* Metrics(const MasterStaff* staff)
{
    MusicFontManager& fonts = TheMusicFontManager();
    return fonts.GetBaseMetrics(FontIndex(staff));
}

int BoxWidth(const ::GlyphMetrics* metrics, int glyph)
{
    if (!metrics)
        return 0;
    const GlyphBox& b = metrics->_boxes[static_cast<size_t>(glyph)];
    return b.right - b.left;
}

int Separator(const MeterDisplay& d, const MeterGlyphMetrics& m)
{
    return d.plus ? m.digitGap : 3 * m.digitGap;
}

int MiddleStep(const MasterStaff* staff)
{
    return staff ? staff->_lines - 1 : 4;
}

// The staff's steps are measured in device units for the drawing; y0 and the result are
// the document's, which the painter scales.
int StepY(const XDC& dc, const MasterStaff* staff, int y0, int step)
{
    if (staff)
        return y0 + Round(staff->StepToY(step) / static_cast<double>(dc.GetScale()));
    return y0 - step * 50;   // a staff of 400: 50 per step
}

class Painter
{
public:
    Painter(XDC& dc, const MasterStaff* staff, const MeterGlyphMetrics& m)
        : _dc(dc), _fonts(TheMusicFontManager()), _index(FontIndex(staff)), _m(m)
    {
        if (_fonts.GetScale() != dc.GetScale())
            _fonts.SetScale(dc.GetScale());
    }

    void Glyph(int x, int y, int number) { _fonts.DrawSymbol(_dc, _index, number, _dc.Scale(x), _dc.Scale(y)); }

    // Draws n from x; returns its width.
    int Number(int x, int y, int n)
    {
        const std::string digits = std::to_string(n);
        int w = 0;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0)
                w += _m.digitGap;
            const int d = digits[i] - '0';
            Glyph(x + w, y, kDigitZero + d);
            w += _m.digitWidth[d];
        }
        return w;
    }

private:
    XDC& _dc;
    MusicFontManager& _fonts;
    int _index;
    const MeterGlyphMetrics& _m;
};

}  // namespace

MeterGlyphMetrics MeterGlyphMetrics::ForStaff(const MasterStaff* staff)
{
    MeterGlyphMetrics m;
    const ::GlyphMetrics* metrics = Metrics(staff);
    for (int d = 0; d < 10; ++d)
        m.digitWidth[d] = BoxWidth(metrics, kDigitZero + d);
    m.plusWidth = BoxWidth(metrics, kPlusSign);
    m.commonWidth = BoxWidth(metrics, kCommonTime);
    m.cutWidth = BoxWidth(metrics, kCutTime);
    m.digitGap = metrics ? metrics->_size4.doc : 0;
    return m;
}

int MeterNumberWidth(int n, const MeterGlyphMetrics& m)
{
    if (n < 10)
        return m.digitWidth[std::max(n, 0)];
    const std::string digits = std::to_string(n);
    int w = 0;
    for (size_t i = 0; i < digits.size(); ++i)
        w += m.digitWidth[digits[i] - '0'] + (i > 0 ? m.digitGap : 0);
    return w;
}

int MeterWidth(const Meter& meter, const MeterDisplay& display, const MeterGlyphMetrics& m)
{
    const int s = Separator(display, m);
    const int k = meter.GetPartCount();
    const int separators = display.plus ? s * k + m.plusWidth * (k - 1) : s * (k - 1);
    switch (meter._kind) {
    case 1:
        return std::max(MeterNumberWidth(meter._num[0], m), MeterNumberWidth(meter._den[0], m));
    case 2:
        return m.commonWidth;
    case 3:
    case 4:
        return m.cutWidth;
    case 5:
    case 6: {
        int w = 0;
        for (int i = 0; i < k; ++i)
            w += MeterNumberWidth(meter._num[i], m);
        return w + separators;
    }
    case 7:
    case 8: {
        int w = 0;
        for (int i = 0; i < k; ++i)
            w += std::max(MeterNumberWidth(meter._num[i], m), MeterNumberWidth(meter._den[i], m));
        return w + separators;
    }
    default:
        return 0;
    }
}

void DrawMeter(XDC& dc, const Meter& meter, int x, int y0, const MasterStaff* staff, const MeterDisplay& display)
{
    const MeterGlyphMetrics m = MeterGlyphMetrics::ForStaff(staff);
    Painter p(dc, staff, m);
    const int mid = MiddleStep(staff);
    const int top = StepY(dc, staff, y0, mid + 2);
    const int bottom = StepY(dc, staff, y0, mid - 2);
    const int s = Separator(display, m);
    const int k = meter.GetPartCount();

    switch (meter._kind) {
    case 1: {
        const int shift = display.shift;
        const int yn = StepY(dc, staff, y0, mid + 2 + shift);
        const int yd = StepY(dc, staff, y0, mid - 2 + shift);
        const int wn = MeterNumberWidth(meter._num[0], m);
        const int wd = MeterNumberWidth(meter._den[0], m);
        if (display.simpleForm == 1) {
            p.Number(x, yn, meter._num[0]);
        } else if (display.simpleForm == 2) {
            p.Number(x, yn, meter._num[0]);
            const int d = meter._den[0];
            p.Glyph(x, yd, d == 1 ? kWholeHead : d == 2 ? kHalfHead : kBlackHead);
            // A whole note has no stem. The stem is as thick as a chord's, and the flag
            // hangs from its end the way a chord's down flag does.
            if (d > 1) {
                const double scale = staff ? staff->_scale : 1.0;
                const int length = static_cast<int>(300 * scale + 0.5) + (d > 8 ? static_cast<int>(100 * scale + 0.5) : 0);
                const StaffFont font = StaffFont::ForStaff(staff);
                const int stemEnd = yd + length;
                dc.FillVBar(dc.Scale(x), dc.Scale(yd), dc.Scale(stemEnd), std::max(dc.Scale(font.lineWidth), 1), 1,
                            dc.GetTextColor());
                if (d > 4) {
                    const int flag = d > 8 ? kFlag16thDown : kFlag8thDown;
                    const StaffGlyphBox box = font.GetBox(flag);
                    p.Glyph(x - box.left, stemEnd - box.bottom, flag);
                }
            }
        } else {
            p.Number(x + (wn < wd ? (wd - wn) / 2 : 0), yn, meter._num[0]);
            p.Number(x + (wd < wn ? (wn - wd) / 2 : 0), yd, meter._den[0]);
        }
        break;
    }
    case 2:
        p.Glyph(x, StepY(dc, staff, y0, mid), kCommonTime);
        break;
    case 3:
        p.Glyph(x, StepY(dc, staff, y0, mid), kCutTime);
        break;
    case 4: {
        // The font has no sign with two strokes: the cut-time sign and a second stroke beside its own.
        p.Glyph(x, StepY(dc, staff, y0, mid), kCutTime);
        const int stroke = x + m.cutWidth / 2 + std::max(m.cutWidth / 6, 1);
        dc.DrawLineScaled(stroke, StepY(dc, staff, y0, mid + 5), stroke, StepY(dc, staff, y0, mid - 5));
        break;
    }
    case 5:
    case 6: {
        int cx = x;
        for (int i = 0; i < k; ++i) {
            cx += p.Number(cx, top, meter._num[i]);
            if (i + 1 == k)
                break;
            if (display.plus) {
                cx += m.digitGap;
                p.Glyph(cx, top, kPlusSign);
                cx += m.plusWidth + m.digitGap;
            } else {
                cx += s;
            }
        }
        const int row = cx - x;
        const int wd = MeterNumberWidth(meter._den[0], m);
        p.Number(x + (row - wd) / 2, bottom, meter._den[0]);
        break;
    }
    case 7:
    case 8: {
        int cx = x;
        for (int i = 0; i < k; ++i) {
            const int wn = MeterNumberWidth(meter._num[i], m);
            const int wd = MeterNumberWidth(meter._den[i], m);
            const int w = std::max(wn, wd);
            p.Number(cx + (w - wn) / 2, top, meter._num[i]);
            p.Number(cx + (w - wd) / 2, bottom, meter._den[i]);
            cx += w + s;
            if (i + 1 < k && display.plus) {
                p.Glyph(cx, StepY(dc, staff, y0, mid), kPlusSign);
                cx += m.plusWidth + m.digitGap;
            }
        }
        break;
    }
    default:
        break;   // the free meter and unknown kinds show nothing
    }
}
