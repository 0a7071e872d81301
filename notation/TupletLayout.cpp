// TupletLayout.cpp: where a tuplet's bracket goes: along the notes, along the beam
// that stands in for it, or over one note; and how far it reaches up and down.
#include "notation/Tuplet.h"

#include "notation/Beam.h"
#include "notation/MovedEnds.h"
#include "text/MusicFontManager.h"
#include "voices/Event.h"
#include "voices/StaffFont.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// One event under the bracket, its heights taken into the voice's own staff.
struct Reach
{
    int x = 0;
    int top = 0;
    int bottom = 0;
};

int HomeTop(const Event& e)
{
    return e._yTop - e.GetCrossStaffOffset(e._ibar);
}

int HomeBottom(const Event& e)
{
    return e._yBot - e.GetCrossStaffOffset(e._ibar);
}

// The line from the first to the last height, tilted until no inner height lies
// beyond it (below it for `below`, above it otherwise), pivoting on the end that
// holds the extreme height. Both heights come back in startY and endY.
void TiltPastInner(const std::vector<Reach>& r, bool below, int startX, int endX, int& startY, int& endY)
{
    auto h = [below](const Reach& p) { return below ? p.bottom : p.top; };
    auto beyond = [below](int a, int b) { return below ? a > b : a < b; };
    const size_t n = r.size();
    size_t m = 0;
    for (size_t j = 1; j < n; ++j)
        if (beyond(h(r[j]), h(r[m])))
            m = j;
    startY = h(r[0]);
    endY = h(r[n - 1]);
    const int w = endX - startX;
    if (w == 0)
        return;
    if (m > 0) {
        // The extreme is the last: the line turns about the end.
        int rise = startY - endY;
        const int lastX = r[n - 1].x;
        for (size_t j = 1; j + 1 < n; ++j) {
            const int dx = r[j].x - lastX;
            if (dx == 0)
                continue;
            const int lineY = endY - rise * dx / w;
            if (beyond(h(r[j]), lineY))
                rise -= (h(r[j]) + rise * dx / w - endY) * w / dx;
        }
        startY = endY + rise;
    } else {
        // The extreme is the first: the line turns about the start.
        int rise = endY - startY;
        const int firstX = r[0].x;
        for (size_t j = 1; j + 1 < n; ++j) {
            const int dx = r[j].x - firstX;
            if (dx == 0)
                continue;
            const int lineY = startY + rise * dx / w;
            if (beyond(h(r[j]), lineY))
                rise += (h(r[j]) - lineY) * w / dx;
        }
        endY = startY + rise;
    }
}

}  // namespace

int Tuplet::GetHookLength() const
{
    const StaffFont font = StaffFont::ForStaff(GetMasterStaff(), _noteSize);
    MusicFontManager& fonts = TheMusicFontManager();
    if (const ::GlyphMetrics* m = fonts.GetBaseMetrics(font.index))
        return m->_pens[2].doc;
    return Scale(50);
}

void Tuplet::CalcAutoPosition()
{
    const Beam* beam = UpdateBeamCoincidence();
    UpdateAutoLocation();
    UpdateAutoBracket(beam);

    std::vector<Reach> reach;
    const Event* first = nullptr;
    const Event* last = nullptr;
    bool mixedStems = false;
    for (const Event* e = _from; e; e = e->_next) {
        if (!e->IsGrace()) {
            reach.push_back({e->GetX(), HomeTop(*e), HomeBottom(*e)});
            if (!first)
                first = e;
            else if (e->_stemUp != first->_stemUp)
                mixedStems = true;
            last = e;
        }
        if (e == _to)
            break;
    }
    if (reach.empty())
        return;   // nothing to stand over: the points stay
    _firstX = reach.front().x;
    _lastX = reach.back().x;
    int g = Scale(150);
    const bool above = _location == ABOVE || _location == BETWEENABOVE;

    if (_singleNote) {
        const int y = above ? reach[0].top - g : reach[0].bottom + g;
        _autoStart = CPoint(_firstX, y);
        _autoEnd = CPoint(_firstX + (_from ? _from->GetRightWidth() : 0), y);
        return;
    }
    const int endX = _lastX + (_to ? _to->GetRightWidth() : 0);
    bool noteRule = true;
    if (_beamCoinc && beam) {
        const int placement = beam->_location;   // 1 above, 2 below, 3 between
        const bool below = !above;
        noteRule = (placement == Beam::ABOVE && below) || (placement == Beam::BELOW && above) ||
                   _location == ABOVE || _location == BELOW || _location == TODO;
    }
    if (!noteRule) {
        // The bracket follows the beam (it stands between the staves' notes).
        int startY = _autoStart.y;
        int endY = _autoEnd.y;
        const int height = std::abs(beam->GetBlockHeight(false));
        if (mixedStems && _location == BETWEENABOVE) {
            if (!first->_stemUp)
                g += height;
            startY = beam->_ya - g;
            endY = beam->_ye - g;
        } else if (mixedStems && _location == BETWEENBELOW) {
            if (first->_stemUp)
                g += height;
            startY = beam->_ya + g;
            endY = beam->_ye + g;
        } else if (!mixedStems && above) {
            // Stems down with the bracket above: it keeps its height.
            if (first->_stemUp) {
                startY = reach.front().top - g;
                endY = reach.back().top - g;
            }
        } else if (!mixedStems) {
            startY = reach.front().bottom + g;
            endY = reach.back().bottom + g;
        }
        _autoStart = CPoint(_firstX + first->GetHeadLeft(), startY);
        _autoEnd = CPoint(_lastX + last->GetHeadRight() + 1, endY);
        return;
    }

    // Along the notes: level with an inner extreme or with mixed stems, else tilted.
    const bool below = !above;
    auto h = [below](const Reach& p) { return below ? p.bottom : p.top; };
    size_t m = 0;
    for (size_t j = 1; j < reach.size(); ++j)
        if (below ? h(reach[j]) > h(reach[m]) : h(reach[j]) < h(reach[m]))
            m = j;
    int startY = 0;
    int endY = 0;
    if ((m > 0 && m + 1 < reach.size()) || mixedStems)
        startY = endY = h(reach[m]);
    else
        TiltPastInner(reach, below, _firstX, endX, startY, endY);
    const int shift = below ? g : -g;
    _autoStart = CPoint(_firstX, startY + shift);
    _autoEnd = CPoint(endX, endY + shift);
}

void Tuplet::Layout()
{
    if (_layoutState & 2) {
        // Points just read: the stored ones are offsets or plain heights.
        _layoutState &= static_cast<uint8_t>(~2);
        CalcAutoPosition();
        TakeStoredEnds(_start, _end, _autoStart, _autoEnd, (_moveFlags & kMoved) != 0,
                       (_moveFlags & kRelative) != 0, _firstX, _lastX);
    } else {
        // A user offset survives formatting.
        KeepOffsetsFromAutoEnds(_start, _end, _autoStart, _autoEnd, [&] { CalcAutoPosition(); });
    }
    UpdateHookDirections();
    UpdateBounds();
}

void Tuplet::UpdateBounds()
{
    const int hook = GetHookLength();
    _rect = CRect(_start.x, std::min(_start.y, _end.y) - hook, _end.x, std::max(_start.y, _end.y) + hook);
}
