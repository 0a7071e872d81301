// DistanceTable.cpp: derived distances, lookups with interpolation, stored and text forms.
#include "voices/DistanceTable.h"

#include "core/MusicTerms/NoteValue.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/app/ProcessServices.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>

// A whole distance read from a damaged file or a document can be far too large
// for the products of the table: they are worked out in 64 bits and the
// results held inside the range of int32 (HeldInt, TruncatedInt).

DistanceTable::DistanceTable(int wholeDistance, float factor)
    : _wholeDistance(wholeDistance), _factor(static_cast<char>(static_cast<int>(factor)))
{
    Recalculate();
}

DistanceTable& DistanceTable::operator=(const DistanceTable& other)
{
    _wholeDistance = other._wholeDistance;
    _factor = other._factor;
    _barEndFactor = other._barEndFactor;
    _emptyBarFactor = other._emptyBarFactor;
    _startMinGap = other._startMinGap;
    _endMinGap = other._endMinGap;
    Recalculate();
    return *this;
}

void DistanceTable::ResetToDefaults()
{
    _wholeDistance = 900;
    _factor = 73;
    _barEndFactor = 80;
    _emptyBarFactor = 3.0f;
    _startMinGap = 90;
    _endMinGap = 80;
}

void DistanceTable::Recalculate()
{
    const int factor = static_cast<signed char>(_factor);
    const int barEnd = static_cast<signed char>(_barEndFactor);
    // A factor of 0 would divide by zero: such a table spaces every value alike.
    _d[2] = factor != 0 ? HeldInt(int64_t{_wholeDistance} * 100 / factor) : _wholeDistance;
    _d[1] = _d[2];
    _d[3] = _wholeDistance;
    for (int k = 4; k <= kNominals; ++k)
        _d[k] = HeldInt(int64_t{factor} * _d[k - 1] / 100);
    for (int k = 1; k <= kNominals; ++k) {
        _e[k] = HeldInt(int64_t{barEnd} * _d[k] / 100);
        _a[k] = std::min(_d[k] / 2, _d[7] / 2);
    }
    _d[0] = _d[1];
    _e[0] = _e[1];
    _a[0] = _a[1];
    _emptyBarWidth = TruncatedInt(_emptyBarFactor * static_cast<float>(_d[5]));
}

int DistanceTable::Lookup(const int32_t* table, const NoteValue& value, bool report) const
{
    const int nominal = value._nominalValue;
    if (nominal > kNominals) {
        if (report)
            ReportProblem("Interner Indexfehler %d", nominal);
        return table[kNominals];
    }
    if (value._augmentation == 0 && (value._tupletNum == value._tupletDen || value._tupletDen == 0))
        return table[nominal];
    const int p = value.GetPercentOfNominal();
    if (p >= 100) {
        // A lengthened longa has no longer neighbour: it keeps the longa's distance.
        if (nominal <= 1)
            return table[1];
        const int w = 200 - std::min(p, 200);
        return HeldInt((int64_t{100 - w} * table[nominal - 1] + int64_t{w} * table[nominal]) / 100);
    }
    if (nominal == kNominals)
        return table[kNominals];
    const int w = 2 * std::max(p, 50) - 100;
    return HeldInt((int64_t{100 - w} * table[nominal + 1] + int64_t{w} * table[nominal]) / 100);
}

int DistanceTable::GetDistance(const NoteValue& value) const
{
    return Lookup(_d, value, true);
}

int DistanceTable::GetBarEndDistance(const NoteValue& value) const
{
    return Lookup(_e, value, false);
}

int DistanceTable::GetMinGap(int nominal) const
{
    return _a[Clamp(nominal)];
}

bool DistanceTable::operator==(const DistanceTable& o) const
{
    return _wholeDistance == o._wholeDistance && _factor == o._factor && _barEndFactor == o._barEndFactor
        && _emptyBarFactor == o._emptyBarFactor && _startMinGap == o._startMinGap && _endMinGap == o._endMinGap;
}

void DistanceTable::Serialize(BinaryStream& s)
{
    s.Serialize(_wholeDistance);
    s.Serialize(_factor);
    s.Serialize(_barEndFactor);
    s.Serialize(_emptyBarFactor);
    s.Serialize(_startMinGap);
    s.Serialize(_endMinGap);
    if (!s._writing)
        Recalculate();
}

std::unique_ptr<ParTab> DistanceTable::GetParamTable()
{
    auto tab = std::make_unique<ParTab>();
    tab->AddInt("wholedist", &_wholeDistance);
    tab->AddChar("factor", &_factor);
    tab->AddChar("barendfactor", &_barEndFactor);
    tab->AddFloat("emptybarfactor", &_emptyBarFactor);
    tab->AddInt("startmingap", &_startMinGap);
    tab->AddInt("endmingap", &_endMinGap);
    return tab;
}

void DistanceTable::WriteText(std::ostream& out)
{
    out << "DistanceTable{";
    std::unique_ptr<ParTab> tab = GetParamTable();
    tab->SetStyle(kStyleOxelBlock);
    tab->Write(out, false, 0);
    out << "}\n";
}

std::string DistanceTable::DumpText() const
{
    std::string text;
    char line[160];
    auto add = [&](const char* format, auto... args) {
        std::snprintf(line, sizeof line, format, args...);
        text += line;
    };
    text += "*** Distanz-Tabelle: *** \n";
    add(" Interne Parameter: base=%d, factor=%d%%\n", _wholeDistance, static_cast<int>(static_cast<signed char>(_factor)));
    add(" barend      : %4d  \n", static_cast<int>(static_cast<signed char>(_barEndFactor)));
    add(" emptyBar    : %4d  \n", _emptyBarWidth);
    add(" startMinGap : %4d  \n", _startMinGap);
    add(" endMinGap   : %4d  \n", _endMinGap);
    for (int k = NVWhole; k <= NV64th; ++k)
        add("%12s : %4d  (a=%d, e=%d)\n", NoteValue(k).GetLocalizedName().c_str(), _d[k], _a[k], _e[k]);
    return text;
}

void DistanceTable::Dump() const
{
    Trace("%s", DumpText().c_str());
}
