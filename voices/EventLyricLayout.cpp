// EventLyricLayout.cpp: placing an event's lyric syllables, linking them
// across events, the ends of the links in a system, and drawing the lyrics.
#include "voices/EventLyricLayout.h"

#include "core/app/DebugSwitches.h"
#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/stream/FileDamage.h"
#include "core/text/BoundedFormat.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "text/TextAttributes.h"
#include "text/TextFontManager.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "voices/Event.h"
#include "voices/EventAddress.h"
#include "voices/BarRecord.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr COLORREF kInactiveVoiceColor = MakeRGB(180, 180, 150);

const LyricsLineSettings& Settings(const Event& e)
{
    static const LyricsLineSettings kDefaults;
    const Voice* voice = e.GetVoice();
    return voice && voice->_pLyricSettings ? *voice->_pLyricSettings : kDefaults;
}

// The style manager of the event's staff; a shared one with the built-in
// styles for an event without a staff.
TextStyleManager* Styles(const Event& e)
{
    if (const MasterStaff* staff = e.GetMasterStaff())
        if (staff->_pStyles)
            return staff->_pStyles;
    // Its Font-IDs are taken again each time: the font list may have been
    // emptied since (a new document, a test with its own metrics).
    static TextStyleManager fallback;
    fallback.UpdateSlotFonts();
    return &fallback;
}

// A lyric text object: characters (with their attributes) in a style, its
// reference point on the baseline at the left end.
std::unique_ptr<TextObject> MakeLyricText(const Event& e, const std::string& text,
                                          const std::vector<LyricCharAttr>* attrs, TextStyleRef style)
{
    TextStyleManager* styles = Styles(e);
    if (style.slot < 0)
        style = Settings(e)._style;
    if (!styles->IsValidSlot(style))
        style = TextStyleRef(LyricsLineSettings::kStyleSlot, 0);
    TextParams p = TextParams::TextParamsForStyle(styles, style);
    p._refPos.hrefpos = kHRefLeft;
    p._refPos.vrefpos = kVRefBase;
    p._frame = TextFrame();
    auto object = std::make_unique<TextObject>(styles, p);
    std::vector<uint16_t> a(text.size(), 0);
    if (attrs)
        for (size_t i = 0; i < text.size() && i < attrs->size(); ++i)
            a[i] = static_cast<uint16_t>((*attrs)[i].font | ((*attrs)[i].style << 8));
    object->SetChars(text, a);
    return object;
}

int Width(const TextObject& t)
{
    return t.GetBox().right - t.GetBox().left;
}

bool StartsOrOwns(const Syllable& s)
{
    return s._startsLink || s._linkOwn;
}

int SyllableCount(const Event& e)
{
    return e._pLyrics ? e._pLyrics->GetCount() : 0;
}

Syllable* SyllableOf(const Event* e, int line)
{
    if (!e || !e->_pLyrics || line < 0 || line >= e->_pLyrics->GetCount())
        return nullptr;
    return e->_pLyrics->GetSyllable(line);
}

// The user x offset of line i: kept in entry i of the entry list.
int UserX(const EventLyrics& lyrics, int line)
{
    const Syllable* entry = lyrics.GetEntry(line);
    return entry ? entry->_userX : 0;
}

int RightEdge(const Event* e)
{
    return e->_xLine + e->GetRightWidth();
}

// The box of a lyric text as MakeLyricText would measure it; the boxes of texts measured
// before are kept (every staff size the fit tries measures every syllable again).
CRect KeptLyricBox(const Event& event, const std::string& text, const std::vector<LyricCharAttr>& attrs,
                   TextStyleRef style);

}  // namespace

// ---- the editing text

TextObject*& CurrentLyricEditText()
{
    static TextObject* current = nullptr;
    return current;
}

