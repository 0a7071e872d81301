// LayoutAttachedShapes.h: this library's shapes for the music: the holders at events, bars and
// spans with their shapes, the glissando lines and the colour shapes (the music's
// AttachedShapes), installed by the model's services at start-up.
#pragma once

class AttachedShapes;

const AttachedShapes& TheLayoutAttachedShapes();
