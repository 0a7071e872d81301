// NoteHeadTable.cpp: the eleven head families and the small-head row.
#include "voices/NoteHeadTable.h"

#include "core/app/AppSettings.h"

#include <stdexcept>

namespace {

struct FamilyDef
{
    const char* keyword;
    const char* display;
    uint16_t longa, breve, whole, half, quarter;
};

// Family 0's longa and breve are chosen by the "modernBrevis" setting.
constexpr FamilyDef kFamilies[NoteHeadTable::kFamilyCount] = {
    {"NORMAL", "Normal", 1, 2, 5, 6, 7},
    {"SLASH", "Strich", 14, 14, 14, 15, 16},
    {"DIAMOND", "Raute", 12, 12, 12, 12, 13},
    {"CROSS", "Kreuz", 9, 9, 9, 9, 8},
    {"SHARP", "Kreuz (dick)", 11, 11, 11, 11, 10},
    {"TRIANGLE", "Dreieck", 18, 18, 18, 18, 17},
    {"SQUARE", "Quadrat", 20, 20, 20, 20, 19},
    {"GREGOR", "Gregor", 22, 22, 22, 22, 21},
    {"XDRUM", "xdrum", 10, 10, 10, 10, 10},
    {"OXDRUM", "oxdrum", 11, 11, 11, 11, 11},
    {"PLUS", "plus", 304, 304, 304, 304, 304},
};

NoteHeadRow MakeRow(uint16_t longa, uint16_t breve, uint16_t whole, uint16_t half, uint16_t quarter)
{
    NoteHeadRow row;
    row.glyphs[0] = longa;
    row.glyphs[1] = breve;
    row.glyphs[2] = whole;
    row.glyphs[3] = half;
    for (int i = 4; i < 10; ++i)
        row.glyphs[i] = quarter;
    return row;
}

[[noreturn]] void BadSubscript()
{
    throw std::out_of_range("invalid vector<T> subscript");
}

}  // namespace

// The table is made when first asked for, which is after the settings were read.
NoteHeadTable::NoteHeadTable()
{
    Init(AppSettings::_modernBrevis);
}

const std::vector<std::string>& NoteHeadTable::Keywords()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const FamilyDef& d : kFamilies)
            out.push_back(d.keyword);
        out.push_back("END");
        return out;
    }();
    return list;
}

const std::vector<std::string>& NoteHeadTable::DisplayNames()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const FamilyDef& d : kFamilies)
            out.push_back(d.display);
        out.push_back("END");
        return out;
    }();
    return list;
}

void NoteHeadTable::Init(bool modernBrevis)
{
    _rows.clear();
    _smallRows.clear();
    for (int f = 0; f < kFamilyCount; ++f) {
        const FamilyDef& d = kFamilies[f];
        uint16_t longa = d.longa;
        uint16_t breve = d.breve;
        if (f == 0 && modernBrevis) {
            longa = 4;
            breve = 3;
        }
        NoteHeadRow row = MakeRow(longa, breve, d.whole, d.half, d.quarter);
        row.keyword = d.keyword;
        row.displayName = d.display;
        _rows.push_back(row);
    }
    _smallRows.push_back(MakeRow(1, 2, 271, 272, 273));
}

const NoteHeadRow& NoteHeadTable::GetRow(int family) const
{
    if (family < 0 || family >= static_cast<int>(_rows.size()))
        BadSubscript();
    return _rows[static_cast<size_t>(family)];
}

int NoteHeadTable::GetGlyph(int family, int nominal) const
{
    const NoteHeadRow& row = GetRow(family);
    if (nominal < 1 || nominal > 10)
        BadSubscript();
    return row.glyphs[nominal - 1];
}

int NoteHeadTable::GetSmallGlyph(int family, int nominal) const
{
    if (family != 0)
        return GetGlyph(family, nominal);
    if (nominal < 1 || nominal > 10)
        BadSubscript();
    return _smallRows[0].glyphs[nominal - 1];
}

int NoteHeadTable::FindKeyword(const std::string& keyword) const
{
    for (size_t i = 0; i < _rows.size(); ++i)
        if (_rows[i].keyword == keyword)
            return static_cast<int>(i);
    return -1;
}

NoteHeadTable& TheNoteHeadTable()
{
    static NoteHeadTable table;
    return table;
}
