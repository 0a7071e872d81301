// EventLyricEdit.cpp: entering and changing an event's lyrics: parsing an
// entered line, verse numbers, joining, trimming, deleting and small queries.
#include "core/diag/Trace.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsEntry.h"
#include "notation/LyricsLineSettings.h"
#include "voices/Event.h"
#include "voices/EventLyricLayout.h"
#include "voices/Voice.h"

#include <string>
#include <vector>

namespace {

std::vector<LyricCharAttr> PlainAttrs(size_t n)
{
    return std::vector<LyricCharAttr>(n);
}

// The line's syllable, with lyrics and lines created as needed.
Syllable& LineSyllable(Event& e, int line)
{
    if (!e._pLyrics)
        e.SetLyrics(new EventLyrics());
    while (e._pLyrics->GetCount() <= line)
        e._pLyrics->AppendLine();
    return *e._pLyrics->GetSyllable(line);
}

// Empty text removes a last line, and lyrics without entries.
void ClearLine(Event& e, int line)
{
    EventLyrics& lyrics = *e._pLyrics;
    lyrics.ClearPrefix(line);
    lyrics.GetSyllable(line)->Clear(LyricSyllable::kNoLink);
    if (line == lyrics.GetCount() - 1)
        lyrics.RemoveLastLine();
    if (lyrics.EntryCount() == 0)
        e.DeleteLyrics();
}

}  // namespace

void Event::SetLyricText(const std::string& entered, int line)
{
    if (line < 0)
        return;
    if (entered.empty()) {
        if (_pLyrics && line < _pLyrics->GetCount())
            ClearLine(*this, line);
        return;
    }
    Syllable& s = LineSyllable(*this, line);
    if (entered.size() == 1 && LyricLinkOfSign(entered[0]) != 0) {
        _pLyrics->ClearPrefix(line);
        s.Clear(LyricLinkOfSign(entered[0]));
    } else {
        std::string text = entered;
        if (const size_t amp = text.find('&'); amp != std::string::npos) {
            const std::string prefix = text.substr(0, amp);
            if (!prefix.empty()) {
                _pLyrics->EnablePrefixes();
                Syllable& p = *_pLyrics->GetPrefix(line);
                p.Set(prefix, PlainAttrs(prefix.size()), MeasureLyricText(prefix, p.GetStyle()), 0);
            } else {
                _pLyrics->ClearPrefix(line);
            }
            text = text.substr(amp + 1);
        } else {
            _pLyrics->ClearPrefix(line);
        }
        // ClearPrefix may have dropped the prefixes: the syllable is asked for again.
        Syllable& syllable = *_pLyrics->GetSyllable(line);
        int link = 0;
        if (!text.empty() && LyricLinkOfSign(text.back()) != 0) {
            link = LyricLinkOfSign(text.back());
            text.pop_back();
        }
        syllable.Set(text, PlainAttrs(text.size()), MeasureLyricText(text, syllable.GetStyle()), link);
    }
    if (_pVoice)
        _pVoice->RaiseLyricLineCount(_pLyrics->GetCount());
}

void Event::SetLyricTextStyled(const std::string& entered, const std::vector<LyricCharAttr>& attrs, int line)
{
    if (line < 0)
        return;
    std::vector<LyricCharAttr> a = attrs;
    a.resize(entered.size());
    if (entered.empty()) {
        if (_pLyrics && line < _pLyrics->GetCount())
            ClearLine(*this, line);
        return;
    }
    Syllable& s = LineSyllable(*this, line);
    if (entered.size() == 1 && LyricLinkOfSign(entered[0]) != 0 && a[0].style < 0x20) {
        _pLyrics->ClearPrefix(line);
        s.Clear(LyricLinkOfSign(entered[0]));
        return;
    }
    std::string text = entered;
    size_t amp = std::string::npos;
    for (size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '&' && a[i].style < 0x20) {
            amp = i;
            break;
        }
    if (amp != std::string::npos) {
        const std::string prefix = text.substr(0, amp);
        _pLyrics->EnablePrefixes();
        Syllable& p = *_pLyrics->GetPrefix(line);
        p.Set(prefix, std::vector<LyricCharAttr>(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(amp)),
              MeasureLyricText(prefix, p.GetStyle()), 0);
        text = text.substr(amp + 1);
        a.erase(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(amp + 1));
    } else {
        _pLyrics->ClearPrefix(line);
    }
    Syllable& syllable = *_pLyrics->GetSyllable(line);
    int link = 0;
    if (!text.empty() && LyricLinkOfSign(text.back()) != 0 && a.back().style < 0x20) {
        link = LyricLinkOfSign(text.back());
        text.pop_back();
        a.pop_back();
    }
    syllable.Set(text, a, MeasureLyricText(text, syllable.GetStyle()), link);
}

