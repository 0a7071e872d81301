// PartExtraction.cpp: "DoPartExtraction": the score's parts written as
// documents of their own beside it, or one document with the chosen staves.
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/ProgramWindow.h"

#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "mainwindow/SettingSwitch.h"

namespace {

MainCommandPool::PartExtractionDialog& InstalledDialog()
{
    static MainCommandPool::PartExtractionDialog dialog;
    return dialog;
}

} // namespace

void MainCommandPool::SetPartExtractionDialog(PartExtractionDialog dialog)
{
    InstalledDialog() = std::move(dialog);
}

std::string MainCommandPool::PartFilePath(const std::string& score, const std::string& partName,
                                          const PartDefinition& set)
{
    std::string name = partName;
    MakeValidFileName(name);
    std::string path = score;
    AppendToFileTitle(path, "-" + name);
    if (set.useSubfolder && !set.subfolder.empty()) {
        const std::string folder = GetPathOnly(path) + set.subfolder;
        CreateFolderPath(folder);
        path = folder + "/" + GetFileNameFromPath(path);
    }
    return path;
}

void MainCommandPool::RefreshPieceView()
{
    if (!_window || !_doc.IsPieceView())
        return;
    _window->LeavePieceView();
    _doc.Reformat();
    _window->EnterPieceView(false);
}

std::vector<std::string> MainCommandPool::DoPartExtraction()
{
    std::vector<std::string> created;
    Piece* piece = _doc.NumPieces() > 0 ? _doc.GetActivePiece() : nullptr;
    if (!piece)
        return created;
    if (_doc._modified || _doc.IsUnnamed() || _doc._path.empty()) {
        ShowMessage(_7_("Please save the document before extracting parts.", "Bitte zuerst das Dokument abspeichern!",
                        "", "", "", "", ""));
        return created;
    }
    std::string score = _doc._path;
    if (piece->NumStaves() == 1) {
        ShowMessage(_7_("Piece has only one single staff. Extractions makes no sense.",
                        "F\xFCr St\xFC" "cke mit nur einem System ist ein Auszug sinnlos.", "", "", "", "", ""));
        return created;
    }
    if (_doc._partExtraction.IsEmpty())
        _doc._partExtraction.ResetFromDocument(_doc);
    PartDefinition& set = _doc._partExtraction.GetPart(0);
    PartExtractionSettings& layout = _doc._partExtraction.GetSettings(0);
    set.state = 0;
    // The dialog chooses the parts; without it the parts the document holds are taken.
    if (InstalledDialog() && !InstalledDialog()(_doc, set, layout))
        return created;
    if (set.selection.empty()) {
        ShowMessage(_7_("No parts selected!", "Keine Stimmen ausgew\xE4hlt!", "", "", "", "", ""));
        return created;
    }
    set.staffCount = piece->NumStaves();
    const SettingSwitch noQuestion(AppSettings::_confirmOverwrite, false);
    const SettingSwitch oneFormat(AppSettings::_saveBothFormats, false);
    // The score keeps the settings of this extraction.
    _doc._modified = true;
    if (!SaveDocument(false))
        return created;
    TheUndoManager().Clear();
    const int activeIndex = _doc.GetActivePieceIndex();
    const PartDefinition chosen = set;
    const PartExtractionSettings chosenLayout = layout;

    if (chosen.IsSinglePart()) {
        const std::string path = PartFilePath(score, piece->PartName(std::vector<int>(chosen.selection.begin(),
                                                                                      chosen.selection.end()),
                                                                     false),
                                              chosen);
        _doc._sourcePath = score;
        _doc.SetPathOnly(path);
        UpdateTitle();
        _doc.ExtractPart(0, chosen, chosenLayout, false, -1);
        _doc.Reformat();
        RefreshPieceView();
        _doc._modified = true;
        if (SaveDocument(false))
            created.push_back(path);
        return created;
    }

    ReplaceExtension(score, ".tvn");
    for (size_t k = 0; k < chosen.selection.size(); ++k) {
        if (k > 0) {
            _doc._modified = false;
            if (!LoadDocumentByPath(score))
                break;   // the load said why; the score is not there to extract from
            _doc.SetActivePieceIndex(activeIndex);
        }
        const Piece* active = _doc.GetActivePiece();
        const std::vector<int> staves(chosen.selection.begin(), chosen.selection.end());
        const std::string path =
            PartFilePath(score, active ? active->PartName(staves, false, chosen.selection[k]) : std::to_string(k + 1),
                         chosen);
        _doc._sourcePath = score;
        _doc.SetPathOnly(path);
        UpdateTitle();
        _doc.ExtractPart(static_cast<int>(k), chosen, chosenLayout, true, static_cast<int>(k));
        _doc.Reformat();
        RefreshPieceView();
        _doc._modified = true;
        // Only a file that was written is reported as created.
        if (SaveDocument(false))
            created.push_back(path);
    }
    _doc._modified = false;
    LoadDocumentByPath(score);
    std::string report;
    if (created.empty()) {
        report = _7_("No files created", "Es wurden keine Dateien erzeugt.", "", "", "", "", "");
    } else {
        report = _7_("Created files:\n\n", "Folgende Dateien wurden erzeugt:\n\n", "", "", "", "", "");
        for (const std::string& path : created)
            report += path + "\n";
    }
    ShowMessage(report.c_str());
    return created;
}
