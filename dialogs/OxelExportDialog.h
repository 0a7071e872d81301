// OxelExportDialog.h: which part of the document an Oxel export writes.
#pragma once

#include "Lib/Dialog.h"
#include "files/oxel/document/DocWriter.h"

class DlgOxelExport : public TDialog<DlgOxelExport>
{
public:
    enum Choice {
        kComplete = 0, kStripped = 1, kPiecesOnly = 2, kActivePiece = 3, kIncipits = 4, kLayoutOnly = 5,
        kSelection = 6, kSingleFiles = 7
    };

    explicit DlgOxelExport(OxelExportOptions& options);
    bool OnInitDialog() override;
    void DataExchange() override;

    // The choice of the last export, kept for the program run.
    static int& LastChoice();
    // The record's fields for a choice, as the export reads them.
    static void ApplyChoice(int choice, OxelExportOptions& options);

private:
    OxelExportOptions& _options;
    bool _extended = false;
    int _choices = 6;
};