void Event::GenerateVerseNumbers()
{
    if (!_pLyrics)
        return;
    _pLyrics->EnablePrefixes();
    for (int i = 0; i < _pLyrics->GetCount(); ++i) {
        const std::string number = std::to_string(i + 1) + ".";
        _pLyrics->GetPrefix(i)->Set(number, PlainAttrs(number.size()), 0, 0);
        Syllable& s = *_pLyrics->GetSyllable(i);
        const int16_t userX = s._userX;
        LyricsFromText(StripLyricsNumber(s.ToText()), *_pLyrics, i);
        _pLyrics->GetSyllable(i)->_userX = userX;
    }
    MeasureLyrics();
    CalcLyricsExtent();
}

void Event::DeleteVerseNumbers()
{
    if (!_pLyrics)
        return;
    _pLyrics->DropPrefixes();
    for (int i = 0; i < _pLyrics->GetCount(); ++i)
        LyricsFromText(StripLyricsNumber(_pLyrics->GetSyllable(i)->ToText()), *_pLyrics, i);
    MeasureLyrics();
    CalcLyricsExtent();
}

bool Event::CanJoinLyrics() const
{
    if (!_pLyrics)
        return false;
    if (_prev && _prev->_pLyrics && _prev->IsInvisible())
        return true;
    return _next && _next->_pLyrics && IsInvisible();
}

void Event::JoinLyrics()
{
    Event* p = _prev;
    if (!p || !p->_pLyrics || !_pLyrics)
        return;
    _pLyrics->EnablePrefixes();
    for (int i = 0; i < _pLyrics->GetCount(); ++i) {
        if (p->_pLyrics->IsLineEmpty(i))
            continue;
        const std::string text = p->_pLyrics->GetSyllable(i)->_syllableText;
        _pLyrics->GetPrefix(i)->Set(text, PlainAttrs(text.size()), 0, 0);
    }
    MeasureLyrics();
    CalcLyricsExtent();
    p->DeleteLyrics();
    if (_pVoice)
        _pVoice->DeleteEvent(p, 32);
}

void Event::TrimLyrics()
{
    if (!_pLyrics)
        return;
    while (_pLyrics->GetCount() > 0) {
        const Syllable& last = *_pLyrics->GetSyllable(_pLyrics->GetCount() - 1);
        if (last.HasText() || last._link != LyricSyllable::kNoLink)
            break;
        _pLyrics->RemoveLastLine();
    }
    if (_pLyrics->EntryCount() == 0)
        DeleteLyrics();
}

void Event::DeleteLyrics()
{
    SetLyrics(nullptr);
}

void Event::DeleteLyricsAndRelink()
{
    DeleteLyrics();
    if (_pVoice)
        LinkVoiceLyrics(*_pVoice);
}

std::string Event::GetLyricText(int line) const
{
    if (!_pLyrics || line < 0 || line >= _pLyrics->GetCount())
        return std::string();
    return _pLyrics->LineToText(line);
}

Syllable* Event::GetSyllable(int line) const
{
    if (!_pLyrics || line < 0 || line >= _pLyrics->GetCount())
        return nullptr;
    return _pLyrics->GetSyllable(line);
}

bool Event::HasSyllable(int line) const
{
    return GetSyllable(line) != nullptr;
}

bool Event::HasLyricAt(int line) const
{
    const Syllable* s = GetSyllable(line);
    return s && (s->HasText() || s->_link != LyricSyllable::kNoLink);
}

int Event::GetLyricLineCount() const
{
    return _pLyrics ? _pLyrics->GetCount() : 0;
}

int Event::GetFirstUsedLyricLine() const
{
    return _pLyrics ? _pLyrics->GetFirstUsedLine() : 0;
}

void Event::SetLyricsYOffset(int d)
{
    if (_pLyrics)
        _pLyrics->_yOffset = static_cast<int16_t>(d);
}

void Event::AddLyricsYOffset(int d)
{
    if (_pLyrics)
        _pLyrics->_yOffset = static_cast<int16_t>(_pLyrics->_yOffset + d);
}

void Event::ResetLyricsOffsets()
{
    if (_pLyrics)
        _pLyrics->ResetOffsets();
}

std::string Event::DumpLyrics() const
{
    std::string out = "\n";
    if (!_pLyrics)
        return out;
    if (_pLyrics->HasPrefix())
        out += "prefix\n";
    if (_pLyrics->_yOffset != 0)
        out += "lyr-y-offs = " + std::to_string(_pLyrics->_yOffset) + "\n";
    Trace("%s", out.c_str());
    for (int i = 0; i < _pLyrics->EntryCount(); ++i) {
        _pLyrics->GetEntry(i)->Dump();
        Trace(" ");
    }
    return out;
}
