// StaffSymbolDraw.cpp: music-font symbols in a staff's font.
#include "voices/StaffSymbolDraw.h"

#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "text/MusicFontManager.h"

void DrawStaffSymbol(XDC& dc, const MasterStaff* staff, int symbol, int x, int y)
{
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = fonts.GetFontIndex(staff ? staff->_size : 700, static_cast<float>(staff ? staff->_scale : 1.0));
    fonts.DrawSymbol(dc, index, symbol, x, y);
}
