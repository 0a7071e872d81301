// PieceRepair.cpp: bar counts that the voices of a piece do not carry are set back to 1.
#include "document/PieceRepair.h"

#include "core/diag/ProblemList.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "voices/BarRecord.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/Voice.h"

namespace {

bool VoiceAgrees(const Voice& voice, int bar, int count)
{
    if (bar >= voice.GetBarCount())
        return true;
    const BarRecord& r = voice.GetBarRecord(bar);
    if (r._count == 0 || r._first == nullptr)
        return true;
    const auto* rest = dynamic_cast<const MultibarRest*>(r._first);
    return r._count == 1 && rest != nullptr && rest->_n == count;
}

}  // namespace

int RepairBarCounts(Piece& piece)
{
    int repaired = 0;
    for (int b = 0; b < piece.NumBars(); ++b) {
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
        const int count = bar->_barCount;
        if (count < 2)
            continue;
        bool agree = true;
        for (const Voice* v : piece._voices)
            agree = agree && VoiceAgrees(*v, b, count);
        if (agree)
            continue;
        bar->_barCount = 1;
        ReportProblem("Takt ib=%d von Taktnummernsprung %d auf 1 gesetzt.", b, count);
        ++repaired;
    }
    return repaired;
}