std::unique_ptr<TextObject> CreateLyricEditText(const Event& event, int line)
{
    std::string chars;
    std::vector<LyricCharAttr> attrs;
    TextStyleRef style(-1, 0);
    const auto append = [&](const std::string& text, const std::vector<LyricCharAttr>& a) {
        for (size_t i = 0; i < text.size(); ++i) {
            chars += text[i];
            attrs.push_back(i < a.size() ? a[i] : LyricCharAttr());
        }
    };
    if (const Syllable* syl = SyllableOf(&event, line)) {
        style = syl->GetStyle();
        if (const Syllable* prefix = event._pLyrics->GetPrefix(line); prefix && prefix->HasText()) {
            append(prefix->_syllableText, prefix->_attrs);
            append("&", {});
        }
        append(syl->_syllableText, syl->_attrs);
        switch (syl->_link) {
        case LyricSyllable::kHyphen: append("-", {}); break;
        case LyricSyllable::kExtender: append("_", {}); break;
        case LyricSyllable::kElision: append("=", {}); break;
        default: break;
        }
    }
    return MakeLyricText(event, chars, &attrs, style);
}

// ---- measuring and placing

int Event::MeasureLyricText(const std::string& text, const TextStyleRef& style) const
{
    return Width(*MakeLyricText(*this, text, nullptr, style));
}

int Event::MeasureSyllable(const Syllable& syllable, const TextStyleRef& style) const
{
    const CRect box = KeptLyricBox(*this, syllable._syllableText, syllable._attrs, style);
    return box.right - box.left;
}

void Event::MeasureLyrics()
{
    if (!_pLyrics)
        return;
    const TextStyleRef style = Settings(*this)._style;
    for (int i = 0; i < _pLyrics->EntryCount(); ++i) {
        Syllable* s = _pLyrics->GetEntry(i);
        s->_width = static_cast<int16_t>(s->HasText() ? MeasureSyllable(*s, style) : 0);
    }
}

void Event::SetLyrics(EventLyrics* lyrics)
{
    TakeLyrics(lyrics);
    if (!_pLyrics) {
        // The dropped syllables' extent would still take room beside the note in its bar's spacing.
        CalcLyricsExtent();
        return;
    }
    if (_pVoice)
        _pVoice->RaiseLyricLineCount(_pLyrics->GetCount());
    MeasureLyrics();
    CalcLyricsExtent();
}

void Event::UpdateLyrics()
{
    if (!_pLyrics)
        return;
    MeasureLyrics();
    CalcLyricsExtent();
    Layout();
}

void Event::CalcLyricsExtent()
{
    if (!_pLyrics) {
        _wLyrL = _wLyrR = 0;
        return;
    }
    const LyricsLineSettings& settings = Settings(*this);
    const double s = GetScaleFactor();
    int left = 10000;
    int right = -10000;
    const int count = _pLyrics->GetCount();
    const auto rightEnd = [&](const Syllable& syl) {
        int end = syl._x + syl._width;
        if (StartsOrOwns(syl))
            end += syl._link == LyricSyllable::kHyphen ? settings._hyphenSpace : 0;
        else
            end += settings._wordSpace;
        return end;
    };
    if (!_pLyrics->_leftAligned) {
        for (int i = 0; i < count; ++i) {
            Syllable& syl = *_pLyrics->GetSyllable(i);
            syl._x = static_cast<int16_t>(GetCenterX() - syl._width / 2);
            left = std::min(left, static_cast<int>(syl._x));
            right = std::max(right, rightEnd(syl));
        }
    } else {
        int widest = 0;
        for (int i = 0; i < count; ++i)
            widest = std::max(widest, static_cast<int>(_pLyrics->GetSyllable(i)->_width));
        const int g = widest - Round(130 * s);
        const int l = Round(40 * s);
        const int x = g > l ? -l : g < 1 ? -g / 2 : 0;
        left = x;
        for (int i = 0; i < count; ++i) {
            Syllable& syl = *_pLyrics->GetSyllable(i);
            syl._x = static_cast<int16_t>(x);
            right = std::max(right, rightEnd(syl));
        }
        right = Round(90 * s);
    }
    if (_pLyrics->HasPrefix()) {
        int widest = 0;
        for (int i = 0; i < count; ++i)
            if (const Syllable* prefix = _pLyrics->GetPrefix(i); prefix->HasText())
                widest = std::max(widest, static_cast<int>(prefix->_width));
        left -= widest + settings._wordSpace;
        for (int i = 0; i < count; ++i) {
            Syllable& prefix = *_pLyrics->GetPrefix(i);
            prefix._x = static_cast<int16_t>(widest + left - prefix._width);
        }
    }
    _wLyrL = static_cast<int16_t>(left);
    _wLyrR = static_cast<int16_t>(right);
    if (_pVoice)
        _pVoice->SetUpdateFlags(12);
}

