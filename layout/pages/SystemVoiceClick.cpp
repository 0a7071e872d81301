// SystemVoiceClick.cpp: a click on the staff area of a system asks the staff's voices for
// their objects of the bar: lines, tuplets, beams and ties.
#include "layout/format/SystemLine.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/SystemClick.h"
#include "notation/SymbolTools.h"
#include "voices/Voice.h"

SymbolToolRequest SystemLine::VoiceObjectToolForClick(const SystemClick& click, int row, int bar) const
{
    if (row < 0 || row >= NumRows() || bar < _firstBar || bar > _lastBar)
        return SymbolToolRequest();
    const SystemRow& r = _rows[static_cast<size_t>(row)];
    // The voices' objects lie in the system's x and the staff's y.
    ToolClick toolClick;
    toolClick.point = CPoint(click.relative.x, click.relative.y - r.offset);
    toolClick.tolerance = click.tolerance;
    toolClick.tolerance2 = click.tolerance;
    toolClick.rightButton = click.rightButton;
    toolClick.shift = click.shift;
    Piece& piece = *_pPiece;
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (voice->GetStaffIndex() != r.staff)
            continue;
        SymbolToolRequest request = voice->CreateToolAt(bar, toolClick);
        if (!request)
            continue;
        voice->MakeActiveVoice();
        return request;
    }
    return SymbolToolRequest();
}
