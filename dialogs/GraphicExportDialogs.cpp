// GraphicExportDialogs.cpp: the snapshot-area dialog, the snapshot picture
// settings and the page-picture dialog.
#include "dialogs/GraphicExportDialogs.h"

#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/files/FileDialog.h"
#include "core/files/PathUtils.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/shapes/SnapShapes.h"
#include "platform/UiServices.h"

#include <cctype>
#include <filesystem>

namespace {

bool GraphicExtendedFunctions()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

bool EndsInSeparator(const std::string& folder)
{
    return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

const char* DpiLabels()
{
    return _7_("96dpi (screen)|150dpi (screen, fine)|300dpi (printer)|600dpi (printer, fine)|1200dpi (finest)",
               "96dpi (Bildschirm)|150dpi (Bildschirm, fein)|300dpi (Drucker)|600dpi (Drucker, fein)|1200dpi (sehr fein)",
               "", "", "", "", "");
}

// The row of format radios and the column of resolutions with the colour box.
void AddGraphicSettings(WindowManager& m)
{
    m.BeginHBox(10, 10);
    BoxScope row(m);
    {
        m.BeginVBox(10, 10);
        BoxScope column(m);
        m.AddStatic("", _7_("Format: ", "Format: ", "", "", "", "", ""), {});
        m.AddSpace(4, 0);
        for (int i = 0; i < kGraphicFormatCount; ++i)
            m.AddRadioButton(i == 0 ? "fmt" : "", GraphicFormatName(i), {}, i == 0 ? DWORD{WS_GROUP} : DWORD{0});
    }
    m.AddSpace(10, 0);
    m.BeginVBox(10, 10);
    BoxScope column(m);
    m.AddStatic("", _7_("Resolution", "Aufl\xF6sung", "", "", "", "", ""), {});
    m.AddSpace(4, 0);
    m.AddRadioGroup("dpi", DpiLabels(), {});
    m.AddSpace(4, 0);
    m.AddCheckbox("color", _7_("colored", "farbig", "", "", "", "", ""), {});
}

void ExchangeGraphicSettings(WindowManager& m, int& format, bool& color, int& dpi)
{
    int index = format >= 0 && format < kGraphicFormatCount ? format : 0;
    m.ExchangeRadio("fmt", index, kGraphicFormatCount);
    int colored = color ? 1 : 0;
    m.ExchangeCheck("color", colored);
    int dpiIndex = GraphicDpiIndex(dpi);
    m.ExchangeRadio("dpi", dpiIndex, 5);
    if (m._exchangeMode == 2) {
        format = index;
        color = colored != 0;
        dpi = GraphicDpiOfIndex(dpiIndex);
    }
}

} // namespace

int GraphicDpiIndex(int dpi)
{
    for (int i = 0; i < 5; ++i)
        if (kGraphicDpiChoices[i] == dpi)
            return i;
    return 0;
}

int GraphicDpiOfIndex(int index)
{
    return index >= 0 && index < 5 ? kGraphicDpiChoices[index] : 96;
}

// ---------------------------------------------------------------- DlgSnap

std::string& DlgSnap::LastSnapshotPath()
{
    static std::string path;
    return path;
}

std::string DlgSnap::StepNumber(const std::string& text, int step)
{
    const std::string folder = GetPathOnly(text);
    std::string name = text.substr(folder.size());
    const size_t first = name.find_first_of("0123456789");
    if (first == std::string::npos)
        return name;
    const size_t last = name.find_last_of("0123456789");
    size_t end = first;
    long long value = 0;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])) && value < 100000000) {
        value = value * 10 + (name[end] - '0');
        ++end;
    }
    value += step;
    if (value < 0)
        value = 0;
    return name.substr(0, first) + std::to_string(value) + name.substr(last + 1);
}

bool DlgSnap::IsInvalidFileName(const std::string& name)
{
    return name.find_first_of("<>:\"/\\|*?\t\r\n") != std::string::npos;
}

bool DlgSnap::IsInvalidFolder(const std::string& folder)
{
    for (unsigned char c : folder)
        if (c < 32)
            return true;
    std::error_code ec;
    const std::filesystem::path path(folder);
    return !folder.empty() && std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec);
}

