// PieceLayout.h: what formatting keeps per piece: the systems, the page records,
// the widths the line breaker works with, and the per-bar values of bar preparation.
#pragma once

#include "document/PieceLayoutRecord.h"
#include "layout/format/LineBreaking.h"
#include "layout/format/PageTextRoom.h"
#include "layout/format/SystemLine.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class KeptBarParts;
class Voice;

class MasterBar;
class Piece;

// What the justification of its system gave a bar, as all the placing of its notes reads it.
struct JustifiedBar
{
    int32_t x = 0, endX = 0, centreX = 0, systemEndX = 0;
    double stretch = 0.0;
    int16_t firstLineBar = 0;
    std::array<int32_t, 42> records = {};
    std::vector<int> nodes;

    static JustifiedBar Of(const MasterBar& bar);
    bool operator==(const JustifiedBar&) const = default;
};

// A system's bars and its place and stretch.
struct JustifiedSystem
{
    int firstBar = 0, lastBar = -1, x = 0, width = 0, fullWidth = 0, lineWidth = 0;
    double stretch = 0.0;

    static JustifiedSystem Of(const SystemLine& system);
    bool operator==(const JustifiedSystem&) const = default;
};

// The page records and the system width are the document's part (PieceLayoutRecord).
class PieceLayout final : public PieceLayoutRecord
{
public:
    int NumSystems() const override { return static_cast<int>(_systems.size()); }
    SystemLine* GetSystem(int i) const override { return _systems.at(static_cast<size_t>(i)).get(); }
    PieceLayout& Layout() override { return *this; }
    const PieceLayout& Layout() const override { return *this; }
    // The system holding `bar`, or -1.
    int FindSystemOfBar(int bar) const;

    std::vector<std::unique_ptr<SystemLine>> _systems;
    std::vector<int32_t> _maxFilled;    // per bar: the longest used length of its voices (ticks)
    int _minimalWidth = 0;              // the narrowest system width that holds every bar
    int _largestBarMinimum = 0;
    int _contentWidth = 0;
    int _xOffset = 0;
    int _leftMargin = 0;                // the piece's margins inside the printable width
    int _rightMargin = 0;
    int _braceWidth = 0;
    // The least left indent of the first line and of the further lines: the braces and
    // brackets, and the widest name the line shows with the gap after it.
    int _nameRoom[2] = {0, 0};
    unsigned char _widthMode = 0;       // 0 page width, 1 centred, 2 one natural system, 3 natural widths
    bool _centre = false;
    bool _naturalSpacing = false;
    bool _layoutLock = false;
    bool _pagesValid = false;
    int _passes = 0;
    int _prepareCount = 0;
    int _barLayouts = 0;                // the layouts of bars, those of the systems left to wait too
    int _barsPlaced = 0;                // the bars those layouts placed, all told
    // The voices' parts by bar of the systems drawn on screen, kept for the next paint while
    // these counts and the voices stay the same (layout/pages); made by the first paint.
    std::shared_ptr<KeptBarParts> _keptBarParts;
    int _preparedBars = -1;             // the bar count of the last preparation, -1 none whole
    // The master bars of the last preparation in their order, and whether the bars moved since
    // (put in or taken out, Piece::NoteBarsMoved) with the records kept by bar moved with them:
    // the layout of the lines after it keeps the systems whose lines stand as they stood.
    std::vector<const MasterBar*> _preparedBarList;
    bool _barsMoved = false;
    // Bars of systems kept whose ties that layout cuts anew at their line ends: laid out with it.
    std::vector<int> _tieBarsLaidOut;
    bool _systemsKept = true;           // this format's line breaking kept the systems as they were
    // The voices, by their place in the piece's list, that the last preparation after an edit
    // that told its bars found changed; empty when it prepared every voice or none is known.
    // Read once by the layout of the lines that follows.
    std::vector<bool> _voicesChanged;
    // The bars of the systems a told edit's layout left for later: those past the pages the
    // window showed, and past the system after them (first > last when none wait). Pages up to
    // `_deferredAfterPage` (the document's index) stand as they will when the rest is laid out.
    int _deferredFirst = 0;
    int _deferredLast = -1;
    int _deferredAfterPage = -1;
    // Each bar's number as the last layout of its system found it (SystemLine::NumberMarkOf),
    // by bar; empty when not known for every bar. A told edit that numbers later bars anew
    // (a meter of another length, a multibar rest) leaves a kept system whose numbers show as
    // they did, in boxes of the same size, as it stands: the drawing reads the new digits.
    std::vector<SystemLine::NumberMark> _numberMarks;
    bool HasDeferredSystems() const { return _deferredFirst <= _deferredLast; }
    // After an edit that changed only the clefs of one staff: that staff (-1 after any other),
    // and per bar whether its system's justification gave it the places the last layout gave
    // it. The notes of the other staves in such a bar keep what that layout placed for them
    // (their x, beams, lines and ties); the systems left to wait read it too.
    int _placesKeptBesideStaff = -1;
    std::vector<bool> _barPlacesKept;
    bool KeepsPlacesOf(const Voice& voice, int bar) const;
    // The same for the voices of staff `staff` in every bar of first .. last.
    bool KeepsPlacesOfStaff(int staff, int first, int last) const;
    // The bars and systems as the last layout placed them, noted by a told preparation before
    // it changes them, for the layout of the lines after it to compare.
    std::vector<JustifiedBar> _barsBefore;
    std::vector<JustifiedSystem> _systemsBefore;
    void NotePlacesBefore(const Piece& piece);
    // Calls f(from, to) for the runs of bars of first .. last whose notes of the voice are
    // placed again: all of them, but those it keeps by the above.
    void ForEachPlacedRun(const Voice& voice, int first, int last, const std::function<void(int, int)>& f) const;
    // the page the systems are laid out on
    int _pageHeight = 27000;
    int _headerHeight = 0;
    int _topSpace = 0;                  // above the first staff of systems after the first
    // the room the texts fixed on the pages take, by the document's page index, and the page
    // the piece's first page record stands on
    std::vector<PageTextRoom> _pageTextRooms;
    int _firstPage = 0;
    LineBreakList _lastBreaks;          // the list of the last line breaking
    // What the last total fit read (the bars' springs and break wishes, the line widths, the
    // fixed lines, its parameters) and what it gave: the same values give the same lines.
    std::vector<int64_t> _totalFitInput;
    LineBreakList _totalFitLines;
    LineBreakParams _totalFitParams;
    // How that total fit's first pass went, for the next one to go on from, and the break
    // positions its last pass searched (0 when the lines were taken as they were).
    TotalFitMemo _totalFitMemo;
    int _totalFitSearched = 0;
    // the roll view: its one system is the only entry of _systems while the page systems wait here
    std::vector<std::unique_ptr<SystemLine>> _pageSystems;
    bool _singleSystem = false;
    int _singleSystemX = 0;             // where the roll-view system starts: room for the braces
};
