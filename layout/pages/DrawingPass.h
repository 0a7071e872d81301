// DrawingPass.h: a run of page drawing over a document that does not change meanwhile (a print
// job, a batch of page pictures). While one lives on a thread, the systems drawn there take each
// voice's slurs, beams, ties, tuplets and lines from one walk over the voice's lists for all its
// bars, instead of one walk over the whole lists for every system.
#pragma once

#include "voices/Voice.h"

#include <unordered_map>
#include <vector>

class DrawingPass
{
public:
    DrawingPass();
    ~DrawingPass();
    DrawingPass(const DrawingPass&) = delete;
    DrawingPass& operator=(const DrawingPass&) = delete;

    // The voice's parts of every bar from 0, walked once in this pass and again only after the
    // piece was laid out anew (`layoutPasses`, its layout's count of passes); null when no pass
    // runs on this thread.
    static const std::vector<Voice::BarParts>* PartsOfVoice(const Voice& voice, int layoutPasses);

private:
    struct Walked
    {
        int layoutPasses = 0;
        std::vector<Voice::BarParts> bars;
    };
    std::unordered_map<const Voice*, Walked> _voices;
    DrawingPass* _outer = nullptr;
};
