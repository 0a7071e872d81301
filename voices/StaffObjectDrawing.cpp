// StaffObjectDrawing.cpp: what an object's drawing reads of the staff it is drawn on, and the
// piece and master bar of an event.
#include "voices/StaffObject.h"

#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "voices/Event.h"
#include "voices/GlyphMetrics.h"
#include "voices/StaffBar.h"
#include "voices/StaffFont.h"
#include "voices/Voice.h"

// The staff's y where the system being drawn puts it, in device pixels: a staff's own y is
// its place within its system, the same in every system, and is no drawing position.
int StaffObject::GetStaffY(const XDC&) const
{
    return StaffDrawY(GetMasterStaff());
}

int StaffObject::PositionToY(const XDC& dc, int position) const
{
    const MasterStaff* staff = GetMasterStaff();
    return staff ? GetStaffY(dc) + staff->StepToY(position) : 0;
}

StaffFont StaffObject::GetFontRecord() const
{
    return StaffFont::ForStaff(GetMasterStaff(), _noteSize);
}

const EventGlyphMetrics& StaffObject::GetGlyphMetrics() const
{
    return TheGlyphMetrics();
}

int StaffObject::ScaleForDrawing(const XDC& dc, int length) const
{
    return dc.Scale(Scale(length));
}

Piece* Event::GetPiece() const
{
    const MasterStaff* staff = GetMasterStaff();
    if (staff && staff->_pPiece)
        return staff->_pPiece;
    return _pVoice ? _pVoice->GetPiece() : nullptr;
}

MasterBar* Event::GetMasterBar() const
{
    if (!_pVoice || _ibar < 0 || _ibar >= _pVoice->GetBarCount())
        return nullptr;
    const StaffBar* bar = _pVoice->GetStaffBar(_ibar);
    return bar ? bar->_pMB : nullptr;
}
