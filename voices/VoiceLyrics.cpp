// VoiceLyrics.cpp: lyric operations that reach across the events of a voice: copying,
// setting and pasting syllables, the plain text of every line, placeholders under open
// hyphens and extenders, linking each syllable to the next of its line, and placing them.
#include "voices/Voice.h"

#include "core/stream/FileDamage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "notation/Syllable.h"
#include "voices/Event.h"
#include "voices/EventLyricLayout.h"
#include "voices/LyricEntry.h"
#include "voices/SORest.h"

#include <algorithm>

namespace {

constexpr int kPlaceholderLines = 10;

Syllable* SyllableAt(const Event& e, int line)
{
    if (!e._pLyrics || line < 0 || line >= e._pLyrics->GetCount())
        return nullptr;
    return e._pLyrics->GetSyllable(line);
}

} // namespace

void Voice::CopyLyrics(const Event* source, Event* target)
{
    if (!source || !target || !source->_pLyrics || source == target)
        return;
    auto copy = std::make_unique<EventLyrics>(*source->_pLyrics);
    target->DeleteLyrics();
    target->SetLyrics(copy.release());
}

void Voice::SetSyllableText(Event* event, const std::string& text, int line)
{
    if (!event || line < 0)
        return;
    if (!event->_pLyrics)
        event->SetLyrics(new EventLyrics());
    while (event->_pLyrics->GetCount() <= line)
        event->_pLyrics->AppendLine();
    event->SetLyricText(text, line);
}

void Voice::AssignSyllables(std::vector<LyricEntry>& list, bool replace, Event* start, Event** reached)
{
    Event* e = start ? start : GetFirstEvent();
    auto next = list.begin();
    if (reached)
        *reached = nullptr;
    for (; e && next != list.end(); e = e->_next) {
        if (!e->HasPitch() && !next->forRest)
            continue;
        if (reached)
            *reached = e;
        if (!next->lyrics) {
            next = list.erase(next);   // an entry without syllables leaves its event as it is
            continue;
        }
        if (replace)
            e->DeleteLyrics();
        e->SetLyrics(next->lyrics.release());
        next = list.erase(next);
    }
    CountLyricLines();
}

std::string Voice::GetLyricsPlainText() const
{
    std::string out;
    for (int line = 0; line < _lyricLineCount; ++line) {
        bool blank = false;
        for (const Event* e = GetFirstEvent(); e; e = e->_next) {
            if (blank)
                out += ' ';
            blank = false;
            const Syllable* s = SyllableAt(*e, line);
            if (!s)
                continue;
            if (s->_startsLink || s->_linkOwn) {
                std::string text = s->ToText();
                if (!text.empty())
                    text.pop_back();   // the link sign
                out += text;
                blank = s->_link == LyricSyllable::kExtender;
            } else if (!s->_continuesLink) {
                out += s->ToText();
                blank = true;
            }
        }
        out += "\n";
    }
    return out;
}

void Voice::FillLinkPlaceholders(bool hyphens)
{
    bool extenderOpen[kPlaceholderLines] = {};
    bool hyphenOpen[kPlaceholderLines] = {};
    for (Event* e = GetFirstEvent(); e; e = e->_next) {
        for (int line = 0; line < kPlaceholderLines; ++line) {
            if (const Syllable* s = SyllableAt(*e, line); s && (s->HasText() || s->_link != 0)) {
                extenderOpen[line] = s->_link == LyricSyllable::kExtender;
                hyphenOpen[line] = hyphens && s->_link == LyricSyllable::kHyphen;
                continue;
            }
            const bool rest = e->IsRest();
            if (extenderOpen[line]) {
                if (rest)
                    extenderOpen[line] = false;
                else
                    SetSyllableText(e, "_", line);
            }
            if (hyphenOpen[line]) {
                if (rest)
                    hyphenOpen[line] = false;
                else
                    SetSyllableText(e, "-", line);
            }
        }
    }
    CountLyricLines();
}

void Voice::LinkSyllables()
{
    if (_lyricLineCount == 0)
        return;
    CountLyricLines();
    LinkVoiceLyrics(*this);
    for (int line = 0; line < _lyricLineCount; ++line) {
        Event* last = nullptr;
        for (Event* e = GetFirstEvent(); e; e = e->_next)
            if (SyllableAt(*e, line))
                last = e;
        if (last)
            last->EndLyricLink(line);
    }
}

void Voice::RefreshLyrics()
{
    if (IsEmpty())
        return;
    for (Event* e = GetFirstEvent(); e; e = e->_next)
        e->UpdateLyrics();
    const MasterStaff* staff = GetMasterStaff();
    if (_pLyricSettings && staff && staff->_pStyles)
        _pLyricSettings->UpdateFromStyle(staff->_lyricsLayout._style.scale, *staff->_pStyles);
}

void Voice::PlaceLyrics(int fromBar, int toBar)
{
    if (IsEmpty() || _lyricLineCount == 0)
        return;
    toBar = std::min(toBar, GetBarCount() - 1);
    try {
        int first = std::max(fromBar, 0);
        while (first <= toBar && first < GetBarCount() && GetBarRecord(first)._count == 0)
            ++first;
        if (first > toBar || first >= GetBarCount())
            return;
        LyricLinkFrame frame;
        frame.lastBar = toBar;
        const MasterBar* start = GetMasterBar(first);
        // The bar after the system (the list's closing bar after the last one)
        // keeps where the system ends; its own x belongs to the next system.
        const MasterBar* end = GetMasterBar(toBar + 1);
        frame.startX = start ? start->GetContentXPos() : 0;
        frame.endX = end ? end->_systemEndX : frame.startX;
        frame.barEndX = [this, &frame](int bar) {
            const MasterBar* master = GetMasterBar(bar);
            return master ? master->_endX : frame.endX;
        };
        CalcVoiceLyricLinkEnds(*this, first, frame);
    } catch (const std::exception&) {
        PassOnOwnBug();
        // A placing that fails leaves the syllables where they were.
    }
}