DlgSnap::DlgSnap(SnapShape& snap, const std::string& snapshotFolder, const std::string& docTitle)
    : _snap(snap), _snapshotFolder(snapshotFolder), _docTitle(docTitle)
{
    _resizable = true;
    Init(_7_("Snapshot-selection", "Schnappschuss-Bereich", "", "", "", "", ""));
}

bool DlgSnap::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddStatic("", _7_("Filename: ", "Dateiname: ", "", "", "", "", ""), {90, 0, 0, 0});
        AddEdit("file", "", {220, 1, 0, 0}, ES_AUTOHSCROLL);
        {
            // The program ships no spin pictures: the buttons say what they do.
            BeginVBox(0, 0);
            BoxScope spin(*this);
            AddButton("plus", "+", {18, 0, 14, 0});
            AddButton("minus", "-", {18, 0, 14, 0});
        }
        AddButton("fsel", "...", {20, 0, 0, 0});
    }
    AddSpace(2, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddStatic("", _7_("Path: ", "Pfad: ", "", "", "", "", ""), {90, 0, 0, 0});
        AddEdit("path", "", {220, 1, 0, 0}, ES_AUTOHSCROLL);
        AddButton("psel", "...", {20, 0, 0, 0});
    }
    AddSpace(10, 0);
    AddStatic("", _7_("Note:", "Hinweis:", "", "", "", "", ""), {});
    AddStatic("", _7_("The snapshot-areas are treated as normal rectangles in the",
                      "Die Schnappschuss-Bereiche werden im Dokument wie normale", "", "", "", "", ""),
              {});
    AddStatic("", _7_("document. The creation and export of the images has to be ",
                      "Rechtecke behandelt. Erzeugen und Exportieren der Bilder muss", "", "", "", "", ""),
              {});
    AddStatic("", _7_("invoked seperatly by calling the menu File->Export->Images.",
                      "eigens \xFC" "ber das Men\xFC Datei->Exportieren->Bilder aufgerufen werden.", "", "", "", "", ""),
              {});
    AddStatic("", _7_("The resolution and file-format can be set up there.",
                      "Dort werden auch Aufl\xF6sung und Dateiformat eingestellt.", "", "", "", "", ""),
              {});
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgSnap::DataExchange()
{
    if (_exchangeMode == 1) {
        std::string full = _snap.file;
        if (full.empty())
            full = LastSnapshotPath();
        if (full.empty())
            full = "Snapshot-1";
        std::string folder = GetPathOnly(full);
        std::string file = full;
        if (!folder.empty())
            file = full.substr(folder.size());
        else
            folder = _snapshotFolder;
        WriteText(GetId("file"), file);
        WriteText(GetId("path"), folder);
    } else if (_exchangeMode == 2) {
        const std::string file = ReadText(GetId("file"), 1024);
        std::string folder = ReadText(GetId("path"), 1024);
        if (!folder.empty() && !EndsInSeparator(folder))
            folder += '/';
        _snap.file = folder + file;
        LastSnapshotPath() = _snap.file;
    }
}

