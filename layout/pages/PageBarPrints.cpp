// PageBarPrints.cpp: the bars of a page's systems as prints of their layout.
#include "layout/pages/PageBarPrints.h"

#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"

#include <algorithm>
#include <cstring>

namespace {

struct PrintMix
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void Add(int64_t v)
    {
        h = (h ^ static_cast<uint64_t>(v)) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
};

// What the system hands every bar of it: its place in the frame and the place of its rows (not
// the numbers of its bars: a bar numbered anew draws as it did).
uint64_t SystemPrint(const SystemLine& s, const PageFrameRect& frame)
{
    PrintMix mix;
    mix.Add(frame.x);
    mix.Add(frame.y);
    mix.Add(s._x);
    mix.Add(s._y);
    for (int r = 0; r < s.NumRows(); ++r) {
        const SystemRow& row = s.GetRow(r);
        mix.Add(row.staff);
        mix.Add(row.offset);
    }
    return mix.h;
}

} // namespace

std::vector<BarPrint> BarPrintsOfPage(const Doc& doc, int page)
{
    std::vector<BarPrint> prints;
    if (page < 0 || page >= doc.NumPages())
        return prints;
    const std::vector<DocPage::Entry>& entries = doc.GetPage(page)->GetEntries();
    for (size_t e = 0; e < entries.size(); ++e) {
        const DocPage::Entry& entry = entries[e];
        const auto* frameShape = dynamic_cast<const PieceFrame*>(entry.frame);
        const Piece* piece = frameShape ? frameShape->GetPiece() : nullptr;
        PageFrameRect frame;
        const PieceLayout* layout = piece ? piece->FindLayout() : nullptr;
        if (!layout || piece->_invisible || !piece->GetFrameRecord(frameShape->GetFrameIndex(), frame))
            continue;
        const int lastSystem = std::min(frame.lastSystem, layout->NumSystems() - 1);
        for (int i = std::max(frame.firstSystem, 0); i <= lastSystem; ++i) {
            const SystemLine& s = *layout->GetSystem(i);
            if (s.NumRows() == 0 || s.GetLastBar() < s.GetFirstBar())
                continue;
            int top = 0, bottom = 0;
            for (int r = 0; r < s.NumRows(); ++r) {
                const SystemRow& row = s.GetRow(r);
                const int above = row.offset + std::min(row.upperStaff, row.lowerStaff);
                const int below = row.offset + std::max(row.upperStaff, row.lowerStaff);
                top = r == 0 ? above : std::min(top, above);
                bottom = r == 0 ? below : std::max(bottom, below);
            }
            const uint64_t system = SystemPrint(s, frame);
            const int x0 = frame.x + s._x, y0 = frame.y + s._y;
            for (int k = s.GetFirstBar(); k <= s.GetLastBar(); ++k) {
                const MasterBar* bar = s.GetBar(k);
                const MasterBar* next = k < s.GetLastBar() ? s.GetBar(k + 1) : nullptr;
                PrintMix mix;
                mix.Add(static_cast<int64_t>(system));
                mix.Add(bar->_xPos);
                mix.Add(bar->GetLeadWidth());
                mix.Add(bar->_systemEndX);
                const int right = next ? next->_xPos : s.GetNextBar()->_systemEndX;
                prints.push_back({static_cast<int>(e), k, mix.h, CRect(x0 + bar->_xPos, y0 + top, x0 + std::max(right, bar->_xPos), y0 + bottom)});
            }
        }
    }
    return prints;
}
