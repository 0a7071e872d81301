// PieceUtilities.cpp: the piece's smaller services: playing time and tempo lookup, statistics,
// content queries, part names and bar lists as text, and the walks over voices and staves.
#include "document/Piece.h"

#include "core/diag/IndexCheck.h"
#include "document/DocInfo.h"
#include "document/NumberText.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// The longest content of the bar over all voices, in ticks; 0 for an empty bar.
int ContentLength(const Piece& piece, int bar)
{
    int length = 0;
    for (const Voice* v : piece._voices) {
        if (bar >= v->GetBarCount())
            continue;
        const BarRecord& record = v->GetBarRecord(bar);
        int n = 0;
        for (const Event* e = record._first; e && e->_ibar == bar && n < record._count; e = e->_next, ++n)
            length = std::max(length, e->_time + e->GetDuration());
    }
    return length;
}

} // namespace

// -- playing time

int Piece::GetTempoAtBar(int bar) const
{
    if (_tempoChanges.empty())
        return _playSettings.tempo;
    const BarTime at{bar, 0};
    const auto it = std::lower_bound(_tempoChanges.begin(), _tempoChanges.end(), at,
                                     [](const TempoChange& t, const BarTime& p) { return t.position < p; });
    if (it != _tempoChanges.end() && it->position == at)
        return it->tempo;
    if (it == _tempoChanges.end())
        return _tempoChanges.back().tempo;
    if (it == _tempoChanges.begin())
        return _playSettings.tempo;
    return std::prev(it)->tempo;
}

int Piece::DurationMs()
{
    double micros = 0;
    for (const PlayOrderEntry& e : BuildPlayOrder()) {
        if (e.bar < 0 || e.bar >= NumBars())
            continue;
        micros += static_cast<double>(ContentLength(*this, e.bar)) * GetTempoAtBar(e.bar) / 960.0;
    }
    return static_cast<int>(micros / 1000 + 0.5);
}

int Piece::CountEvents() const
{
    int n = 0;
    for (const Voice* v : _voices)
        n += v->CountEvents();
    return n;
}

void Piece::AddToStatistics(DocStatistics& statistics)
{
    statistics.staves.Add(static_cast<int16_t>(NumStaves()));
    statistics.bars.Add(static_cast<int16_t>(NumBars()));
    statistics.events.Add(static_cast<uint16_t>(std::min(CountEvents(), 0xffff)));
    statistics.duration.Add(DurationMs());
}

// -- content queries

int Piece::GetLastBarNumber() const
{
    return NumBars() > 0 ? _barList.GetBar(static_cast<unsigned>(NumBars() - 1))->_number : 0;
}

bool Piece::AnyVoiceHasEvents() const
{
    return std::any_of(_voices.begin(), _voices.end(), [](const Voice* v) { return !v->IsEmpty(); });
}

bool Piece::HasMultiBarCounts() const
{
    for (int b = 0; b < NumBars(); ++b)
        if (_barList.GetBar(static_cast<unsigned>(b))->_barCount > 1)
            return true;
    return false;
}

bool Piece::StartsWithPickup() const
{
    return NumBars() > 0 && _barList.GetBar(0)->_startTime > 0;
}

Voice* Piece::GetVoiceAt(int address) const
{
    const int staff = address & 0xff;
    const int voice = (address >> 8) & 0xff;
    MasterStaff* s = GetStaff(staff);
    TAVRIN_ASSERT_INDEX(voice < s->NumVoices(), "no voice " + std::to_string(voice) + " in staff " + std::to_string(staff));
    return s->_voices[static_cast<size_t>(voice)];
}

int Piece::IndexOfBar(const MasterBar* bar) const
{
    for (int b = 0; b < NumBars(); ++b)
        if (_barList.GetBar(static_cast<unsigned>(b)) == bar)
            return b;
    return NumBars();
}

bool Piece::RemoveTrailingEmptyBar()
{
    const int last = NumBars() - 1;
    if (last < 1)
        return false;
    for (const Voice* v : _voices)
        if (last < v->GetBarCount() && v->GetBarRecord(last)._count > 0)
            return false;
    _barList.RemoveLastBar();
    return true;
}

bool Piece::IsInNoOptimisationRange(int first, int last) const
{
    return _noSystemOptimisation.Intersects(first, last);
}

// -- texts

std::string Piece::BarListText(const std::vector<int>& bars, const std::string& separator) const
{
    std::string text;
    for (size_t i = 0; i < bars.size(); ++i) {
        const int b = bars[i];
        if (i > 0)
            text += separator;
        if (b < 0 || b >= NumBars()) {
            text += "?";
            continue;
        }
        const MasterBar* bar = _barList.GetBar(static_cast<unsigned>(b));
        text += std::to_string(bar->_number);
        if (bar->_letterIndex > 0)
            text += static_cast<char>('a' + bar->_letterIndex);
    }
    return text;
}

std::string Piece::PartName(const std::vector<int>& staves, bool numbered, int index) const
{
    int used = index;
    if (used < 0 && staves.size() == 1)
        used = staves.front();
    if (used < 0) {
        if (!staves.empty() && staves.front() >= 0 && staves.front() < NumStaves()) {
            const MasterStaff* first = GetStaff(staves.front());
            bool spans = first->HasName() && first->_group + 1 == static_cast<int>(staves.size());
            for (size_t i = 0; spans && i < staves.size(); ++i)
                spans = staves[i] == staves.front() + static_cast<int>(i);
            if (spans)
                return first->_group >= 1 ? first->_nameGroup : first->_name;
        }
        std::string text = "Parts";
        for (int s : staves)
            text += "-" + std::to_string(s + 1);
        return text;
    }
    const MasterStaff* staff = GetStaff(used);
    if (!staff->HasName())
        return "Part " + std::to_string(used + 1);
    const std::string& name = staff->_group >= 1 ? staff->_nameGroup : staff->_name;
    return numbered ? std::to_string(used + 1) + " " + name : name;
}

std::string RoundedFloatText(double value)
{
    const double rounded = (value < 0 ? -std::floor(-value * 10 + 0.5) : std::floor(value * 10 + 0.5)) / 10;
    std::ostringstream out;
    out << rounded;
    return out.str();
}

std::string DoubleToString(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

void ReplaceNulsWithBlanks(std::string& text)
{
    std::replace(text.begin(), text.end(), '\0', ' ');
}
