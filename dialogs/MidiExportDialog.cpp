// MidiExportDialog.cpp: the MIDI export dialog: file format and the one-piece remark.
#include "dialogs/MidiExportDialog.h"

#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"

#include <cstdio>

DlgMidiExport::DlgMidiExport(Doc& doc, int& format, const std::string& fileName)
    : _doc(doc), _format(format), _fileName(fileName)
{
    SetTitle("Midi-Export");
    _resizable = true;
    BuildTemplate();
}

std::string DlgMidiExport::RemarkText(int active, int pieces)
{
    if (pieces < 2)
        return {};
    // Only these two languages have the remark; every other shows the English one.
    const char* text = GetLanguage() == 1
                           ? "Hinweis:\nDas Dokument hat mehr als ein Musikst\xFC" "ck.\nEs wird der Inhalt des aktiven "
                             "Musikst\xFC" "cks (das %d. von %d)\nin die Mididatei geschrieben."
                           : "Remark:\nThe document contains more than one music-piece.\nOnly the active piece (no %d of "
                             "%d) will\nbe exported to the midifile.";
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, text, active, pieces);
    return buffer;
}

bool DlgMidiExport::OnInitDialog()
{
    BeginLayout();
    {
        {
            BeginGroupVBox("Midiformat", {});
            DoubleBoxScope group(*this);
            AddRadioGroup("frm", "Format 0|Format 1 (normal)", {});
        }
        const std::string remark = RemarkText(_doc.GetActivePieceIndex() + 1, _doc.NumPieces());
        if (!remark.empty()) {
            AddSpace(10, 0);
            AddStatic("remark", remark, {});
            AddSpace(10, 0);
        }
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgMidiExport::DataExchange()
{
    ExchangeRadio("frm", _format, 2);
}
