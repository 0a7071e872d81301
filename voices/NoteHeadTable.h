// NoteHeadTable.h: music-font glyphs of the note-head families by nominal value, with their names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NoteHeadRow
{
    uint16_t glyphs[10] = {};   // by nominal value - 1 (longa .. 128th)
    std::string displayName;
    std::string keyword;        // Oxel "family=" keyword
};

class NoteHeadTable
{
public:
    static constexpr int kFamilyCount = 11;

    NoteHeadTable();
    // Rebuilds the rows; family 0 takes round longa and breve heads when
    // modernBrevis is on, square ones otherwise.
    void Init(bool modernBrevis);

    int GetGlyph(int family, int nominal) const;
    int GetSmallGlyph(int family, int nominal) const;
    const NoteHeadRow& GetRow(int family) const;
    int FindKeyword(const std::string& keyword) const;   // -1 when none
    int GetFamilyCount() const { return static_cast<int>(_rows.size()); }
    // The families' keywords and display names in family order, each list ended by "END",
    // which names no family.
    static const std::vector<std::string>& Keywords();
    static const std::vector<std::string>& DisplayNames();

private:
    std::vector<NoteHeadRow> _rows;
    std::vector<NoteHeadRow> _smallRows;
};

NoteHeadTable& TheNoteHeadTable();