int Event::GetLyricX(int line) const
{
    if (!_pLyrics || line < 0 || line >= _pLyrics->GetCount())
        return _xLine;
    return _xLine + _pLyrics->GetSyllable(line)->_x + UserX(*_pLyrics, line) + _pLyrics->_xOffset;
}

// ---- links across events

void Event::LinkLyrics(std::vector<Event*>& open, int& maxLine)
{
    const int count = SyllableCount(*this);
    const int lines = std::max(count, maxLine + 1);
    if (static_cast<int>(open.size()) < lines)
        open.resize(static_cast<size_t>(lines), nullptr);
    for (int i = 0; i < lines; ++i) {
        Event*& entry = open[static_cast<size_t>(i)];
        Syllable* so = SyllableOf(entry, i);
        if (i >= count) {
            if (so) {
                so->_linkTarget = this;
                so->_linkEnd = true;
            }
            entry = nullptr;
            continue;
        }
        Syllable& syl = *_pLyrics->GetSyllable(i);
        // Whether the syllable draws a link's continuation at its system's start is said by the
        // placing of its system's lyrics, which a system kept by the layout does not repeat.
        syl._linkEnd = false;
        syl._linkOwn = false;
        syl._linkTarget = nullptr;
        if (so) {
            if (syl._continuesLink) {
                if (so->_link == syl._link ||
                    (so->_link == LyricSyllable::kElision && syl._link == LyricSyllable::kHyphen)) {
                    so->_linkTarget = this;
                } else {
                    so->_linkTarget = this;
                    so->_linkEnd = true;
                    syl._linkOwn = true;
                }
                entry = this;
            } else {
                so->_linkTarget = this;
                so->_linkEnd = true;
                entry = StartsOrOwns(syl) ? this : nullptr;
            }
        } else if (StartsOrOwns(syl)) {
            entry = this;
        } else if (syl._continuesLink) {
            syl._linkOwn = true;
            entry = this;
        } else {
            entry = nullptr;
        }
        if (entry)
            maxLine = std::max(maxLine, i);
    }
}

bool Event::GetLyricLinkEnd(int line) const
{
    const Syllable* s = SyllableOf(this, line);
    if (!_pLyrics) {
        Trace("Fehler in Event::IsLyricLinkEnd() bei %s\n", EventAddress::ToText(GetEventAddress()).c_str());
        return false;
    }
    return s && s->_linkEnd;
}

bool Event::IsLyricLinkEnd(int line) const
{
    const Syllable* s = SyllableOf(this, line);
    if (!_pLyrics) {
        Trace("Fehler in Event::IsLyricLinkEnd() bei %s\n", EventAddress::ToText(GetEventAddress()).c_str());
        return false;
    }
    return s && s->_link == LyricSyllable::kExtender;
}

Syllable* Event::EndLyricLink(int line)
{
    Syllable* s = SyllableOf(this, line);
    if (s) {
        s->_linkEnd = true;
        s->_linkTarget = nullptr;
    }
    return s;
}

