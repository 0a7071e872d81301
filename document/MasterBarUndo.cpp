// MasterBarUndo.cpp: a master bar's editable data copied out for undo and written back, and its spacing entries by time.
#include "document/MasterBar.h"

#include "document/UndoRecords.h"

void MasterBar::GetUndoData(MasterBarUndoData& record) const
{
    GetProperties(record.properties);
    record.barlineType = _barlineType;
    record.barlineGroup = _barlineGroup;
    record.meter = _meter;
    record.key = _key;
    record.keyChange = _keyChange;
    record.meterChange = _meterChange;
    record.meterDisplay = _meterDisplay;
    record.keyDisplay = _keyDisplay;
    record.clefDisplay = _clefDisplay;
    record.braceDisplay = _braceDisplay;
    record.userStretch = _userStretch;
    record.nodeShifts = _nodeShifts;
    record.swing = _swing;
}

void MasterBar::SetUndoData(const MasterBarUndoData& record)
{
    // The additions go through the dialog's record: it keeps the rehearsal text, the tempo
    // texts' tempo changes and the jump list consistent with the bar.
    SetProperties(record.properties);
    _barlineType = record.barlineType;
    _barlineGroup = record.barlineGroup;
    _meter = record.meter;
    _key = record.key;
    _keyChange = record.keyChange;
    _meterChange = record.meterChange;
    _meterDisplay = record.meterDisplay;
    _keyDisplay = record.keyDisplay;
    _clefDisplay = record.clefDisplay;
    _braceDisplay = record.braceDisplay;
    _userStretch = record.userStretch;
    _nodeShifts = record.nodeShifts;
    _swing = record.swing;
}

int MasterBar::GetDistIndex(int time)
{
    for (size_t i = 0; i < _nodeShifts.size(); ++i)
        if (_nodeShifts[i].time == time)
            return static_cast<int>(i);
    int node = -1;
    for (size_t k = 0; k < _timeNodes.size(); ++k)
        if (_timeNodes[k].time == time)
            node = static_cast<int>(k);
    _nodeShifts.push_back({0, time, node, 1});
    return static_cast<int>(_nodeShifts.size()) - 1;
}
