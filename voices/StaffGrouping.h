// StaffGrouping.h: an ordered list of staff ranges (brackets, braces or barline groups).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BinaryStream;

struct StaffGroup
{
    int32_t first = 0;
    int32_t last = 0;
    int32_t kind = 0;               // barline style: 0 "-", 1 "+", 2 "'", 3 "m"
    int32_t maxsize = 0;            // staff with the largest reference height

    void Shift(int delta) { first += delta; last += delta; maxsize += delta; }
    bool Contains(int staff) const { return first <= staff && staff <= last; }

    friend bool operator==(const StaffGroup&, const StaffGroup&) = default;
};

// Groups are meant not to overlap; only Normalize sorts and merges them, the
// other edits keep the order they find and append at the end.
class StaffGrouping
{
public:
    void Add(int first, int last, int kind = 0) { _groups.push_back({first, last, kind, first}); }
    int Size() const { return static_cast<int>(_groups.size()); }
    bool Empty() const { return _groups.empty(); }
    void Clear() { _groups.clear(); }
    friend bool operator==(const StaffGrouping& a, const StaffGrouping& b) { return a._groups == b._groups; }

    // -- queries; -1 when nothing matches
    int FindGroup(int staff, bool byFirst) const;     // the group whose first (or last) is the staff
    int FindGroupOf(int staff) const;                 // the first group containing the staff
    bool ConnectsToNext(int staff) const;             // one group holds the staff and the next one
    bool IsFree(int staff, int exceptIndex = -1) const;
    static char KindChar(int kind);                   // '-', '+', '\'', 'm'; '?' for any other kind
    char KindChar(const StaffGroup& group) const { return KindChar(group.kind); }

    // -- building
    void AddGroup(int first, int last) { Add(first, last, 0); }
    void AddGroupOfKind(int first, int last, int kind) { Add(first, last, kind); }
    void AddSingleGroups(int from, int to, int kind);
    void SetSingleGroup(int count, int kind);         // one group over staves 0 .. count - 1
    void SetSingleStaffGroups(int count, int kind);   // one group per staff
    void AppendShifted(const StaffGrouping& other, int offset);
    void CopyShifted(const StaffGrouping& other, int offset) { AppendShifted(other, offset); }
    // The groups of `preferred`, then those of `other` whose staves are still free, then one group
    // for every staff left over; every group of kind 0.
    void Rebuild(int count, const StaffGrouping& preferred, const StaffGrouping& other);
    void BuildFromGroupings(int count, const StaffGrouping& bracket, const StaffGrouping& brace)
    {
        Rebuild(count, bracket, brace);
    }

    // -- edits when staves change
    void InsertStaffAtTop();
    // A new staff at `index` joins the group of the staff it displaces; with Shift held, the group above.
    void InsertStaff(int index);
    void InsertStaff(int index, bool shiftHeld);
    void ExtendForNewStaff(int staff);                // a staff appended after `staff - 1`
    // Takes out the staves whose flag is false; indexes stay until RemapStaves.
    void RemoveStaves(const std::vector<bool>& kept, bool join);
    void RemapStaves(const std::vector<int>& map);    // old index -> new index
    // Removes one staff and closes up: its single group goes, later groups move up.
    void RemoveStaff(int index, bool keepSingle = true);
    void TrimTo(int last);                            // groups end at the last staff, later ones go
    void UpdateMaxSize(const std::vector<int>& heights);   // reference height of each staff

    // -- removing and splitting
    void RemoveGroupOf(int staff);
    void RemoveJoin(int staff);
    void SplitAfter(int staff);
    void BreakAfter(int staff) { SplitAfter(staff); }
    void Normalize(int lastStaff, bool fill);

    // -- persistence and debug
    void Serialize(BinaryStream& s);                  // count, then four 32-bit fields per group
    std::string DumpText() const;
    void Dump() const;                                // the text to the trace

    std::vector<StaffGroup> _groups;
    int32_t _marked = -1;   // the group drawn in the marking colour; not stored
};
