// ToldLayout.h: what the commands' tests hold a told layout against: the bars each line layout
// was told, the places a format from scratch gives, and the window's layout after a step.
#pragma once

#include "document/PieceFormatter.h"

#include <string>
#include <utility>
#include <vector>

class Doc;
class Piece;

// The installed passes, noting for each line layout the bars it was told ("whole" for none), for
// their lifetime.
class ToldBarsPasses : public PieceFormatter
{
public:
    ToldBarsPasses();
    ~ToldBarsPasses() override;
    ToldBarsPasses(const ToldBarsPasses&) = delete;
    ToldBarsPasses& operator=(const ToldBarsPasses&) = delete;
    void PrepareFormatting(Piece& piece) override { _passes.PrepareFormatting(piece); }
    void FormatSingleSystem(Piece& piece) override { _passes.FormatSingleSystem(piece); }
    void FormatToLines(Piece& piece) override;
    void BreakIntoPages(Piece& piece) override { _passes.BreakIntoPages(piece); }
    bool WaitsForPage(const Piece& piece, int page) const override { return _passes.WaitsForPage(piece, page); }
    bool HasWaitingSystems(const Piece& piece) const override { return _passes.HasWaitingSystems(piece); }
    bool FinishWaitingSystems(Piece& piece) override { return _passes.FinishWaitingSystems(piece); }
    void CheckSystems(const Piece& piece) const override { _passes.CheckSystems(piece); }
    void CheckPageFrames(const Piece& piece) const override { _passes.CheckPageFrames(piece); }
    // The line layouts since the last call.
    std::vector<std::string> Take() { return std::exchange(_told, {}); }

private:
    PieceFormatter& _passes;
    std::vector<std::string> _told;
};

// The systems with their bars, places and pages, the bars' places and every event's place: what
// a told layout and a format from scratch must agree on.
std::string PlacesText(Piece& piece);

// Everything the formatting made is forgotten and the piece is formatted anew.
void FormatFromScratch(Doc& doc, Piece& piece);

// What the window does after an undo or redo step: a piece that waits for its layout gets it.
void LayOutAfterStep(Doc& doc);

// The first line in which two texts differ, both quoted, or empty.
std::string FirstDifference(const std::string& a, const std::string& b);
