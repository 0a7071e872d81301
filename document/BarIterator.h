// BarIterator.h: walks bars with a running start time and meter over a list of meter changes.
#pragma once

#include "core/MusicTerms/Meter.h"
#include "core/diag/Assert.h"
#include "document/MasterBar.h"
#include "voices/MeterRules.h"

#include <map>
#include <vector>

// The meter from a bar on.
struct MeterChange
{
    int bar = 0;
    const Meter* meter = nullptr;
};

// The order of meters as map keys.
struct MeterOrder
{
    bool operator()(const Meter& a, const Meter& b) const { return a < b; }
};

// Value is what an optional map holds per meter (for instance a MIDI track's data
// for each meter of a piece). The change list is sorted by bar and starts at bar 0.
template <class Value = int>
class BarIterator
{
public:
    using MeterMap = std::map<Meter, Value, MeterOrder>;

    // A negative target leaves the iterator before the first bar, without a meter.
    BarIterator(const std::vector<MeterChange>& changes, MeterMap* map, int target)
        : _changes(&changes), _map(map)
    {
        if (target < 0)
            return;
        do
            Next();
        while (_bar < target);
    }
    virtual ~BarIterator() = default;

    virtual void Next()
    {
        ++_bar;
        _start += _length;
        if (_nextChange < static_cast<int>(_changes->size()) && (*_changes)[_nextChange].bar == _bar) {
            TakeMeter((*_changes)[_nextChange].meter);
            ++_nextChange;
        }
    }

    void Seek(int bar, const MasterBar& masterBar)
    {
        _bar = bar;
        _nextChange = 0;
        const Meter* meter = nullptr;
        while (_nextChange < static_cast<int>(_changes->size()) && (*_changes)[_nextChange].bar <= bar)
            meter = (*_changes)[_nextChange++].meter;
        _start = masterBar._startTime;
        if (meter)
            TakeMeter(meter);
    }

    int Bar() const { return _bar; }
    int StartTime() const { return _start; }
    int Length() const { return _length; }
    int GroupLength() const { return _groupLength; }
    const Meter* CurrentMeter() const { return _meter; }
    Value* CurrentValue() const { return _value; }

private:
    void TakeMeter(const Meter* meter)
    {
        _meter = meter;
        _length = meter->GetBarLength();
        _groupLength = meter->GetSplitLength();
        if (_map) {
            const auto it = _map->find(*meter);
            TAVRIN_ASSERT(it != _map->end());   // the caller's map holds every meter of the list
            _value = it == _map->end() ? nullptr : &it->second;
        }
    }

    const std::vector<MeterChange>* _changes;
    int _start = 0;
    int _length = 0;
    int _groupLength = 0;
    const Meter* _meter = nullptr;
    MeterMap* _map = nullptr;
    Value* _value = nullptr;
    int _bar = -1;
    int _nextChange = 0;
};