namespace {

// How a link found its end when followed through the chain of targets.
struct LinkEnd
{
    enum Kind { kPastSystem, kBarEnd, kNoEnd, kNormal } kind = kNoEnd;
    Event* at = nullptr;   // kPastSystem: the last event inside the system; kBarEnd,
                           // kNoEnd: the event where it stops; kNormal: the target
};

LinkEnd FollowLink(Event* start, int line, int lastBar, int kind)
{
    Event* cur = start;
    // A chain can never be longer than the voice; a longer one is a cycle.
    for (int guard = 0; guard < 1000000; ++guard) {
        const Syllable* s = SyllableOf(cur, line);
        if (!s)
            return {LinkEnd::kNoEnd, cur};
        if (kind == LyricSyllable::kExtender && s->_link == LyricSyllable::kExtender && cur->IsLastInBar() &&
            !(s->_linkEnd && s->_linkTarget && s->_linkTarget->_ibar == cur->_ibar))
            return {LinkEnd::kBarEnd, cur};
        if (s->_linkEnd) {
            Event* target = s->_linkTarget ? s->_linkTarget : cur;
            if (target->_ibar > lastBar)
                return {LinkEnd::kPastSystem, cur};
            return {LinkEnd::kNormal, target};
        }
        if (!s->_linkTarget)
            return {LinkEnd::kNoEnd, cur};
        if (s->_linkTarget->_ibar > lastBar)
            return {LinkEnd::kPastSystem, cur};
        cur = s->_linkTarget;
    }
    throw std::runtime_error("lyric link chain without end");
}

}  // namespace

void Event::CalcLyricLinkEnds(const LyricLinkFrame& frame, std::vector<bool>& openLines)
{
    if (!_pLyrics)
        return;
    const double scale = GetScaleFactor();
    const int count = _pLyrics->GetCount();
    if (static_cast<int>(openLines.size()) < count)
        openLines.resize(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        Syllable& syl = *_pLyrics->GetSyllable(i);
        try {
            if (!openLines[static_cast<size_t>(i)] && syl._continuesLink) {
                syl._drawCont = true;
                syl._x = static_cast<int16_t>(frame.startX - _xLine);
                openLines[static_cast<size_t>(i)] = true;
            } else {
                syl._drawCont = false;
            }
            if (!StartsOrOwns(syl) && !syl._continuesLink)
                continue;
            const int kind = syl._link;
            const LinkEnd end = FollowLink(this, i, frame.lastBar, kind);
            const int g = _xLine + _pLyrics->_xOffset + syl._x + syl._width + UserX(*_pLyrics, i);
            int x1 = 0;
            bool relative = false;
            bool none = false;
            switch (end.kind) {
            case LinkEnd::kPastSystem: {
                const int e = frame.endX;
                if (kind == LyricSyllable::kExtender)
                    x1 = end.at != this ? RightEdge(end.at) : e - Round(100 * scale);
                else if (kind == LyricSyllable::kElision)
                    x1 = e - Round(20 * scale);
                else
                    x1 = (g + e) / 2;
                break;
            }
            case LinkEnd::kBarEnd: {
                const int e = frame.barEndX ? frame.barEndX(end.at->_ibar) : frame.endX;
                if (kind == LyricSyllable::kExtender)
                    x1 = end.at != this ? RightEdge(end.at) : e;
                else if (kind == LyricSyllable::kElision)
                    x1 = e - Round(20 * scale);
                else
                    x1 = (g + e) / 2;
                break;
            }
            case LinkEnd::kNoEnd:
                if (end.at == this) {
                    x1 = syl._x + syl._width + Round(20 * scale);
                    relative = true;
                } else {
                    const int at = end.at->GetLyricX(i);
                    x1 = kind == LyricSyllable::kHyphen ? (at + g) / 2 : at - Round(80 * scale);
                }
                break;
            case LinkEnd::kNormal: {
                const int at = end.at->GetLyricX(i);
                if (kind == LyricSyllable::kHyphen) {
                    none = at - g < Round(50 * scale);
                    x1 = (at + g) / 2;
                } else if (const Syllable* last = SyllableOf(end.at, i); kind == LyricSyllable::kExtender
                           && end.at != this && last && last->_continuesLink) {
                    // The melisma's last note is one it covers (the voice's last syllable): the
                    // line runs under that note too.
                    x1 = RightEdge(end.at);
                } else if (kind == LyricSyllable::kExtender && end.at != this && end.at->_prev && end.at->_prev != this) {
                    x1 = RightEdge(end.at->_prev);
                } else {
                    none = at - g < Round(150 * scale);
                    x1 = at - Round(120 * scale);
                }
                break;
            }
            }
            syl._x1 = none ? Syllable::kNoLinkLine : static_cast<int16_t>(relative ? x1 : x1 - _xLine);
            openLines[static_cast<size_t>(i)] = true;
        } catch (const std::exception& ex) {
            PassOnOwnBug();
            // A broken chain loses its link sign, never the program.
            syl._x1 = Syllable::kNoLinkLine;
            Trace("Event::CalcLyricLinkEnds: %s\n", ex.what());
        }
    }
}

