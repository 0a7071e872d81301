// Tuplet.cpp: tuplet ratio, completeness, automatic points, the record and the Oxel text.
#include "notation/Tuplet.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/MovedEnds.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/OxelWriter.h"
#include "text/MusicFontManager.h"
#include "voices/ChordDraw.h"
#include "voices/StaffFont.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kTupletLocationNames[] = {"TODO", "ABOVE", "BELOW", "BETWEENABOVE", "BETWEENBELOW", ""};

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
    static const NameList names(kTupletLocationNames);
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

void Tuplet::Draw(XDC& dc, int dx, bool activeVoiceOnly)
{
    if (_hide)
        return;
    const bool showNumber = _figure != 0 || _open;
    const bool showBracket = _open ? !_singleNote : _bracket != 0;
    const StaffFont font = StaffFont::ForStaff(GetMasterStaff(), _noteSize);
    MusicFontManager& fonts = TheMusicFontManager();
    if (fonts.GetScale() != dc.GetScale())
        fonts.SetScale(dc.GetScale());
    const ::GlyphMetrics* metrics = fonts.GetBaseMetrics(font.index);
    const bool inactive = activeVoiceOnly && _pVoice && !_pVoice->IsActiveVoice() && !dc._printing &&
                          !AppSettings::_displayAsPrinted;
    COLORREF color = RGB(0, 0, 0);
    if (inactive)
        color = ChordColors::kInactive;
    else if (_open)
        color = RGB(255, 0, 0);
    const int staffY = StaffDrawY(GetMasterStaff());
    const CPoint a(dx + dc.Scale(_start.x), staffY + dc.Scale(_start.y));
    const CPoint e(dx + dc.Scale(_end.x), staffY + dc.Scale(_end.y));
    auto box = [&](int glyph) { return metrics ? metrics->_boxes[static_cast<size_t>(glyph)] : GlyphBox{}; };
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
        int width = 0;
        for (int g : glyphs)
            width += dc.Scale(box(g).right - box(g).left);
        const int h = dc.Scale(box(93).bottom - box(93).top);
        int x = (a.x + e.x) / 2 - width / 2;
        int y = (a.y + e.y) / 2 + h / 2;
        if (_tupletFlags & kFigureInside)
            y += (_tupletFlags & kStartHookUp) ? -h : h;
        const int oldAlign = dc.SetTextAlign(TA_BASELINE);
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        const COLORREF oldColor = dc.SetTextColor(color);
        for (int g : glyphs) {
            fonts.DrawSymbol(dc, font.index, g, x, y);
            x += dc.Scale(box(g).right - box(g).left);
        }
        dc.SetTextAlign(oldAlign);
        dc.SetBkMode(oldMode);
        dc.SetTextColor(oldColor);
        gap = width + dc.Scale(200);
    }
    if (showBracket) {
        // The first engraving pen draws the bracket; the third gives the hook length.
        const int penWidth = metrics ? metrics->_pens[0].doc : Scale(12);
        const int hook = dc.Scale(GetHookLength());
        const CPoint startHook(a.x, (_tupletFlags & kStartHookUp) ? a.y - hook : a.y + hook);
        const CPoint endHook(e.x, (_tupletFlags & kEndHookUp) ? e.y - hook : e.y + hook);
        const Pen pen(color, std::max(1, dc.Scale(penWidth)));
        dc.SelectPen(&pen);
        if (_tupletFlags & kFigureInside) {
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
    DrawDebugOverlays(dc, dx);
}

void Tuplet::DrawDebugOverlays(XDC& dc, int dx)
{
    if (DebugSwitches::_bbslur) {
        const Pen red(RGB(255, 0, 0), 0, PS_DOT);
        dc.SelectPen(&red);
        dc.DrawFrame(CRect(dx + dc.Scale(_rect.left), dc.Scale(_rect.top), dx + dc.Scale(_rect.right),
                           dc.Scale(_rect.bottom)));
        dc.RestorePen();
    }
    if (DebugSwitches::_symbolanchor) {
        const Pen orange(RGB(255, 180, 50), 0);
        dc.SelectPen(&orange);
        if (_from)
            dc.DrawLine(dx + dc.Scale(_from->GetX()), dc.Scale(_from->_yTop), dx + dc.Scale(_start.x), dc.Scale(_start.y));
        if (_to)
            dc.DrawLine(dx + dc.Scale(_to->GetX()), dc.Scale(_to->_yTop), dx + dc.Scale(_end.x), dc.Scale(_end.y));
        dc.RestorePen();
    }
    if (DebugSwitches::_beampoints) {
        const Pen red(RGB(255, 0, 0), 0);
        dc.SelectPen(&red);
        for (const CPoint& p : {_start, _end}) {
            const int x = dx + dc.Scale(p.x);
            const int y = dc.Scale(p.y);
            dc.DrawLine(x - 10, y - 10, x + 10, y + 10);
            dc.DrawLine(x - 10, y + 10, x + 10, y - 10);
        }
        dc.RestorePen();
    }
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
