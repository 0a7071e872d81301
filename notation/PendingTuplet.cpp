// PendingTuplet.cpp: the reader's tuplet under construction.
#include "notation/PendingTuplet.h"

#include <algorithm>

namespace {

uint8_t Count(int n)
{
    return static_cast<uint8_t>(std::clamp(n, 0, 255));
}

// Beat codes run from 1 (15360 ticks) to 10 (30 ticks); anything else is no beat.
uint8_t BeatCode(int beat)
{
    return static_cast<uint8_t>(beat < 0 || beat > 10 ? 0 : beat);
}

}  // namespace

PendingTuplet::PendingTuplet() = default;
PendingTuplet::PendingTuplet(PendingTuplet&&) noexcept = default;
PendingTuplet& PendingTuplet::operator=(PendingTuplet&&) noexcept = default;
PendingTuplet::~PendingTuplet() = default;

void PendingTuplet::Start(int norm, int irr, int beat, Voice* voice)
{
    Reset();
    tuplet = std::make_unique<Tuplet>(voice);
    tuplet->_ratio._norm = Count(norm);
    tuplet->_ratio._irr = Count(irr);
    tuplet->_ratio._beat = BeatCode(beat);
    groupLength = tuplet->_ratio.GetNominalTicks();
}

void PendingTuplet::StartWithoutBeat(int norm, int irr, Voice* voice)
{
    Start(norm, irr, 0, voice);
    beatPending = true;
}

void PendingTuplet::SetBeat(int beat)
{
    if (!tuplet)
        return;
    tuplet->_ratio._beat = BeatCode(beat);
    groupLength = tuplet->_ratio.GetNominalTicks();
    beatPending = false;
}

void PendingTuplet::SetRatio(int irr, int norm)
{
    if (!tuplet)
        return;
    tuplet->_ratio._irr = Count(irr);
    tuplet->_ratio._norm = Count(norm);
    if (!beatPending)
        groupLength = tuplet->_ratio.GetNominalTicks();
}

std::unique_ptr<Tuplet> PendingTuplet::Release()
{
    std::unique_ptr<Tuplet> out = std::move(tuplet);
    Reset();
    return out;
}

std::unique_ptr<Tuplet> PendingTuplet::ReleaseAndRestart()
{
    std::unique_ptr<Tuplet> out = std::move(tuplet);
    const int32_t length = groupLength;
    Reset();
    if (out) {
        // The series goes on with the definition's ratio and look; the events are new.
        tuplet = std::make_unique<Tuplet>(out->_pVoice);
        tuplet->_ratio = out->_ratio;
        tuplet->_bracket = out->_bracket;
        tuplet->_figure = out->_figure;
        tuplet->_hide = out->_hide;
        tuplet->_location = out->_location;
        tuplet->_locSetting = out->_locSetting;
        tuplet->_tupletFlags = out->_tupletFlags;
        groupLength = length;
    }
    repeat = true;
    return out;
}

void PendingTuplet::Discard()
{
    Reset();
}

void PendingTuplet::Reset()
{
    tuplet.reset();
    groupLength = 0;
    groupFilled = 0;
    beatPending = false;
    repeat = false;
}
