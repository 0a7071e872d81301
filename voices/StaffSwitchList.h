// StaffSwitchList.h: the bars from which a staff is shown or hidden.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BinaryStream;

class StaffSwitchList
{
public:
    struct Entry
    {
        int16_t bar = -1;
        int16_t type = 0;          // 0 shown, anything else hidden
        int16_t reserved[2] = {0, 0};
    };

    StaffSwitchList();             // one entry {0, 0}: every bar shown

    int GetTypeAt(int bar) const;
    bool IsShown(int bar) const { return GetTypeAt(bar) == 0; }
    void SetSwitch(int bar, int type);
    void Show(int bar) { SetSwitch(bar, 0); }
    void ShiftBars(int from, int delta);     // the entry of bar 0 never moves
    void GetTypes(std::vector<int>& types) const;
    void SetFromTypes(const std::vector<int>& types);
    void SetRange(int first, int last, int type);
    void DeleteBars(int first, int last);
    void CopyRange(const StaffSwitchList& other, int from, int to, int destination);

    // A walk over the runs of one type in [from, to).
    void BeginSegments(int from, int to);
    bool NextSegment(int& start, int& end, int& type);

    void Serialize(BinaryStream& s);
    std::string DumpText() const;

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<int> Expand(int minCount) const;

    std::vector<Entry> _entries;
    int _segmentEnd = -1;
    int _cursor = -1;
};
