// TupletEdit.cpp: dragging a tuplet bracket, its keys and the side it stands on.
#include "notation/Tuplet.h"

#include "notation/Geometry.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "text/MusicFontManager.h"
#include "voices/Event.h"
#include "voices/StaffFont.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The shortest bracket a drag may leave.
constexpr int kMinLength = 100;
constexpr int kKeySpace = 0x20;
constexpr int kDigitZeroGlyph = 93;

}  // namespace

void Tuplet::UpdateHookDirections()
{
    // The events' middles are taken into the voice's own staff, where the bracket lies.
    auto middle = [](const Event& e) { return (e._yTop + e._yBot) / 2 - e.GetCrossStaffOffset(e._ibar); };
    _tupletFlags &= static_cast<uint8_t>(~(kStartHookUp | kEndHookUp));
    if (_from && middle(*_from) < _start.y)
        _tupletFlags |= kStartHookUp;
    if (_to && middle(*_to) < _end.y)
        _tupletFlags |= kEndHookUp;
}

int Tuplet::HitMode(CPoint p, int tolerance) const
{
    if (_hide)
        return 0;
    if (p.x < _rect.left - tolerance || p.x > _rect.right + tolerance || p.y < _rect.top - tolerance ||
        p.y > _rect.bottom + tolerance)
        return 0;
    const int hook = GetHookLength();
    const int startHook = _start.y + ((_tupletFlags & kStartHookUp) ? -hook : hook);
    const int endHook = _end.y + ((_tupletFlags & kEndHookUp) ? -hook : hook);
    if (LineHit(_start.x, _start.y, _start.x, startHook, p.x, p.y, tolerance))
        return 1;
    if (LineHit(_end.x, _end.y, _end.x, endHook, p.x, p.y, tolerance))
        return 2;
    // The number: a square of the digit height around the bracket's middle.
    int h = Scale(150);
    MusicFontManager& fonts = TheMusicFontManager();
    if (const GlyphMetrics* m = fonts.GetBaseMetrics(StaffFont::ForStaff(GetMasterStaff(), _noteSize).index)) {
        const GlyphBox& zero = m->_boxes[kDigitZeroGlyph];
        if (!zero.IsEmpty())
            h = zero.bottom - zero.top;
    }
    const CPoint mid((_start.x + _end.x) / 2, (_start.y + _end.y) / 2);
    if (std::abs(p.x - mid.x) <= h && std::abs(p.y - mid.y) <= h)
        return 3;
    if (_bracket != 0 && LineHit(_start.x, _start.y, _end.x, _end.y, p.x, p.y, tolerance))
        return 3;
    return 0;
}

void Tuplet::MoveTo(int x, int y, MoverSettings& settings)
{
    const bool ctrl = TheUi().IsCtrlDown();
    switch (settings.mode) {
    case 1:
        if (x <= _end.x - kMinLength)
            _start = CPoint(x, ctrl ? _end.y : y);
        break;
    case 2:
        if (_start.x < x - kMinLength)
            _end = CPoint(x, ctrl ? _start.y : y);
        break;
    case 3: {
        const int dx = x - _start.x;
        const int dy = y - _start.y;
        _start = CPoint(x, y);
        _end = CPoint(_end.x + dx, ctrl ? _start.y : _end.y + dy);
        break;
    }
    default: break;
    }
    UpdateHookDirections();
    UpdateBounds();
}

void Tuplet::OnDrop(MoverSettings&)
{
    _moveFlags |= kMoved;
}

void Tuplet::OnKey(int key, MoverSettings& settings)
{
    switch (key) {
    case kKeySpace: FlipLocation(); break;
    case 'E': _tupletFlags ^= kFigureInside; break;
    case 'Q': _bracket = _bracket == 2 ? 0 : 2; break;
    case 'W': _figure = static_cast<uint8_t>((_figure + 1) % 3); break;
    default: return;
    }
    settings.flags |= 1;
}

void Tuplet::FlipLocation()
{
    _locSetting = USER;
    _location = _location == ABOVE ? BELOW : ABOVE;
    ResetPosition();
    Layout();
}

void Tuplet::PlaceAbove()
{
    _locSetting = USER;
    _location = ABOVE;
    ResetPosition();
    Layout();
}

void Tuplet::PlaceBelow()
{
    _locSetting = USER;
    _location = BELOW;
    ResetPosition();
    Layout();
}

void Tuplet::ResetPosition()
{
    // The offsets against the automatic points become zero; the moved bit stays.
    _start = _autoStart;
    _end = _autoEnd;
}
