// Tuplet.cpp: tuplet ratio, completeness, automatic points, the record and the Oxel text.
#include "notation/Tuplet.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/MovedEnds.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/OxelWriter.h"
#include "text/MusicFontManager.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kLocationNames[] = {"TODO", "ABOVE", "BELOW", "BETWEENABOVE", "BETWEENBELOW", ""};

}  // namespace

int TupletRatio::BeatTicks(int beat)
{
    if (beat <= 0)
        return 0;
    int ticks = 15360;
    for (int code = 1; code < beat && ticks > 0; ++code)
        ticks /= 2;
    return ticks;
}

const NameList& Tuplet::LocationNames()
{
    static const NameList names(kLocationNames);
    return names;
}

Tuplet::Tuplet(Voice* voice, Event* first, Event* last, const TupletRatio& ratio) : Span(first, last), _ratio(ratio)
{
    _pVoice = voice;
    if (first)
        _noteSize = first->_noteSize;
    if (last)
        CheckComplete();
}

Tuplet::Tuplet(Voice* voice)
{
    _pVoice = voice;
}

void Tuplet::CheckComplete()
{
    if (_from == _to) {
        _open = true;
        _singleNote = true;
        return;
    }
    _singleNote = false;
    switch (MatchDuration()) {
    case 1: _open = false; break;
    case 2:
        ++_ratio._beat;   // the beat is half as long
        _open = false;
        break;
    default: _open = true; break;
    }
}

void Tuplet::Layout()
{
    // The automatic points: a bracket a gap above (or below) the notes, tilted
    // along the first and last note but never through an inner one.
    CPoint autoStart = _autoStart;
    CPoint autoEnd = _autoEnd;
    std::vector<int> xs, tops, bottoms;
    for (const Event* e = _from; e; e = e->_next) {
        if (!e->IsGrace()) {
            xs.push_back(e->GetX());
            tops.push_back(e->_yTop);
            bottoms.push_back(e->_yBot);
        }
        if (e == _to)
            break;
    }
    const Beam* beam = UpdateBeamCoincidence();
    if (!xs.empty())
        UpdateAutoLocation();
    UpdateAutoBracket(beam);
    if (!xs.empty()) {
        _firstX = xs.front();
        _lastX = xs.back();
        const int g = Scale(150);
        const bool above = _location == ABOVE || _location == BETWEENABOVE;
        const int rightWidth = _to ? _to->GetRightWidth() : 0;
        if (_singleNote) {
            const int y = above ? tops[0] - g : bottoms[0] + g;
            autoStart = CPoint(_firstX, y);
            autoEnd = CPoint(_firstX + rightWidth, y);
        } else {
            const std::vector<int>& ys = above ? tops : bottoms;
            const size_t n = ys.size();
            size_t m = 0;
            for (size_t j = 1; j < n; ++j)
                if (above ? ys[j] < ys[m] : ys[j] > ys[m])
                    m = j;
            int startY = ys[0];
            int endY = ys[n - 1];
            const int endX = _lastX + rightWidth;
            if (m > 0 && m + 1 < n) {
                startY = endY = ys[m];
            } else {
                const int w = endX - _firstX;
                if (m > 0 && w != 0) {
                    int big = startY - endY;
                    for (size_t j = 1; j + 1 < n; ++j) {
                        const int dx = xs[j] - _lastX;
                        const int lineY = endY - big * dx / w;
                        if (dx != 0 && (above ? lineY > ys[j] : lineY < ys[j]))
                            big -= (ys[j] + big * dx / w - endY) * w / dx;
                    }
                    startY = endY + big;
                } else if (w != 0) {
                    int big = endY - startY;
                    for (size_t j = 1; j + 1 < n; ++j) {
                        const int dx = xs[j] - _firstX;
                        const int lineY = startY + big * dx / w;
                        if (above ? lineY > ys[j] : lineY < ys[j])
                            big += (ys[j] - lineY) * w / dx;
                    }
                    endY = startY + big;
                }
            }
            autoStart = CPoint(_firstX, above ? startY - g : startY + g);
            autoEnd = CPoint(endX, above ? endY - g : endY + g);
        }
    }
    if (_layoutState & 2) {
        _layoutState &= static_cast<uint8_t>(~2);
        if (!(_moveFlags & kMoved)) {
            _start = autoStart;
            _end = autoEnd;
        } else if (!(_moveFlags & kRelative)) {
            _start.x += _firstX;
            _end.x += _lastX;
        } else {
            _start = CPoint(_start.x + autoStart.x, _start.y + autoStart.y);
            _end = CPoint(_end.x + autoEnd.x, _end.y + autoEnd.y);
        }
    } else {
        _start = CPoint(_start.x - _autoStart.x + autoStart.x, _start.y - _autoStart.y + autoStart.y);
        _end = CPoint(_end.x - _autoEnd.x + autoEnd.x, _end.y - _autoEnd.y + autoEnd.y);
    }
    _autoStart = autoStart;
    _autoEnd = autoEnd;
    UpdateHookDirections();
    UpdateBounds();
}

