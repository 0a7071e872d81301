// MasterStaffUndo.cpp: a master staff's dialog data copied out for undo and written back.
#include "document/MasterStaff.h"

#include "document/UndoRecords.h"

void MasterStaff::GetUndoData(MasterStaffUndoData& record) const
{
    GetNamesRecord(record.names);
    record.midi = _midi;
    record.hide = _hide;
    record.hideClef = _hideClef;
    record.hideMeter = _hideMeter;
    record.hideStems = _hideStems;
    record.noKey = _noKey;
    record.dontSuppress = _dontSuppress;
    record.breakBarline = _breakBarline;
    record.yChord = _yChord;
    record.yGrid = _yGrid;
    record.beaming = _beaming;
    record.restBeaming = _restBeaming;
    record.lineColor = _lineColor;
    record.minPitch = _minPitch;
    record.maxPitch = _maxPitch;
}

void MasterStaff::SetUndoData(const MasterStaffUndoData& record)
{
    _midi = record.midi;
    _hide = record.hide;
    _hideClef = record.hideClef;
    _hideMeter = record.hideMeter;
    _hideStems = record.hideStems;
    _noKey = record.noKey;
    _dontSuppress = record.dontSuppress;
    _breakBarline = record.breakBarline;
    _yChord = record.yChord;
    _yGrid = record.yGrid;
    _beaming = record.beaming;
    _restBeaming = record.restBeaming;
    _lineColor = record.lineColor;
    _minPitch = record.minPitch;
    _maxPitch = record.maxPitch;
    // Last: it resizes for a changed size class and builds the name texts again.
    SetNamesRecord(record.names);
}
