// PieceGrouping.cpp: the staff grouping text of a piece: brackets, braces and barline groupings.
//
// Items separated by ",": n-k one barline group, n:k / n+k / n'k one group per
// staff (kinds 0, 1, 2), nmk one mensural group, n=k a bracket, n~k a brace, "#"
// starts the next barline grouping; "NONE" means no groups at all. Numbers
// count from 1; a missing first number is 1, a missing last one the last staff.
#include "document/Piece.h"

#include "core/app/Output.h"
#include "core/text/StringUtils.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "voices/StaffGrouping.h"

#include <stdexcept>

namespace {

const char* const kLetters = "-=~:m'+";

// An item without a letter cannot be read: the whole text falls back.
struct BadGroupingText : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

char KindLetter(int kind)
{
    switch (kind) {
    case 0: return '-';
    case 1: return '+';
    case 2: return '\'';
    case 3: return 'm';
    default: return '?';
    }
}

} // namespace

void Piece::ParseGrouping()
{
    const int staves = NumStaves();
    if (_groupingText.empty())
        _groupingText = staves == 1 ? "-" : "-,=";
    _vBarlineGroups.clear();
    _bracketGroup->Clear();
    _braceGroup->Clear();
    auto current = std::make_unique<StaffGrouping>();
    try {
        if (Upper(_groupingText) != "NONE") {
            std::vector<std::string> items;
            Split(_groupingText, ',', items);
            for (const std::string& item : items) {
                if (item.empty())
                    continue;
                if (item == "#") {
                    _vBarlineGroups.push_back(std::move(current));
                    current = std::make_unique<StaffGrouping>();
                    continue;
                }
                const size_t at = item.find_first_of(kLetters);
                if (at == std::string::npos)
                    throw BadGroupingText(item);
                const char letter = item[at];
                const int n = at == 0 ? 1 : Val(item.substr(0, at));
                const int k = at + 1 == item.size() ? staves : Val(item.substr(at + 1));
                if (k > staves || n > staves || n < 1 || k < 1 || k < n) {
                    ErrorBox(("Fehlerhafte Gruppierungsangabe: " + item + "\n (" + _groupingText + ")\n"
                              + "-> wird ignoriert.").c_str());
                    continue;
                }
                switch (letter) {
                case '-': current->Add(n - 1, k - 1, 0); break;
                case 'm': current->Add(n - 1, k - 1, 3); break;
                case '=': _bracketGroup->Add(n - 1, k - 1); break;
                case '~': _braceGroup->Add(n - 1, k - 1); break;
                default: {
                    const int kind = letter == ':' ? 0 : (letter == '+' ? 1 : 2);
                    for (int s = n - 1; s <= k - 1; ++s)
                        current->Add(s, s, kind);
                }
                }
            }
        }
        _vBarlineGroups.push_back(std::move(current));
    } catch (const BadGroupingText&) {
        ErrorBox(("Error while reading the grouping-arguments:\n  " + _groupingText + "\nTake standard settings.")
                     .c_str());
        _vBarlineGroups.clear();
        _bracketGroup->Clear();
        _braceGroup->Clear();
        auto standard = std::make_unique<StaffGrouping>();
        for (int s = 0; s < staves; ++s)
            standard->Add(s, s, 0);
        _vBarlineGroups.push_back(std::move(standard));
    }
    UpdateStaffGroupings();
    _groupingText.clear();
}

std::string Piece::GroupingText() const
{
    std::string text;
    for (const StaffGroup& g : _bracketGroup->_groups)
        text += IntToString(g.first + 1) + "=" + IntToString(g.last + 1) + ",";
    for (const StaffGroup& g : _braceGroup->_groups)
        text += IntToString(g.first + 1) + "~" + IntToString(g.last + 1) + ",";
    for (size_t i = 0; i < _vBarlineGroups.size(); ++i) {
        if (i > 0)
            text += "#,";
        for (const StaffGroup& g : _vBarlineGroups[i]->_groups)
            text += IntToString(g.first + 1) + KindLetter(g.kind) + IntToString(g.last + 1) + ",";
    }
    return text.empty() ? "NONE" : text;
}

std::string Piece::GroupNumberText() const
{
    if (_vBarlineGroups.size() < 2)
        return "";
    std::string text;
    for (int i = 0; i < NumBars(); ++i)
        text += (i ? "," : "") + IntToString(_barList.GetBar(static_cast<unsigned>(i))->_barlineGroup);
    return text;
}

void Piece::ApplyGroupNumbers()
{
    if (_groupNoText.empty())
        return;
    std::vector<int> values;
    SplitInts(_groupNoText, ',', values);
    _groupNoText.clear();
    for (size_t i = 0; i < values.size() && static_cast<int>(i) < NumBars(); ++i)
        if (values[i] >= 0 && values[i] < static_cast<int>(_vBarlineGroups.size()))
            _barList.GetBar(static_cast<unsigned>(i))->_barlineGroup = static_cast<int16_t>(values[i]);
}

MasterBar* Piece::SetBarGrouping(const StaffGrouping& grouping, int bar)
{
    MasterBar* b = _barList.GetBarChecked(bar);
    size_t i = 0;
    while (i < _vBarlineGroups.size() && !(*_vBarlineGroups[i] == grouping))
        ++i;
    if (i == _vBarlineGroups.size())
        _vBarlineGroups.push_back(std::make_unique<StaffGrouping>(grouping));
    b->_barlineGroup = static_cast<int16_t>(i);
    return b;
}

void Piece::UpdateStaffGroupings()
{
    auto largest = [&](StaffGrouping& grouping) {
        for (StaffGroup& g : grouping._groups) {
            g.maxsize = g.first;
            for (int s = g.first; s <= g.last && s < NumStaves(); ++s)
                if (_staves[static_cast<size_t>(s)]->_size > _staves[static_cast<size_t>(g.maxsize)]->_size)
                    g.maxsize = s;
        }
    };
    if (!_vBarlineGroups.empty())
        largest(*_vBarlineGroups.front());
    largest(*_bracketGroup);
    largest(*_braceGroup);
    ChooseReferenceStaff();
}

void Piece::ChooseReferenceStaff()
{
    _refStaff = NumStaves() > 0 ? 0 : -1;
    for (int s = 1; s < NumStaves(); ++s)
        if (_staves[static_cast<size_t>(s)]->_size > _staves[static_cast<size_t>(_refStaff)]->_size)
            _refStaff = s;
}
