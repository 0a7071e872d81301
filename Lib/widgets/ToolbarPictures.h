// ToolbarPictures.h: the toolbar's picture strip, drawn by the program: 37
// pictures of 15 x 15 pixels side by side, picture n for the commands whose
// table picture number is n.
#pragma once

#include <QImage>

QImage MakeToolbarStrip();
