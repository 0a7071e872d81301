// FrameControls.h: the controls of a text's box (shape, fill, frame line,
// padding) as the text-style editor and the frame-style dialogs show them,
// and their exchange with a TextFrame.
#pragma once

#include <array>
#include <cstdint>

class TextFrame;
class WindowManager;

// The frame kind each of the eight shape buttons stands for; button 0 is
// "none".
using FrameKindButtons = std::array<std::uint8_t, 8>;

// The order of the text-style editor and of the frame-style dialogs.
extern const FrameKindButtons kStyleFrameButtons;
extern const FrameKindButtons kSlotFrameButtons;

// The shape buttons: the group "typegroup" of "type" ("none") and "type1" to
// "type7", three beside "none" and four in a second row.
void AddFrameShapeButtons(WindowManager& manager, const FrameKindButtons& kinds);
// The fill and frame-line row ("fil", "colbk", "lin", "colln", "thk") and the
// padding grid ("hpad", "vpad"); with `spins` the spin buttons "t+"/"t-",
// "hp+"/"hp-" and "vp+"/"vp-" beside the fields.
void AddFrameDetails(WindowManager& manager, bool spins);

// Loads (mode 1) or stores (mode 2) the frame. Storing with no shape button
// selected leaves the kind; lengths are decimal millimetres, kept between 0
// and the largest value a frame holds.
void ExchangeFrame(WindowManager& manager, TextFrame& frame, const FrameKindButtons& kinds, int mode);
// The frame kind of the shape button that is selected, or -1.
int SelectedFrameKind(const WindowManager& manager, const FrameKindButtons& kinds);
// True when `id` is one of the shape buttons.
bool IsFrameShapeButton(const WindowManager& manager, int id);
