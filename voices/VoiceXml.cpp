// VoiceXml.cpp: the MusicXML content of one bar of a voice: bar-level elements once, the staff
// bar's directions, clef changes, marked events.
#include "voices/Voice.h"

#include "document/MasterStaff.h"
#include "interchange/XMLDocument.h"
#include "voices/StaffBar.h"
#include "voices/Event.h"
#include "voices/MusicXmlContext.h"

void Voice::WriteMusicXMLBar(XMLDocument& doc, int bar, MusicXmlContext& context)
{
    // The elements of the whole bar come once, with the first voice of the first staff.
    if (_staffIndex == 0 && _voiceIndex == 0 && context.writeMasterBar)
        context.writeMasterBar(doc, bar);
    // The staff bar's own elements, once per staff: its voices share the bar.
    if (_voiceIndex == 0)
        if (const StaffBar* staffBar = GetStaffBar(bar))
            staffBar->WriteMusicXMLDirections(doc);
    const BarRecord& record = GetBarRecord(bar);
    Event* e = record._first;
    for (int i = 0; e && i < record._count; ++i, e = e->_next) {
        if (e->GetAuxFlag() && context.writeClef) {
            const MasterStaff* staff = GetMasterStaffAt(e->_extern);
            const ClefChange* change = staff ? staff->GetClefChangeAt(BarTime{e->_ibar, e->_time}) : nullptr;
            if (change) {
                doc.AddElement("attributes");
                doc.EnterElement();
                context.writeClef(doc, change->clef);
                doc.LeaveElement();
            }
        }
        const bool marked = context.isMarked && context.isMarked(*e);
        if (marked)
            doc.AddNode(XMLDocument::NodeComment, "START-MARK");
        e->WriteMusicXML(doc, context);
        if (context.writeAfterEvent)
            context.writeAfterEvent(doc, *e);
        if (marked)
            doc.AddNode(XMLDocument::NodeComment, "STOP-MARK");
    }
}