void LinkVoiceLyrics(Voice& voice)
{
    std::vector<Event*> open;
    int maxLine = -1;
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        e->LinkLyrics(open, maxLine);
    // Links still open at the voice's end have no end.
    for (size_t i = 0; i < open.size(); ++i)
        if (Syllable* s = SyllableOf(open[i], static_cast<int>(i)))
            s->_linkTarget = nullptr;
}

void WidenOverSyllableLinks(const Event& event, int line, int& first, int& last)
{
    first = std::min<int>(first, event._ibar);
    last = std::max<int>(last, event._ibar);
    for (const Event* e = event._prev; e; e = e->_prev) {
        first = std::min<int>(first, e->_ibar);
        const Syllable* s = SyllableOf(e, line);
        if (!s || !s->_continuesLink)
            break;
    }
    for (const Event* e = event._next; e; e = e->_next) {
        last = std::max<int>(last, e->_ibar);
        const Syllable* s = SyllableOf(e, line);
        if (!s || !s->_continuesLink)
            break;
    }
}

void CalcVoiceLyricLinkEnds(Voice& voice, int firstBar, const LyricLinkFrame& frame)
{
    // Run once per system: the walk starts at the system's first bar and stops after its
    // last, or a piece of many systems walks its whole voice for every one of them.
    Event* e = voice.GetFirstEvent();
    if (firstBar >= 0 && firstBar < voice.GetBarCount()) {
        Event* start = voice.GetBarRecord(firstBar)._first;
        if (start && start->_ibar == firstBar)
            e = start;
    }
    std::vector<bool> openLines;
    for (; e && e->_ibar <= frame.lastBar; e = e->_next)
        if (e->_ibar >= firstBar)
            e->CalcLyricLinkEnds(frame, openLines);
}

// ---- hit test

bool Event::HitLyrics(CPoint p, int& line, bool& prefix) const
{
    if (!_pLyrics)
        return false;
    const LyricsLineSettings& settings = Settings(*this);
    const int x0 = _pLyrics->_xOffset;
    const auto hit = [&](const Syllable& s, int x, int y) {
        if (!s.HasText())
            return false;
        auto text = MakeLyricText(*this, s._syllableText, &s._attrs, s.GetStyle());
        const CRect& box = text->GetBox();
        return p.x >= x + box.left && p.x < x + box.right && p.y >= y + box.top && p.y < y + box.bottom;
    };
    for (int i = 0; i < _pLyrics->GetCount(); ++i) {
        const Syllable& syl = *_pLyrics->GetSyllable(i);
        const int y = GetLyricsBaseY() + _pLyrics->PlacedYOffset() + settings._toplineDist + settings._baselineSkip * i +
                      settings._baselineSkip * syl._halfSteps / 2;
        if (hit(syl, x0 + UserX(*_pLyrics, i) + syl._x, y)) {
            line = i;
            prefix = false;
            return true;
        }
        if (const Syllable* pre = _pLyrics->GetPrefix(i); pre && hit(*pre, x0 + pre->_x, y)) {
            line = i;
            prefix = true;
            return true;
        }
    }
    return false;
}

