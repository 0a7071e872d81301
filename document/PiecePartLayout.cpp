// PiecePartLayout.cpp: a piece takes over the staff height, rest combining and layout settings of a part layout.
#include "document/Piece.h"

#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/PartExtractionData.h"
#include "voices/StaffGrouping.h"

void MasterBarList::ScaleAllAdditions(float factor)
{
    for (int i = 0; i <= Count(); ++i)
        GetBar(static_cast<unsigned>(i))->ScaleAdditions(factor);
}

namespace {

// A grouping of one group over one staff says nothing a part needs.
void DropSingleStaffGroup(std::unique_ptr<StaffGrouping>& grouping)
{
    if (!grouping || grouping->Size() != 1)
        return;
    const StaffGroup& group = grouping->_groups.front();
    if (group.first == group.last)
        grouping->Clear();
}

} // namespace

void Piece::ApplyPartLayout(const PartExtractionSettings& layout)
{
    // The bars' additions keep their place on the staff only when the staves really change
    // height; a layout that leaves the height alone leaves them where they are.
    const int height = layout.normalHeight;
    if (layout.changeHeight) {
        if (height > 0 && NumStaves() > 0 && GetStaff(0)->_size > 0 && GetStaff(0)->_size != height)
            _barList.ScaleAllAdditions(static_cast<float>(height) / static_cast<float>(GetStaff(0)->_size));
        _normalStaff = height;
        if (height > 0)
            for (MasterStaff* staff : _staves)
                staff->Resize(height, 0, false);
    }
    if (layout.flag)
        CombineRestBars(layout.startJoinFrom, layout.oldStyleMultiRests ? 1 : 0, 0, -1);

    // The layout's record holds, besides the keyed settings, the meter display, the system
    // separator, the bar-number interval with its line flag and the two bar-number places.
    _meterDisplay = layout.meterDisplay;
    _autoIndent = layout.autoIndent;
    _firstName = layout.firstName;
    _restName = layout.restName;
    _systemSeparator = static_cast<signed char>(layout.spareByte);
    _barNumbersAtBar = layout.formatValue;
    _barNumbersAtLine = layout.formatFlag;
    _startBarNumPos = CPoint(layout.pos1[0], layout.pos1[1]);
    _barNumPos = CPoint(layout.pos2[0], layout.pos2[1]);
    _detectSystemCollision = layout.autoSystemDist;
    _detectStaffCollision = layout.autoStaffDist;
    _systemDist = layout.systemDist;
    _systemMinSep = layout.systemMinSep;
    _titleSkip = layout.titleSkip;
    _topSkip = layout.topSkip;
    _topDist = layout.topDist;
    _topCollision = layout.topCollision;
    _topMinGap = layout.topMinGap;
    _botDist = layout.botDist;
    _botCollision = layout.botCollision;
    _botMinGap = layout.botMinGap;
    _postMinGapStaff = layout.postMinGapStaff;
    _postMinGap = layout.postMinGap;
    _titleSpacing = layout.titleSpacing;
    _postSpacing = layout.postSpacing;
    _yFirstSys = layout.yFirstSys;

    DropSingleStaffGroup(_bracketGroup);
    DropSingleStaffGroup(_braceGroup);
    _midiTracksValid = false;
}
