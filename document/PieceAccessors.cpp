// PieceAccessors.cpp: small questions to a piece: its systems, badly filled bars, its
// table-of-contents line and the trace of its jump lists.
#include "document/Piece.h"

#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/PieceLayoutRecord.h"

#include <algorithm>

int Piece::NumSystems() const
{
    const PieceLayoutRecord* layout = FindLayoutRecord();
    return layout ? layout->NumSystems() : 0;
}

void Piece::CollectBadlyFilledBars(std::vector<std::pair<int, int>>& list) const
{
    for (int bar = 0; bar < NumBars(); ++bar)
        for (int staff = 0; staff < NumStaves(); ++staff)
            if (GetStaff(staff)->IsBadlyFilled(bar))
                list.emplace_back(staff, bar);
}

void Piece::CollectTocEntries(lua_State*, std::vector<std::string>& entries)
{
    const int start = _pDoc ? _pDoc->_pageLayout.pageNumberStart : 1;
    const std::string entry = TocEntry(std::max(_pageFrom, 0) + start, GetTitleText());
    if (!entry.empty())
        entries.push_back(entry);
}

void Piece::DumpJumpLists() const
{
    Trace("%s", _barList.DumpJumpListsText().c_str());
}
