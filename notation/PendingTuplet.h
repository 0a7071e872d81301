// PendingTuplet.h: the tuplet a reader is building: made when its definition is read,
// handed to the voice once its events have filled its nominal duration.
#pragma once

#include "notation/Tuplet.h"

#include <cstdint>
#include <memory>

class Voice;

class PendingTuplet
{
public:
    PendingTuplet();
    PendingTuplet(PendingTuplet&&) noexcept;
    PendingTuplet& operator=(PendingTuplet&&) noexcept;
    ~PendingTuplet();

    // A tuplet of that ratio and no events; the events must fill irr beats.
    void Start(int norm, int irr, int beat, Voice* voice = nullptr);
    // The same with the beat still open: the next note value read gives it.
    void StartWithoutBeat(int norm, int irr, Voice* voice = nullptr);
    void SetBeat(int beat);
    // Both counts; the nominal duration follows unless the beat is open.
    void SetRatio(int irr, int norm);
    // The tuplet, the record emptied.
    std::unique_ptr<Tuplet> Release();
    // The tuplet; the next one of the series starts with the same ratio and look.
    std::unique_ptr<Tuplet> ReleaseAndRestart();
    // The tuplet is deleted and the record emptied.
    void Discard();
    void ClearRepeat() { repeat = false; }
    void Reset();

    Tuplet* Get() const { return tuplet.get(); }
    bool IsPending() const { return tuplet != nullptr; }

    std::unique_ptr<Tuplet> tuplet;
    int32_t groupLength = 0;   // the nominal ticks the events must fill
    int32_t groupFilled = 0;   // the untupled ticks read so far
    bool beatPending = false;
    bool repeat = false;       // a series: every full group starts the next
};
