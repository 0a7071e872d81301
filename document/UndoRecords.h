// UndoRecords.h: the editable data of a bar, a staff and the document, copied out before an edit and written back by undo.
#pragma once

#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "document/HTMLExportSettings.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/PageLayout.h"
#include "document/PartExtractionData.h"
#include "voices/DistanceTable.h"
#include "document/PageGrid.h"
#include "midi/StaffMidiSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// What the bar dialogs and the bar tools change of one master bar: its additions with the
// index of the rehearsal text among them, number step and offset, mark, break wish and fixed
// jumps (the dialog's record), and its barline, key, meter, display choices and spacing.
// The layout results are left out: the bar's piece lays out again after the record comes back.
struct MasterBarUndoData
{
    BarProperties properties;
    unsigned char barlineType = 0;
    int16_t barlineGroup = 0;
    Meter meter;
    Key key;
    bool keyChange = false;
    bool meterChange = false;
    unsigned char meterDisplay = 0, keyDisplay = 0, clefDisplay = 0, braceDisplay = 0;
    int32_t userStretch = 0;
    std::vector<NodeShift> nodeShifts;
    unsigned char swing = 0;
};

// What the staff dialog changes of one master staff: its names with their places, group flag
// and size class (the names record), the MIDI settings, the display flags, the chord-symbol
// and grid offsets, beaming, the colour of its lines and the playable pitch range.
struct MasterStaffUndoData
{
    StaffNamesRecord names;
    StaffMidiSettings midi;
    bool hide = false, hideClef = false, hideMeter = false, hideStems = false;
    bool noKey = false, dontSuppress = false, breakBarline = false;
    int32_t yChord = 0, yGrid = 0;
    signed char beaming = 0, restBeaming = 1;
    uint32_t lineColor = 0;
    unsigned char minPitch = 0, maxPitch = 127;
};

// The document's own record as its settings dialogs change it: information texts, page
// format with header and footer, snap and grid settings, frame stretches, spacing table,
// part extraction and export settings. Pieces, texts and styles are not part of it.
struct DocData
{
    std::string title, composer, author, keywords, history, comment;
    std::string script;
    PageLayout page;
    int32_t snapResolution = 96, snapInterval = 800;
    bool snapCursor = true;
    std::string snapPath;
    unsigned char stretchPieceFrames = 0, stretchLastPieceFrame = 0;
    int32_t maxVerticalOvershoot = 0;
    bool fixedPages = false;
    bool concertPitch = false;
    bool keepSelections = false;
    float roleStretch = 1.0f;
    unsigned char verticalMode = 0;
    bool verticalSwitch = true;
    std::string imageFolder, imageFolderPrint;
    DistanceTable distances;
    PageGrid pageGrid;
    StaffGrid staffGrid;
    HTMLExportSettings htmlExport;
    PartExtractionData partExtraction;
};
