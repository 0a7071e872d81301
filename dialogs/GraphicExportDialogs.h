// GraphicExportDialogs.h: the dialogs of picture export: the file of one
// snapshot area, the settings of the snapshot pictures, and the pages saved
// as picture files.
#pragma once

#include "Lib/Dialog.h"
#include "interchange/export/GraphicExportSettings.h"

#include <string>

class Doc;
class SnapShape;

// The resolutions offered, by radio index.
inline constexpr int kGraphicDpiChoices[] = {96, 150, 300, 600, 1200};
// The radio index of a resolution: the equal entry, else 0.
int GraphicDpiIndex(int dpi);
// The resolution of a radio index; 96 outside the table.
int GraphicDpiOfIndex(int index);

class DlgSnap : public TDialog<DlgSnap>
{
public:
    // `folder` is the document's snapshot folder, `docTitle` its file title.
    DlgSnap(SnapShape& snap, const std::string& snapshotFolder, const std::string& docTitle);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The full path stored last by the dialog in this program run.
    static std::string& LastSnapshotPath();
    // The number in the name stepped by `step` (never below 0); a name
    // without digits is returned as it is.
    static std::string StepNumber(const std::string& name, int step);
    // A file name holding a character no file name may hold.
    static bool IsInvalidFileName(const std::string& name);
    // A folder text holding control characters, or naming a file.
    static bool IsInvalidFolder(const std::string& folder);

private:
    SnapShape& _snap;
    std::string _snapshotFolder;
    std::string _docTitle;
};

// Makes the snapshot-area dialog the edit operation of every snapshot area,
// over the program's main window, with the folder and title of the area's
// document. Removed by RemoveSnapAreaDialog.
void InstallSnapAreaDialog();
void RemoveSnapAreaDialog();

// The settings of the snapshot pictures: format, colour and resolution.
class DlgSnapSave : public TDialog<DlgSnapSave>
{
public:
    DlgSnapSave(int& format, bool& color, int& dpi, int areas);
    bool OnInitDialog() override;
    void DataExchange() override;

private:
    int& _format;
    bool& _color;
    int& _dpi;
    int _areas;
};

// Pages saved as picture files: which pages, format, resolution, colour,
// file name and folder; the choices can be kept as defaults. The record's
// folder and name pattern ("#" for the page number) are edited; its page
// count comes from the document, `currentPage` counts from 1.
class DlgImageSave : public TDialog<DlgImageSave>
{
public:
    DlgImageSave(GraphicExportSettings& settings, int currentPage);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // Where "Save settings as default" writes: the user's "GrafExportSettings.lua".
    static std::string SettingsPath();

private:
    int CheckedFormat() const;

    GraphicExportSettings& _s;
    int _currentPage;
};
