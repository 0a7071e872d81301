// StaffColorShapes.h: the coloured shapes behind a staff's notes as a whole: refreshed after
// edits, and the colour-shapes view switched on and off.
#pragma once

class MasterStaff;

// With the option's action mode 3 every chord of the staff gets its shape; with 2 only the
// chords that carry one already have it coloured again; otherwise nothing happens.
void RefreshColorShapes(MasterStaff& staff);
// Only while the option is on: larger shapes higher up, white staff lines, the staff's
// selection steps run over the whole staff, every piece rebuilt.
void EnableColorShapes(MasterStaff& staff);
// Only while the option is on: the option reset, black staff lines, the same selection steps.
void DisableColorShapes(MasterStaff& staff);
