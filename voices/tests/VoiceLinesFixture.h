// VoiceLinesFixture.h: a voice of twelve one-chord bars laid out on three lines of four bars,
// and its span list as text.
#pragma once

#include "VoicePieceFixture.h"
#include "notation/SpannedObject.h"

#include <string>
#include <vector>

// Twelve bars of one quarter each, on three lines of four bars.
struct Lines : VoicePiece
{
    std::vector<SONote*> chords;

    Lines() : VoicePiece(12)
    {
        for (int b = 0; b < 12; ++b) {
            chords.push_back(Chord(b, kQuarterValue));
            // Numbered as line breaking numbers the bars of a system.
            MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
            bar->_lineNumber = static_cast<int16_t>(b / 4);
            bar->_lastBarnumInLine = static_cast<int16_t>(b / 4 * 4 + 3);
        }
    }
    // "from-to" bars of every list entry, with "*" after the primary spans.
    std::string Parts() const
    {
        std::string out;
        const int primary = static_cast<int>(voice->_spans.size()) - voice->_spanTailCount;
        for (int i = 0; i < static_cast<int>(voice->_spans.size()); ++i) {
            const SpannedObject* s = voice->_spans[static_cast<size_t>(i)];
            if (!out.empty())
                out += i == primary ? " * " : " ";
            out += std::to_string(s->GetFromBar()) + "-" + std::to_string(s->GetToBar());
        }
        return out;
    }
};
