// PieceFileRecords.cpp: the piece's layout copy for undo, the hand-set staff
// positions of its systems, and its line-break and frame data as a Lua table.
#include "document/Piece.h"

#include "core/lua/ParTab.h"
#include "core/text/StringUtils.h"
#include "document/MasterBar.h"
#include "document/PieceData.h"
#include "document/PieceLayoutOperations.h"
#include "document/PieceLayoutRecord.h"

#include <ostream>

namespace {

const char* FlagName(bool flag)
{
    return flag ? "true" : "false";
}

std::string DashedRule()
{
    return std::string(60, '-');
}

template <typename List>
void WriteJoined(std::ostream& out, const List& values)
{
    bool first = true;
    for (const auto v : values) {
        if (!first)
            out << ",";
        out << v;
        first = false;
    }
}

} // namespace

void Piece::GetPieceData(PieceData& data) const
{
    data.barlineGroups.clear();
    for (const auto& group : _vBarlineGroups)
        data.barlineGroups.push_back(group ? *group : StaffGrouping());
    data.bracketGroup.reset();
    if (_bracketGroup)
        data.bracketGroup = *_bracketGroup;
    data.braceGroup.reset();
    if (_braceGroup)
        data.braceGroup = *_braceGroup;

    data.pageFrames = _fixedPageFrames;
    data.systemPositions = _systemPositions;
    data.staffPositions = _staffPositions;
    data.savedSystems = _savedSystems;

    data.selectedBlocks = _selectedBlocks;
    data.selectedRanges = _selectedRanges;

    data.voltas.clear();
    for (const auto& volta : _voltas)
        data.voltas.push_back(std::make_shared<const Volta>(*volta));

    data.pos = _pos;
    data.w = _w;
    data.hsize = _hsize;
    data.leftSkip = lskip;
    data.rightSkip = rskip;

    data.placement = _placement;
    data.origin = origin;
    data.flags = _flags;
    data.preSpace = preSpace;
    data.pageFrom = _pageFrom;
    data.pageTo = _pageTo;

    data.clefIndication = _clefIndication;
    data.meterIndication = _meterIndication;
    data.keyIndication = _keyIndication;
    data.overlapHeads = _overlapHeads;
    data.joinRests = _joinRests;
    data.initBarline = _initBarline;
    data.shrinkStems = _shrinkStems;
    data.meterDisplay = _meterDisplay;
    data.hideChords = _hideChords;
    data.hideMetronome = _hideMetronome;

    data.locks = _locks;
    data.rehearsalStyle = _rehearsalStyle;
}

void Piece::SetPieceData(const PieceData& data)
{
    _vBarlineGroups.clear();
    for (const StaffGrouping& group : data.barlineGroups)
        _vBarlineGroups.push_back(std::make_unique<StaffGrouping>(group));
    _bracketGroup = data.bracketGroup ? std::make_unique<StaffGrouping>(*data.bracketGroup) : nullptr;
    _braceGroup = data.braceGroup ? std::make_unique<StaffGrouping>(*data.braceGroup) : nullptr;

    _fixedPageFrames = data.pageFrames;
    _systemPositions = data.systemPositions;
    _staffPositions = data.staffPositions;
    _savedSystems = data.savedSystems;

    _selectedBlocks = data.selectedBlocks;
    _selectedRanges = data.selectedRanges;

    _voltas.clear();
    for (const auto& volta : data.voltas)
        _voltas.push_back(std::make_unique<Volta>(*volta));
    RelinkVoltas();

    _pos = data.pos;
    _w = data.w;
    _hsize = data.hsize;
    lskip = data.leftSkip;
    rskip = data.rightSkip;

    _placement = data.placement;
    origin = data.origin;
    _flags = data.flags;
    preSpace = data.preSpace;
    _pageFrom = data.pageFrom;
    _pageTo = data.pageTo;

    _clefIndication = data.clefIndication;
    _meterIndication = data.meterIndication;
    _keyIndication = data.keyIndication;
    _overlapHeads = data.overlapHeads;
    _joinRests = data.joinRests;
    _initBarline = data.initBarline;
    _shrinkStems = data.shrinkStems;
    _meterDisplay = data.meterDisplay;
    _hideChords = data.hideChords;
    _hideMetronome = data.hideMetronome;

    _locks = data.locks;
    _rehearsalStyle = data.rehearsalStyle;
}

