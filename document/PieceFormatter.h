// PieceFormatter.h: the formatting passes a piece's update flags ask for.
//
// The layout library's passes, installed at program start, run unless others are
// set (tests set their own); this base class's passes, in force while none is
// installed, only clear the flags each pass would consume, so that the flags
// behave as after a formatting run.
#pragma once

#include "platform/ScopedHook.h"

class Piece;

class PieceFormatter
{
public:
    virtual ~PieceFormatter() = default;
    // Spacing of the bar contents (the piece clears its bit 32 afterwards).
    virtual void PrepareFormatting(Piece& piece);
    // The roll view's one system: clears bits 4 and 32, leaves 8.
    virtual void FormatSingleSystem(Piece& piece);
    // Line breaking (bit 4, unless the piece keeps its line breaks; then sets 16) and the
    // justification of the lines; clears 44 at its end, and 1 and 2 for the systems it handled.
    virtual void FormatToLines(Piece& piece);
    // Page breaking: clears 16.
    virtual void BreakIntoPages(Piece& piece);
    // A told edit's layout may leave the systems past the pages the window shows for later.
    // The page of the document's index that may still change by them: every page past the
    // last one the window showed when they were left (false when none waits).
    virtual bool WaitsForPage(const Piece& /*piece*/, int /*page*/) const { return false; }
    virtual bool HasWaitingSystems(const Piece& /*piece*/) const { return false; }
    // Lays out the systems that wait, as the layout that left them would have; false when
    // none waited. The pages flag (16) says when the pages must be placed again.
    virtual bool FinishWaitingSystems(Piece& /*piece*/) { return false; }
    // The diagnostic checks that need the laid-out systems and page frames; they only trace.
    virtual void CheckSystems(const Piece& /*piece*/) const {}
    virtual void CheckPageFrames(const Piece& /*piece*/) const {}
};

// The installed passes; the headless ones until SetPieceFormatter is called.
PieceFormatter& ThePieceFormatter();
// Installs `formatter` (not owned; nullptr restores the headless passes).
void SetPieceFormatter(PieceFormatter* formatter);
using ScopedPieceFormatter = ScopedHook<&SetPieceFormatter>;