namespace {

// The boxes of syllables measured before, by what a lyric text object's box is made of: the
// style's Font-ID, paragraph and width mode, the characters and their attributes. A Font-ID
// stands for the same measures while the font list's generation stays; a text with notes or
// music symbols is measured in the music font as well and is not kept. Every layout of a
// system measures the boxes of its syllables again, and most of them hold the same texts.
class LyricBoxCache
{
public:
    // The key of the text as `styles` would measure it in `style`; false where it is not kept.
    bool MakeKey(const TextStyleManager& styles, const TextStyleRef& style, const std::string& text,
                 const std::vector<LyricCharAttr>& attrs)
    {
        const TextStyleSlot& slot = *styles.GetSlot(style.slot);
        if (style.scale < 0 || style.scale >= static_cast<int>(slot._fontIDs.size()))
            return false;
        for (const LyricCharAttr& a : attrs)
            if (static_cast<uint16_t>(a.style << 8) & kAttrKinds)
                return false;
        if (_generation != FontListGeneration() || _boxes.size() > kMaxEntries) {
            _boxes.clear();
            _generation = FontListGeneration();
        }
        const int32_t head[] = {styles.GetFontID(style), slot._paragraph.parindent, slot._paragraph.numindent,
                                slot._paragraph.align, slot._paragraph.stretch, slot._widthMode};
        _key.assign(reinterpret_cast<const char*>(head), sizeof head);
        for (size_t i = 0; i < text.size(); ++i) {
            const uint16_t a = i < attrs.size() ? static_cast<uint16_t>(attrs[i].font | (attrs[i].style << 8)) : 0;
            _key.push_back(static_cast<char>(a & 0xFF));
            _key.push_back(static_cast<char>(a >> 8));
        }
        _key += text;
        return true;
    }
    const CRect* Find() const
    {
        const auto it = _boxes.find(_key);
        return it == _boxes.end() ? nullptr : &it->second;
    }
    void Keep(const CRect& box) { _boxes.emplace(_key, box); }

private:
    static constexpr size_t kMaxEntries = 1 << 14;
    std::unordered_map<std::string, CRect> _boxes;
    std::string _key;
    unsigned _generation = 0;
};

} // namespace

namespace {

CRect KeptLyricBox(const Event& event, const std::string& text, const std::vector<LyricCharAttr>& attrs,
                   TextStyleRef style)
{
    TextStyleManager* styles = Styles(event);
    if (style.slot < 0)
        style = Settings(event)._style;
    if (!styles->IsValidSlot(style))
        style = TextStyleRef(LyricsLineSettings::kStyleSlot, 0);
    thread_local LyricBoxCache cache;
    const bool kept = styles->IsValidSlot(style) && cache.MakeKey(*styles, style, text, attrs);
    if (kept)
        if (const CRect* box = cache.Find())
            return *box;
    const CRect box = MakeLyricText(event, text, &attrs, style)->GetBox();
    if (kept)
        cache.Keep(box);
    return box;
}

} // namespace

CRect LyricTextBox(const Event& event, const Syllable& syllable)
{
    return KeptLyricBox(event, syllable._syllableText, syllable._attrs, syllable.GetStyle());
}

// ---- drawing

int Event::GetLyricsBaseY() const
{
    // The lyric settings measure their first line from the bottom line of the
    // voice's own staff (not a cross-staff event's drawing staff).
    const MasterStaff* staff = _pVoice ? _pVoice->GetMasterStaff() : nullptr;
    return staff ? staff->_yLyricsBase : 0;
}

namespace {

// Whether syllable `line` of `event` is one the lyric mover at work would move.
bool LyricMoverMarks(const Event& event, int line)
{
    const Voice* voice = event.GetVoice();
    if (!voice)
        return false;
    const Voice::LyricMoverMark& mark = voice->_lyricMoverMark;
    switch (mark.scope) {
    case Voice::LyricMoverMark::kSyllable: return mark.event == &event && mark.line == line;
    case Voice::LyricMoverMark::kEvent: return mark.event == &event;
    case Voice::LyricMoverMark::kBars: return event._ibar >= mark.firstBar && event._ibar <= mark.lastBar;
    case Voice::LyricMoverMark::kVoice: return true;
    default: return false;
    }
}

} // namespace

