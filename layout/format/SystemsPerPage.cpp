// SystemsPerPage.cpp: the system distances that fit one, two, ... systems on a page, and a step to more or fewer.
#include "layout/format/PieceLayouter.h"

#include "document/Piece.h"

#include "document/Doc.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "document/PageFrames.h"

#include <algorithm>

namespace {

// A system is taken as at least this high, so an empty layout still gives steps.
constexpr int kMinSystemHeight = 700;

} // namespace

std::vector<int> PieceLayouter::ComputeSystemsPerPageSteps() const
{
    const PieceLayout* layout = _piece.FindLayout();
    const int pageHeight = _piece._pDoc ? _piece._pDoc->_printableHeight : (layout ? layout->_pageHeight : 0);
    int systemHeight = kMinSystemHeight;
    if (layout && layout->NumSystems() > 0)
        systemHeight = std::max(systemHeight, layout->GetSystem(0)->GetHeight());
    std::vector<int> steps;
    for (int k = 1; k <= pageHeight / systemHeight; ++k)
        steps.push_back((pageHeight - systemHeight * k) / k);
    return steps;
}

int PieceLayouter::ChangeSystemsPerPage(int delta)
{
    _piece._fixedPageFrames.UnfixAllY();
    const std::vector<int> steps = ComputeSystemsPerPageSteps();
    // The steps fall with the number of systems. A distance between two steps counts as
    // lying just before the smaller one: one system more takes that one, one fewer the larger.
    const auto exact = std::find(steps.begin(), steps.end(), _piece._systemDist);
    int index;
    if (exact != steps.end()) {
        index = static_cast<int>(exact - steps.begin()) + delta;
    } else {
        const int larger = static_cast<int>(
            std::count_if(steps.begin(), steps.end(), [this](int d) { return d > _piece._systemDist; }));
        index = delta > 0 ? larger + delta - 1 : larger + delta;
    }
    if (delta == 0 || index < 0 || index >= static_cast<int>(steps.size()))
        return -1;
    _piece._systemDist = steps[static_cast<size_t>(index)];
    _piece.SetUpdateFlags(Piece::kAllFormatting);
    return index;
}