void Piece::ApplyStaffPositions(std::vector<std::string>& texts)
{
    if (texts.empty())
        return;
    ThePieceLayoutOperations().StoreStaffPositions(*this, texts);
    texts.clear();
    // Restoring forgets the entries that no longer fit, so it walks its own copy of them.
    RestoreStaffPositions();
}

void Piece::WriteParameters(std::ostream& out)
{
    // the element's own fields
    VListElement::WriteParameters(out);

    out << "numbars = " << NumBars() << ", \n";
    out << "parameter = {\n";
    {
        std::unique_ptr<ParTab> table = MakeLayoutParTab();
        table->SetStyle(kStyleLua);
        table->Write(out, false, 1);
    }
    out << "},\n";

    out << "fixedlinebars = {";
    WriteJoined(out, _savedSystems);
    out << "}, \n";
    out << "linebars      = {";
    WriteJoined(out, GetAllLineBarCounts());
    out << "}, \n";

    std::vector<int> breaks, noBreaks;
    for (int i = 0; i < NumBars(); ++i) {
        const int wish = _barList.GetBar(static_cast<unsigned>(i))->_lineBreakWish;
        if (wish > 0)
            breaks.push_back(i);
        else if (wish < 0)
            noBreaks.push_back(i);
    }
    out << "dobreak = {";
    WriteJoined(out, breaks);
    out << "}, -- bar-indices with fixed linebreaks\n";
    out << "donotbreak = {";
    WriteJoined(out, noBreaks);
    out << "}, -- bar-indices with suppressed linebreaks\n";

    out << "barstretch = {";
    for (int i = 0; i < NumBars(); ++i) {
        const int32_t stretch = _barList.GetBar(static_cast<unsigned>(i))->_userStretch;
        if (stretch != 0)
            out << "[" << i << "]=" << stretch << ",";
    }
    out << "},\n";
    out << "  -- stretchfactor in percent for individual bars\n";

    _fixedPageFrames.WriteText(out, 2, _systemPositions);
    _staffPositions.WriteParameters(out, 2);

    out << "frame = {\n";
    const PieceLayoutRecord* layout = FindLayoutRecord();
    const int frames = layout ? static_cast<int>(layout->_pages.size()) : 0;
    for (int n = 0; n < frames; ++n) {
        const PageRecord& page = layout->_pages[static_cast<size_t>(n)];
        const bool yfix = _fixedPageFrames.IsYFixed(n);
        out << DashedRule() << "\n";
        out << "[" << n + 1 << "] = {\n";
        out << "   fixnum = " << FlagName(n < _fixedPageFrames.NumFrames()) << ",\n";
        out << "   fixpos = " << FlagName(yfix) << ",\n";
        for (int k = page.firstSystem; k <= page.lastSystem && k < layout->NumSystems(); ++k) {
            const SystemPlace system = ThePieceLayoutOperations().PlaceOfSystem(*layout->GetSystem(k));
            const int first = system.firstBar;
            const int last = system.lastBar;
            out << "  -- sys " << k << "\n";
            out << "  {\n";
            out << "    bars = " << last - first + 1 << "," << "   --> " << first << "-" << last;
            if (first >= 0 && last < NumBars()) {
                const std::string a = _barList.GetBar(static_cast<unsigned>(first))->GetNumberText();
                const std::string b = _barList.GetBar(static_cast<unsigned>(last))->GetNumberText();
                if (a != std::to_string(first) || b != std::to_string(last))
                    out << " bzw. \"" << a << "-" << b << "\"";
            }
            out << "\n";
            out << "    fixpos = " << FlagName(yfix) << ",\n";
            out << "    {";
            if (const auto it = _staffPositions.Entries().find(k); it != _staffPositions.Entries().end())
                WriteJoined(out, it->second.y);
            out << "}\n";
            out << "  },\n";
        }
        out << "}, -- frame[" << n + 1 << "]\n";
    }
    out << "}, -- frame\n";
    out << "\n";
    out << DashedRule() << "\n";
}
