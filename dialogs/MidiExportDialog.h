// MidiExportDialog.h: the Standard MIDI File format asked before a MIDI export,
// with a remark that only the active piece goes into the file when there are more.
#pragma once

#include "Lib/Dialog.h"

#include <string>

class Doc;

class DlgMidiExport : public TDialog<DlgMidiExport>
{
public:
    // `format` (0 or 1) is loaded into the dialog and stored back on OK.
    DlgMidiExport(Doc& doc, int& format, const std::string& fileName);
    bool OnInitDialog() override;
    void DataExchange() override;

    // The remark for a document of `pieces` pieces whose `active` (one-based) is
    // exported; empty for one piece.
    static std::string RemarkText(int active, int pieces);

private:
    Doc& _doc;
    int& _format;
    std::string _fileName;
};