void Event::DrawLyrics(XDC& dc, int xOrigin, int textFlags) const
{
    if (!_pLyrics)
        return;
    try {
        const LyricsLineSettings& settings = Settings(*this);
        const int o = xOrigin;
        const int x0 = o + _pLyrics->_xOffset;
        const int base = GetLyricsBaseY();
        for (int i = 0; i < _pLyrics->GetCount(); ++i) {
            const Syllable& syl = *_pLyrics->GetSyllable(i);
            const int y = base + _pLyrics->PlacedYOffset() + settings._toplineDist + settings._baselineSkip * i +
                          settings._baselineSkip * syl._halfSteps / 2;
            const int user = UserX(*_pLyrics, i);
            if (syl._editing) {
                // The editor's text, with its cursor, stands for the line it holds.
                if (TextObject* edited = CurrentLyricEditText()) {
                    const Syllable* prefix = _pLyrics->GetPrefix(i);
                    const int x = prefix && prefix->HasText() ? x0 + prefix->_x : x0 + user + syl._x;
                    edited->DrawWithFlags(dc, CPoint(x, y), textFlags | 1 | kTextDrawBlue);
                }
                continue;
            }
            if (const Syllable* prefix = _pLyrics->GetPrefix(i); prefix && prefix->HasText())
                MakeLyricText(*this, prefix->_syllableText, &prefix->_attrs, prefix->GetStyle())
                    ->DrawWithFlags(dc, CPoint(x0 + prefix->_x, y), textFlags | 1);
            if (syl.HasText()) {
                const int marked = !dc._printing && LyricMoverMarks(*this, i) ? kTextDrawBlue : 0;
                MakeLyricText(*this, syl._syllableText, &syl._attrs, syl.GetStyle())
                    ->DrawWithFlags(dc, CPoint(x0 + user + syl._x, y), textFlags | 1 | marked);
            } else if (DebugSwitches::_lyricsex) {
                // An empty place shown while checking lyric layout.
                auto placeholder = MakeLyricText(*this, "~~~~~~~~~~", nullptr, syl.GetStyle());
                placeholder->DrawWithFlags(dc, CPoint(x0 + user + syl._x - Width(*placeholder) / 2, y), textFlags | 1);
            }
            if (!(StartsOrOwns(syl) || syl._drawCont) || syl._x1 == Syllable::kNoLinkLine)
                continue;
            const int from = x0 + syl._width + user + syl._x;
            switch (syl._link) {
            case LyricSyllable::kHyphen: {
                auto hyphen = MakeLyricText(*this, "-", nullptr, syl.GetStyle());
                hyphen->DrawWithFlags(dc, CPoint(o + syl._x1 - Width(*hyphen) / 2, y), textFlags | 1);
                break;
            }
            case LyricSyllable::kElision: {
                auto hyphen = MakeLyricText(*this, "-", nullptr, syl.GetStyle());
                const int w = Width(*hyphen);
                const int h = 5 * w;
                const int to = x0 + syl._x1;
                const int gap = to - from;
                const int k = h > 0 ? std::max(1, (gap + h) / 2 / h) : 1;
                const int step = gap / k;
                for (int x = from + step / 2; x < to && step > 0; x += step)
                    hyphen->DrawWithFlags(dc, CPoint(x - w / 2, y), textFlags | 1);
                break;
            }
            case LyricSyllable::kExtender: {
                const COLORREF color = (textFlags & 2) ? kInactiveVoiceColor : settings._penColor;
                Pen pen(color, std::max(1, dc.Scale(settings._penScaledWidth ? settings._penScaledWidth
                                                                              : settings._penWidth)));
                dc.SelectPen(&pen);
                dc.DrawLineScaled(from + 50, y, x0 + syl._x1, y);
                dc.RestorePen();
                break;
            }
            default:
                break;
            }
        }
    } catch (const std::exception&) {
        PassOnOwnBug();
        Trace("Crash occurred while drawing lyrics\n");
    }
}
