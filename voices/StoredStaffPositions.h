// StoredStaffPositions.h: staff positions set by hand, kept per system so that reformatting restores them.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class BinaryStream;
class OxelWriter;

// What the stored positions need of the formatted piece's systems. The layout
// answers it; tests answer it with a table.
class SystemRowAccess
{
public:
    virtual ~SystemRowAccess() = default;
    // False when the system does not exist; otherwise its bar range and each staff row's relative y.
    virtual bool GetSystemRows(int system, int& firstBar, int& lastBar, std::vector<int>& yRel) const = 0;
    virtual void SetRowY(int system, int row, int yRel) = 0;
};

class StoredStaffPositions
{
public:
    struct Entry
    {
        std::vector<int32_t> y;      // one per staff row; the first is the top row's
        int16_t firstBar = 0;
        int16_t lastBar = 0;
        int16_t staffCount = 0;
    };

    void Capture(int system, const SystemRowAccess& systems);
    // Applies the entry when it still matches the system, else forgets it.
    void Restore(int system, SystemRowAccess& systems);
    bool Contains(int system) const { return _entries.count(system) != 0; }
    void Erase(int system) { _entries.erase(system); }
    bool Empty() const { return _entries.empty(); }
    const std::map<int32_t, Entry>& Entries() const { return _entries; }
    // The text form: the system index, then one y per row from the second on.
    void StoreFromList(const std::vector<int>& list, const SystemRowAccess& systems);

    void Serialize(BinaryStream& s);
    void WriteOxel(OxelWriter& w) const;
    void WriteParameters(std::ostream& out, int indent) const;
    std::string Dump() const;

private:
    std::map<int32_t, Entry> _entries;
};
