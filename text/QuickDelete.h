// QuickDelete.h: whether a delete click removes an object at once.
#pragma once

// The "quickDelete" setting, turned round by Shift held during the click.
bool QuickDeleteClick(bool shift);
