// DistanceTable.h: the spacing parameters of a document or a piece and the
// distances they give each note value.
//
// Six parameters (the distance after a whole note, the factor for each halving,
// the share kept before a bar end, the empty-bar width in quarter distances and
// two minimum gaps) give, per nominal note value 1 (longa) .. 10 (128th), the
// natural distance D, the bar-end distance E and the minimum gap A. Only the six
// parameters are stored; the derived values are recomputed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class BinaryStream;
class NoteValue;
class ParTab;

class DistanceTable
{
public:
    static constexpr int kNominals = 10;
    static constexpr int kStoredSize = 18;       // bytes of Serialize

    DistanceTable() : DistanceTable(900, 73.0f) {}
    DistanceTable(int wholeDistance, float factor);
    DistanceTable(const DistanceTable& other) { *this = other; }
    DistanceTable& operator=(const DistanceTable& other);   // the parameters, then Recalculate

    // The parameters the Oxel reader starts a document from (gaps 90 and 80);
    // the derived values are left as they are.
    void ResetToDefaults();
    void Recalculate();

    // Distance after a note value: plain values by nominal; dotted values and
    // tuplets interpolated between the neighbouring nominals.
    int GetDistance(const NoteValue& value) const;
    int GetBarEndDistance(const NoteValue& value) const;
    int GetMinGap(int nominal) const;
    int GetEmptyBarWidth() const { return _emptyBarWidth; }
    int GetNatural(int nominal) const { return _d[Clamp(nominal)]; }
    int GetBarEnd(int nominal) const { return _e[Clamp(nominal)]; }

    // Equal when the six parameters are.
    bool operator==(const DistanceTable& other) const;
    bool operator!=(const DistanceTable& other) const { return !(*this == other); }

    // 18 bytes: whole distance, factor, bar-end factor, empty-bar factor, the two gaps.
    void Serialize(BinaryStream& s);
    std::unique_ptr<ParTab> GetParamTable();
    void WriteText(std::ostream& out);          // "DistanceTable{ ... }"
    std::string DumpText() const;
    void Dump() const;

    int32_t _wholeDistance = 900;
    char _factor = 73;                          // per cent
    char _barEndFactor = 80;                    // per cent
    float _emptyBarFactor = 3.0f;               // quarter distances
    int32_t _startMinGap = 80;
    int32_t _endMinGap = 90;

private:
    static int Clamp(int nominal) { return nominal < 1 ? 1 : nominal > kNominals ? kNominals : nominal; }
    int Lookup(const int32_t* table, const NoteValue& value, bool report) const;

    // Index 0 is not a note value; it repeats index 1 so that no lookup reads garbage.
    int32_t _d[kNominals + 1] = {};
    int32_t _e[kNominals + 1] = {};
    int32_t _a[kNominals + 1] = {};
    int32_t _emptyBarWidth = 0;
};