void Tuplet::UpdateBounds()
{
    const int hook = Scale(100);
    _rect = CRect(_start.x, std::min(_start.y, _end.y) - hook, _end.x, std::max(_start.y, _end.y) + hook);
}

void Tuplet::Draw(XDC& dc, int dx)
{
    if (_hide)
        return;
    const bool showNumber = _figure != 0 || _open;
    const bool showBracket = _open ? !_singleNote : _bracket != 0;
    const COLORREF color = _open ? RGB(255, 0, 0) : RGB(0, 0, 0);
    const CPoint a(dx + dc.Scale(_start.x), dc.Scale(_start.y));
    const CPoint e(dx + dc.Scale(_end.x), dc.Scale(_end.y));
    int gap = 0;
    if (showNumber) {
        // The digits (glyphs 93 to 102, the colon 103) centred on the bracket line.
        std::vector<int> glyphs;
        for (char c : std::to_string(_ratio._irr))
            glyphs.push_back(93 + (c - '0'));
        if (_figure == 2) {
            glyphs.push_back(103);
            for (char c : std::to_string(_ratio._norm))
                glyphs.push_back(93 + (c - '0'));
        }
        MusicFontManager& fonts = TheMusicFontManager();
        const int index = fonts.GetFontIndex(700, static_cast<float>(GetScaleFactor()));
        if (fonts.GetScale() != dc.GetScale())
            fonts.SetScale(dc.GetScale());
        const ::GlyphMetrics* metrics = fonts.GetBaseMetrics(index);
        auto box = [&](int glyph) { return metrics ? metrics->_boxes[static_cast<size_t>(glyph)] : GlyphBox{}; };
        int width = 0;
        for (int g : glyphs)
            width += dc.Scale(box(g).right - box(g).left);
        const int h = dc.Scale(box(93).bottom - box(93).top);
        int x = (a.x + e.x) / 2 - width / 2;
        int y = (a.y + e.y) / 2 + h / 2;
        if (_tupletFlags & 4)
            y += (_tupletFlags & 1) ? -h : h;
        const int oldAlign = dc.SetTextAlign(TA_BASELINE);
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        const COLORREF oldColor = dc.SetTextColor(color);
        for (int g : glyphs) {
            fonts.DrawSymbol(dc, index, g, x, y);
            x += dc.Scale(box(g).right - box(g).left);
        }
        dc.SetTextAlign(oldAlign);
        dc.SetBkMode(oldMode);
        dc.SetTextColor(oldColor);
        gap = width + dc.Scale(200);
    }
    if (!showBracket)
        return;
    const int hook = dc.Scale(Scale(100));
    const CPoint startHook(a.x, (_tupletFlags & 1) ? a.y - hook : a.y + hook);
    const CPoint endHook(e.x, (_tupletFlags & 2) ? e.y - hook : e.y + hook);
    const Pen pen(color, std::max(1, dc.Scale(Scale(12))));
    dc.SelectPen(&pen);
    if (_tupletFlags & 4) {
        std::vector<CPoint> line = {startHook, a, e};
        if (!_open)
            line.push_back(endHook);
        dc.DrawPolyline(line.data(), static_cast<int>(line.size()));
    } else {
        // The bracket is cut for the number.
        const double length = std::hypot(e.x - a.x, e.y - a.y);
        double g = gap * 1.1;
        if (length < g)
            g = length * 9 / 10;
        const double piece = (length - g) / 2;
        auto at = [&](double d) {
            const double t = length > 0 ? d / length : 0;
            return CPoint(a.x + Round((e.x - a.x) * t), a.y + Round((e.y - a.y) * t));
        };
        const CPoint first[] = {startHook, a, at(piece)};
        dc.DrawPolyline(first, 3);
        std::vector<CPoint> second = {at(length - piece), e};
        if (!_open)
            second.push_back(endHook);
        dc.DrawPolyline(second.data(), static_cast<int>(second.size()));
    }
    dc.RestorePen();
}

