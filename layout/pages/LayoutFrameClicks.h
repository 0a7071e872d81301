// LayoutFrameClicks.h: this library's answers to a click on a piece's page frame
// or roll view, asked of the systems it laid out (the document's FrameClicks).
#pragma once

class FrameClicks;

// The answers installed into the document at start (InstallLayoutServices).
const FrameClicks& TheLayoutFrameClicks();
