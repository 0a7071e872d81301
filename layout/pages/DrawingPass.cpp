// DrawingPass.cpp: the voices' parts by bar, kept for a run of page drawing.
#include "layout/pages/DrawingPass.h"

#include <algorithm>

namespace {

thread_local DrawingPass* tCurrent = nullptr;

}  // namespace

DrawingPass::DrawingPass() : _outer(tCurrent)
{
    tCurrent = this;
}

DrawingPass::~DrawingPass()
{
    tCurrent = _outer;
}

const std::vector<Voice::BarParts>* DrawingPass::PartsOfVoice(const Voice& voice, int layoutPasses)
{
    DrawingPass* pass = tCurrent;
    if (!pass)
        return nullptr;
    auto [it, added] = pass->_voices.try_emplace(&voice);
    Walked& walked = it->second;
    if (added || walked.layoutPasses != layoutPasses
        || walked.bars.size() != static_cast<size_t>(std::max(voice.GetBarCount(), 0))) {
        walked.layoutPasses = layoutPasses;
        walked.bars = voice.GetBarParts(0, voice.GetBarCount() - 1);
    }
    return &walked.bars;
}