bool DlgSnap::OnCommand(int id, int notifyCode)
{
    if (id == GetId("psel")) {
        std::string folder = ReadText(GetId("path"), 1024);
        if (BrowseForFolder(folder, folder,
                            _7_("Select folder for saving the snapshots", "Ordner f\xFCr die Schnappsch\xFCsse w\xE4hlen",
                                "", "", "", "", "")))
            WriteText(GetId("path"), folder);
        return true;
    }
    if (id == GetId("fsel")) {
        if (TheUi().IsShiftDown() && GraphicExtendedFunctions()) {
            WriteText(GetId("file"), _docTitle + "1");
            return true;
        }
        FileDialog chooser;
        chooser._save = true;
        chooser._title = _7_("Select filename", "Dateiname w\xE4hlen", "", "", "", "", "");
        chooser._folder = ReadText(GetId("path"), 1024);
        for (int i = 0; i < kGraphicFormatCount; ++i)
            chooser.AddFilter(GraphicFormatName(i), std::string("*.") + GraphicFormatName(i));
        chooser.AddFilter(_7_("All graphic formats", "Alle Grafikformate", "", "", "", "", ""),
                          "*.bmp;*.gif;*.jpg;*.tif?;*.wmf;*.emf");
        ovWindow owner = GetWindow();
        if (chooser.Run(&owner)) {
            const std::string path = chooser.GetPath();
            const std::string folder = GetPathOnly(path);
            WriteText(GetId("file"), path.substr(folder.size()));
            WriteText(GetId("path"), folder);
        }
        return true;
    }
    if (id == GetId("plus") || id == GetId("minus")) {
        WriteText(GetId("file"), StepNumber(ReadText(GetId("file"), 1024), id == GetId("plus") ? 1 : -1));
        return true;
    }
    if (id == IDOK) {
        if (IsInvalidFileName(ReadText(GetId("file"), 1024))) {
            ShowMessage(_7_("Invalid filename", "Ung\xFCltiger Dateiname", "", "", "", "", ""));
            return true;
        }
        // The folder is where the picture is written later: a control
        // character or a file of that name could only make that fail.
        if (IsInvalidFolder(ReadText(GetId("path"), 1024))) {
            ShowMessage(_7_("Invalid pathname", "Ung\xFCltiger Pfadname", "", "", "", "", ""));
            return true;
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- DlgSnapSave

DlgSnapSave::DlgSnapSave(int& format, bool& color, int& dpi, int areas)
    : _format(format), _color(color), _dpi(dpi), _areas(areas)
{
    _resizable = true;
    Init(_7_("Export snapshot-selections", "Schnappschuss-Bereiche exportieren", "", "", "", "", ""));
}

bool DlgSnapSave::OnInitDialog()
{
    BeginLayout();
    {
        BeginGroupVBox(_7_("Number of snapshot-areas", "Anzahl der Schnappschuss-Bereiche", "", "", "", "", ""),
                       {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddStatic("msg1page",
                  _areas > 0 ? std::to_string(_areas) +
                                   _7_(" snapshot-areas definded", " Schnappschuss-Bereiche definiert", "", "", "", "",
                                       "")
                             : std::string(_7_("no snapshot-areas defined", "keine Schnappschuss-Bereiche definiert",
                                               "", "", "", "", "")),
                  {});
    }
    {
        BeginGroupVBox(_7_("Settings", "Einstellungen", "", "", "", "", ""), {0, 1, 0, 1});
        DoubleBoxScope group(*this);
        AddGraphicSettings(*this);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgSnapSave::DataExchange()
{
    ExchangeGraphicSettings(*this, _format, _color, _dpi);
}

// ---------------------------------------------------------------- DlgImageSave

std::string DlgImageSave::SettingsPath()
{
    return ovGetApp() ? ovGetApp()->GetUserFilePath("GrafExportSettings.lua") : std::string();
}

DlgImageSave::DlgImageSave(GraphicExportSettings& settings, int currentPage) : _s(settings), _currentPage(currentPage)
{
    _resizable = true;
    Init(_7_("Graphic export", "Grafikexport", "", "", "", "", ""));
    if (_s.pageCount <= 1)
        _s.allPages = true;
}

bool DlgImageSave::OnInitDialog()
{
    BeginLayout();
    {
        BeginGroupVBox(_7_("Pageselection", "Seitenauswahl", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        if (_s.pageCount <= 1)
            AddStatic("msg1page", _7_("Document has only one page", "Das Dokument hat nur eine Seite", "", "", "", "",
                                      ""),
                      {});
        else
            AddRadioGroup("page",
                          FormatBounded(200, _7_("current Page (page %d)|all pages", "aktuelle Seite (Seite %d)|alle Seiten",
                                                 "", "", "", "", ""),
                                        _currentPage),
                          {});
    }
    AddSpace(10, 0);
    {
        BeginGroupVBox(_7_("Settings", "Einstellungen", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        AddGraphicSettings(*this);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddSpace(0, 1);
        AddButton("save", _7_("Save settings as default", "Einstellungen als Vorgabe speichern", "", "", "", "", ""), {});
        AddSpace(0, 1);
    }
    AddSpace(10, 0);
    {
        BeginGroupVBox(_7_("Save as files: ", "Als Dateien speichern: ", "", "", "", "", ""), {0, 1, 0, 0});
        DoubleBoxScope group(*this);
        {
            BeginHBox(10, 10);
            BoxScope row(*this);
            AddStatic("", _7_("Filename: ", "Dateiname: ", "", "", "", "", ""), {125, 0, 0, 0});
            AddEdit("file", "", {220, 1, 0, 0}, ES_AUTOHSCROLL);
            AddSpace(20, 0);
        }
        AddStatic("", _7_("The # serves as placeholder for the pagenumbers",
                          "Das # steht als Platzhalter f\xFCr die Seitenzahlen", "", "", "", "", ""),
                  {});
        AddSpace(10, 0);
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddStatic("", _7_("Destinationfolder: ", "Zielordner: ", "", "", "", "", ""), {125, 0, 0, 0});
        AddEdit("path", "", {220, 1, 0, 0}, ES_AUTOHSCROLL);
        AddButton("psel", "...", {20, 0, 0, 0});
    }
    AddSpace(10, 0);
    EndLayout();
    return ovDialog::OnInitDialog();
}

int DlgImageSave::CheckedFormat() const
{
    const int first = GetId("fmt");
    for (int i = 0; i < kGraphicFormatCount; ++i)
        if (FindButton(first + i)->IsChecked())
            return i;
    return _s.format;
}

void DlgImageSave::DataExchange()
{
    if (_exchangeMode == 1) {
        std::string file = _s.namePattern;
        ReplaceExtension(file, _s.GetFormatName());
        WriteText(GetId("file"), file);
        std::string folder = _s.folder;
        if (!folder.empty() && !EndsInSeparator(folder))
            folder += '/';
        WriteText(GetId("path"), folder);
    }
    ExchangeGraphicSettings(*this, _s.format, _s.color, _s.dpi);
    if (_s.pageCount > 1) {
        int page = _s.allPages ? 1 : 0;
        ExchangeRadio("page", page, 2);
        if (_exchangeMode == 2) {
            _s.allPages = page == 1;
            _s.singlePage = _currentPage;
        }
    }
    if (_exchangeMode == 2) {
        std::string folder = ReadText(GetId("path"), 1024);
        if (!folder.empty() && !EndsInSeparator(folder))
            folder += '/';
        _s.folder = folder;
        std::string file = ReadText(GetId("file"), 1024);
        ReplaceExtension(file, _s.GetFormatName());
        _s.namePattern = file;
    }
}

bool DlgImageSave::OnCommand(int id, int notifyCode)
{
    if (id == IDOK) {
        // An empty folder would put the pictures wherever the program happens
        // to run; the user names one, and nothing is taken before.
        const bool noFolder = ReadText(GetId("path"), 1024).empty();
        if (noFolder || ReadText(GetId("file"), 1024).empty()) {
            ShowMessage(noFolder ? _7_("Please choose the destination folder of the pictures.",
                                       "Bitte w\xE4hlen Sie den Zielordner der Bilder.", "", "", "", "", "")
                                 : _7_("Please enter the file name of the pictures.",
                                       "Bitte geben Sie den Dateinamen der Bilder ein.", "", "", "", "", ""));
            return true;
        }
    }
    const int first = GetId("fmt");
    if (id >= first && id < first + kGraphicFormatCount) {
        std::string file = ReadText(GetId("file"), 1024);
        if (!file.empty()) {
            ReplaceExtension(file, GraphicFormatName(CheckedFormat()));
            WriteText(GetId("file"), file);
        }
    } else if (id == GetId("psel")) {
        std::string folder = ReadText(GetId("path"), 1024);
        if (BrowseForFolder(folder, folder,
                            _7_("Select destinationpath", "Zielordner w\xE4hlen", "", "", "", "", "")))
            WriteText(GetId("path"), folder);
        return true;
    } else if (id == GetId("save")) {
        const int mode = _exchangeMode;
        _exchangeMode = 2;
        DataExchange();
        _exchangeMode = mode;
        if (!_s.Write(SettingsPath()))
            ShowError(FormatBounded(400, _7_("The settings file %s cannot be written.",
                                             "Die Einstellungsdatei %s kann nicht geschrieben werden.", "", "", "", "",
                                             ""),
                                    SettingsPath().c_str())
                          .c_str());
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// ---------------------------------------------------------------- the areas' edit operation

void InstallSnapAreaDialog()
{
    SnapShape::s_edit = [](SnapShape& snap) {
        Doc* doc = snap._pStaff && snap._pStaff->_pPiece ? snap._pStaff->_pPiece->_pDoc : nullptr;
        DlgSnap dialog(snap, doc ? doc->GetSnapshotFolder() : std::string(), doc ? doc->GetFileTitle() : std::string());
        return dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) == 1;
    };
}

void RemoveSnapAreaDialog()
{
    SnapShape::s_edit = nullptr;
}
