// ToldLines.h: the bars each line layout of a test was told, for the tests of every library that
// edits a piece and checks that only the edit's bars were laid out again.
#pragma once

#include "document/Piece.h"
#include "document/PieceFormatter.h"

#include <string>
#include <utility>
#include <vector>

// The installed formatting passes, noting for each line layout the bars it was told ("whole"
// where it was told none).
class ToldLinesFormatter : public PieceFormatter
{
public:
    explicit ToldLinesFormatter(PieceFormatter& passes) : _passes(passes) {}
    void PrepareFormatting(Piece& piece) override
    {
        ++_preparations;
        _passes.PrepareFormatting(piece);
    }
    void FormatSingleSystem(Piece& piece) override { _passes.FormatSingleSystem(piece); }
    void FormatToLines(Piece& piece) override
    {
        _layouts.push_back(piece._editedBarsKnown ? std::to_string(piece._editedFirst) + ".."
                                                        + std::to_string(piece._editedLast)
                                                  : std::string("whole"));
        _passes.FormatToLines(piece);
    }
    void BreakIntoPages(Piece& piece) override { _passes.BreakIntoPages(piece); }
    bool WaitsForPage(const Piece& piece, int page) const override { return _passes.WaitsForPage(piece, page); }
    bool HasWaitingSystems(const Piece& piece) const override { return _passes.HasWaitingSystems(piece); }
    bool FinishWaitingSystems(Piece& piece) override { return _passes.FinishWaitingSystems(piece); }
    void CheckSystems(const Piece& piece) const override { _passes.CheckSystems(piece); }
    void CheckPageFrames(const Piece& piece) const override { _passes.CheckPageFrames(piece); }
    // The line layouts since the last call.
    std::vector<std::string> Take() { return std::exchange(_layouts, {}); }
    // How often the bars were prepared since the last call.
    int TakePreparations() { return std::exchange(_preparations, 0); }

private:
    PieceFormatter& _passes;
    std::vector<std::string> _layouts;
    int _preparations = 0;
};

// A ToldLinesFormatter over the installed passes for its lifetime.
class ScopedToldLines
{
public:
    ScopedToldLines() : _passes(ThePieceFormatter()), _told(_passes) { SetPieceFormatter(&_told); }
    ~ScopedToldLines() { SetPieceFormatter(&_passes); }
    ScopedToldLines(const ScopedToldLines&) = delete;
    ScopedToldLines& operator=(const ScopedToldLines&) = delete;
    std::vector<std::string> Take() { return _told.Take(); }
    int TakePreparations() { return _told.TakePreparations(); }

private:
    PieceFormatter& _passes;
    ToldLinesFormatter _told;
};
