// EventLyrics.cpp: the lines of an event's lyrics, prefixes, text of a line and the binary record.
#include "notation/EventLyrics.h"

#include "core/diag/Assert.h"
#include "core/stream/BinaryStream.h"
#include "notation/AutoPlacement.h"

#include <stdexcept>

EventLyrics::EventLyrics(const EventLyrics& other)
    : _yOffset(other._yOffset), _xOffset(other._xOffset), _leftAligned(other._leftAligned),
      _hasPrefix(other._hasPrefix)
{
    for (const auto& e : other._entries)
        _entries.push_back(std::make_unique<Syllable>(*e));
}

EventLyrics::~EventLyrics()
{
    TheAutoPlacement().Forget(this);
}

int EventLyrics::PlacedYOffset() const
{
    return _yOffset + TheAutoPlacement().LyricsShift(*this);
}

int EventLyrics::GetCount() const
{
    const int n = static_cast<int>(_entries.size());
    return _hasPrefix ? n / 2 : n;
}

Syllable* EventLyrics::GetSyllable(int i) const
{
    TAVRIN_ASSERT(i >= 0 && i < GetCount());
    if (i < 0 || i >= GetCount())
        return nullptr;
    return _entries[static_cast<size_t>(_hasPrefix ? 2 * i : i)].get();
}

Syllable* EventLyrics::GetPrefix(int i) const
{
    if (!_hasPrefix || i < 0 || i >= GetCount())
        return nullptr;
    return _entries[static_cast<size_t>(2 * i + 1)].get();
}

bool EventLyrics::IsLineEmpty(int i) const
{
    if (i < 0 || i >= GetCount())
        return true;
    const Syllable* syllable = GetSyllable(i);
    if (syllable->HasText())
        return false;
    if (_hasPrefix)
        return !GetPrefix(i)->HasText();
    return syllable->_link == LyricSyllable::kNoLink;
}

int EventLyrics::GetFirstUsedLine() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (!IsLineEmpty(i))
            return i;
    return 0;
}

void EventLyrics::AppendLine()
{
    _entries.push_back(std::make_unique<Syllable>());
    if (_hasPrefix)
        _entries.push_back(std::make_unique<Syllable>());
}

void EventLyrics::InsertLineAtStart()
{
    if (_hasPrefix)
        _entries.insert(_entries.begin(), std::make_unique<Syllable>());
    _entries.insert(_entries.begin(), std::make_unique<Syllable>());
}

void EventLyrics::RemoveSyllable(int i)
{
    if (i < 0 || i >= GetCount())
        return;
    const size_t at = static_cast<size_t>(_hasPrefix ? 2 * i : i);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at),
                   _entries.begin() + static_cast<std::ptrdiff_t>(at + (_hasPrefix ? 2 : 1)));
}

void EventLyrics::RemoveLastLine()
{
    RemoveSyllable(GetCount() - 1);
}

void EventLyrics::RemoveLeadingEmptyLine()
{
    if (GetCount() == 0)
        return;
    const Syllable* s = GetSyllable(0);
    if (s->HasText() || s->_link != LyricSyllable::kNoLink)
        return;
    if (_hasPrefix) {
        const Syllable* p = GetPrefix(0);
        if (p->HasText() || p->_link != LyricSyllable::kNoLink)
            return;
    }
    RemoveSyllable(0);
}

void EventLyrics::EnablePrefixes()
{
    if (_hasPrefix)
        return;
    std::vector<std::unique_ptr<Syllable>> doubled;
    for (auto& e : _entries) {
        doubled.push_back(std::move(e));
        doubled.push_back(std::make_unique<Syllable>());
    }
    _entries = std::move(doubled);
    _hasPrefix = true;
}

void EventLyrics::DropPrefixes()
{
    if (!_hasPrefix)
        return;
    std::vector<std::unique_ptr<Syllable>> syllables;
    for (size_t k = 0; k < _entries.size(); k += 2)
        syllables.push_back(std::move(_entries[k]));
    _entries = std::move(syllables);
    _hasPrefix = false;
}

void EventLyrics::ClearPrefix(int i)
{
    Syllable* prefix = GetPrefix(i);
    if (!prefix)
        return;
    if (prefix->HasText())
        prefix->Clear(LyricSyllable::kNoLink);
    bool anyText = false;
    for (int k = 0; k < GetCount(); ++k)
        anyText = anyText || GetPrefix(k)->HasText();
    if (!anyText || GetCount() == 1)
        DropPrefixes();
}

std::string EventLyrics::LineToText(int i) const
{
    const Syllable* syllable = GetSyllable(i);
    if (!syllable)
        return std::string();
    const Syllable* prefix = GetPrefix(i);
    if (prefix && prefix->HasText()) {
        const std::string p = prefix->ToText();
        if (p.find('\\') != std::string::npos)
            return "\\relax{" + p + "}&" + syllable->ToText();
        return p + "&" + syllable->ToText();
    }
    return syllable->ToText();
}

void EventLyrics::SetHalfSteps(int n)
{
    for (auto& e : _entries)
        e->SetHalfsteps(n);
}

bool EventLyrics::IsEditing(int i) const
{
    const Syllable* s = i >= 0 && i < GetCount() ? GetSyllable(i) : nullptr;
    return s && s->_editing;
}

bool EventLyrics::IsAnyEditing() const
{
    for (const auto& e : _entries)
        if (e->_editing)
            return true;
    return false;
}

void EventLyrics::ForEachSyllable(const std::function<void(Syllable&)>& visitor)
{
    for (auto& e : _entries)
        visitor(*e);
}

void EventLyrics::ResetOffsets()
{
    for (auto& e : _entries)
        e->_userX = 0;
    _xOffset = 0;
    _yOffset = 0;
}

void EventLyrics::WriteNone(BinaryStream& s)
{
    unsigned char count = 0;
    s.Serialize(count);
}

void EventLyrics::Write(BinaryStream& s)
{
    TAVRIN_ASSERT(_entries.size() <= 255);
    unsigned char count = static_cast<unsigned char>(_entries.size());
    s.Serialize(count);
    if (count == 0)
        return;
    s.Serialize(_hasPrefix);
    s.Serialize(_yOffset);
    s.Serialize(_xOffset);
    s.Serialize(_leftAligned);
    for (size_t k = 0; k < count; ++k)
        _entries[k]->Serialize(s);
}

void EventLyrics::Read(BinaryStream& s, int count)
{
    s.Serialize(_hasPrefix);
    s.Serialize(_yOffset);
    s.Serialize(_xOffset);
    if (s._version >= 128)
        s.Serialize(_leftAligned);
    if (_hasPrefix && count % 2 != 0)
        s.Damaged("lyrics with prefixes and an odd entry count " + std::to_string(count));
    _entries.clear();
    for (int k = 0; k < count; ++k) {
        auto syllable = std::make_unique<Syllable>();
        syllable->Serialize(s);
        _entries.push_back(std::move(syllable));
    }
}