void Tuplet::SerializeBase(BinaryStream& s)
{
    Span::Serialize(s);
    s.Serialize(_noteSize);
    s.Serialize(_extern);
    s.Serialize(_ratio._norm);
    s.Serialize(_ratio._irr);
    s.Serialize(_ratio._beat);
    unsigned char zero = 0;
    s.Serialize(zero);
    s.Serialize(_bracket);
    s.Serialize(_figure);
    s.Serialize(_location);
    s.Serialize(_locSetting);
    s.Serialize(_beamCoinc);
    s.Serialize(_tupletFlags);
    s.Serialize(_moveFlags);
    s.Serialize(_open);
    s.Serialize(_singleNote);
    s.Serialize(_hide);
    if (s.Since(130))
        s.Serialize(_reserved);
}

void Tuplet::Write(BinaryStream& s)
{
    const bool relative = s._options[0] != 0;
    _moveFlags = static_cast<uint8_t>(relative ? (_moveFlags | kRelative) : (_moveFlags & ~kRelative));
    SerializeBase(s);
    if (!(_moveFlags & kMoved))
        return;
    WriteMovedEnds(s, relative, MovedEnds{_start, _end, _autoStart, _autoEnd, _firstX, _lastX});
}

void Tuplet::Read(BinaryStream& s)
{
    SerializeBase(s);
    if (_moveFlags & kMoved) {
        s.Serialize(_start);
        s.Serialize(_end);
    }
    _layoutState |= 2;
}

void Tuplet::WriteText(std::string& out, OxelWriter&) const
{
    const NoteValue beatValue(_ratio._beat, 0, 1, 1);
    const std::string head = "t{" + std::to_string(_ratio._irr) + ":" + std::to_string(_ratio._norm) + " " +
                             OxelValueText(beatValue);
    if (HasPlainLook()) {
        out += head;
        if (_moveFlags & kAutomatic)
            out += " bracket=2";
        out += "} ";
        return;
    }
    out += head + " ";
    if (_moveFlags & kMoved) {
        const int dxa = Unscale(_start.x - _autoStart.x);
        const int dxe = Unscale(_end.x - _autoEnd.x);
        const int dya = -Unscale(_start.y - _autoStart.y);
        const int dye = -Unscale(_end.y - _autoEnd.y);
        bool wroteDx = false;
        if (dxa != 0) {
            if (dxa == dxe) {
                out += " dx=" + std::to_string(dxa);
                wroteDx = true;
            } else {
                out += " dxa=" + std::to_string(dxa);
            }
        }
        if (dxe != 0 && !wroteDx)
            out += " dxe=" + std::to_string(dxe);
        if (dya != 0) {
            if (dya == dye) {
                out += " dy=" + std::to_string(dya);
            } else {
                out += " dya=" + std::to_string(dya);
                if (dye != 0)
                    out += " dye=" + std::to_string(dye);
            }
        } else if (dye != 0) {
            out += " dye=" + std::to_string(dye);
        }
    }
    if (_locSetting == USER) {
        out += " LOC=";
        out += LocationNames().GetName(_location);
    }
    if (_figure != 1)
        out += " FIGURE=" + std::to_string(_figure);
    out += " BRACKET=" + std::to_string(_bracket);
    if (_hide)
        out += " HIDE=1";
    if (_tupletFlags & kFigureInside)
        out += " FIGPOS=1";
    out += "} ";
}
