// PictureListDialog.cpp: the picture list.
#include "dialogs/PictureListDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/Clipboard.h"
#include "commands/pool/DeveloperCommands.h"
#include "core/app/Output.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "core/text/NativePath.h"
#include "dialogs/BoxScope.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/SnapshotListDialog.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "layout/shapes/PictureShapes.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// The lists' fixed-pitch font: 12 points at 96 dots per inch.
constexpr int kPictureListFontPixels = 16;

std::string PictureListUpper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

} // namespace

void ImageCollector1::Visit(ShapeBase& shape)
{
    if (auto* picture = dynamic_cast<BitmapShape*>(&shape))
        _images.emplace_back(static_cast<const DocumentLocation&>(*this), picture);
}

DlgImageTools::DlgImageTools(Doc& doc) : _doc(doc)
{
    _resizable = true;
    Init("Image-List");
    ImageCollector1 collector;
    DocWalks::VisitShapes(doc, collector);
    for (const auto& [where, picture] : collector.Images())
        _entries.push_back({where._iPage, picture, false, {}, 0});
}

std::string DlgImageTools::TotalText(uint64_t bytes)
{
    if (bytes / 1000 > 99999)
        return std::to_string(bytes / 1000000) + " MB";
    return std::to_string(bytes / 1000) + " kB";
}

std::string DlgImageTools::NameColumn(const std::string& name)
{
    std::string shown = name;
    if (shown.size() > 70)
        shown = shown.substr(0, 32) + "..." + shown.substr(shown.size() - 35);
    return std::string(70 - shown.size(), ' ') + shown;
}

std::string DlgImageTools::ListFilePath() const
{
    std::string path = _doc.GetPathOrName();
    AppendToFileTitle(path, "-Bilderliste");
    ReplaceExtension(path, "txt");
    return path;
}

bool DlgImageTools::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        {
            BeginVBox(0, 10);
            BoxScope column(*this);
            AddListBox("list", "", {240, 1, 200, 1}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_HSCROLL);
            AddSpace(10, 0);
            AddStatic("filsize", "00000000000000000000000000 kB", {});
            AddStatic("memsize", "00000000000000000000000000 kB", {});
        }
        AddSpace(10, 0);
        BeginVBox(0, 8);
        BoxScope buttons(*this);
        AddButton("nam", "sort names", {0, 1, 0, 0});
        AddButton("pag", "sort pages", {0, 1, 0, 0});
        AddButton("mis", "filter missing", {0, 1, 0, 0});
        AddSpace(18, 0);
        AddButton("clip", _7_("Copy", "Kopieren", "", "", "", "", ""), {0, 1, 0, 0});
        AddButton("save full", "Save full", {0, 1, 0, 0});
        AddButton("save names", "Save names", {0, 1, 0, 0});
        AddSpace(0, 1);
    }
    EndLayout();
    SetFixedPitchFont(GetItem("list"), kPictureListFontPixels);
    return ovDialog::OnInitDialog();
}

void DlgImageTools::Fill()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("list"));
    list->Clear();
    _rows.clear();
    _fileTotal = _memoryTotal = 0;
    for (Entry& e : _entries) {
        e.found = e.shape->ResolveFile(false) != BitmapShape::kNotFound;
        e.path = e.found ? e.shape->_loadName : e.shape->GetFileName();
        std::error_code ec;
        e.fileSize = e.found ? static_cast<uint64_t>(std::filesystem::file_size(ToNativePath(e.path), ec)) : 0;
        if (ec)
            e.fileSize = 0;
        if (_missingOnly && e.found)
            continue;
        char text[160];
        std::snprintf(text, sizeof text, "%2d ", e.page);
        std::string row = text;
        if (e.found) {
            if (!e.shape->HasPicture())
                (void)e.shape->Load();
            const int dpi = e.shape->_dpi > 0 ? e.shape->_dpi
                                              : static_cast<int>(std::lround(e.shape->EffectiveResolution() * 0.0254));
            std::snprintf(text, sizeof text, ", %4d dpi, %4d x %4d Pixel ", dpi, e.shape->_pixelWidth,
                          e.shape->_pixelHeight);
            row += text;
            // Pixels per inch of the width shown (the width in 1/100 mm).
            const int width = e.shape->Width();
            const long long effective = width > 0 ? static_cast<long long>(e.shape->_pixelWidth) * 2540 / width : 0;
            std::snprintf(text, sizeof text, ", %4lld effdpi ", effective);
            row += text;
            std::snprintf(text, sizeof text, "%5llu kB ", static_cast<unsigned long long>(e.fileSize / 1000));
            row += text;
            _fileTotal += e.fileSize;
            _memoryTotal += static_cast<uint64_t>(e.shape->_pixelWidth) * static_cast<uint64_t>(e.shape->_pixelHeight) * 3;
        } else {
            row += "??         ";
        }
        row += NameColumn(GetFileNameFromPath(e.path)) + " " + GetPathOnly(e.path);
        _rows.push_back(row);
        list->AddString(row);
    }
    SetWindowText(GetItem("filsize"), TotalText(_fileTotal) + " (Dat.)");
    SetWindowText(GetItem("memsize"), TotalText(_memoryTotal) + " (Mem.)");
}

void DlgImageTools::DataExchange()
{
    if (_exchangeMode == 1)
        Fill();
}

void DlgImageTools::SaveList(bool full)
{
    std::string text;
    for (const Entry& e : _entries) {
        if (_missingOnly && e.found)
            continue;
        if (full) {
            char head[64];
            std::snprintf(head, sizeof head, "%2d : ", e.page);
            text += head;
            if (e.found) {
                std::snprintf(head, sizeof head, "%5llu kB ", static_cast<unsigned long long>(e.fileSize / 1000));
                text += head;
            } else {
                text += "??         ";
            }
        }
        text += GetFileNameFromPath(e.path) + "\n";
    }
    const std::string path = ListFilePath();
    std::string error;
    if (!WriteFileAtomically(ToNativePath(path), text, &error)) {
        ShowErrorF("%s", error.c_str());
        return;
    }
    ShowMessageStr(path + " was generated");
}

bool DlgImageTools::OnCommand(int id, int notifyCode)
{
    if (id == GetId("nam")) {
        std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
            return PictureListUpper(GetFileNameFromPath(a.path)) < PictureListUpper(GetFileNameFromPath(b.path));
        });
        Fill();
        return true;
    }
    if (id == GetId("pag")) {
        std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) { return a.page < b.page; });
        Fill();
        return true;
    }
    if (id == GetId("mis")) {
        _missingOnly = !_missingOnly;
        Fill();
        return true;
    }
    if (id == GetId("clip")) {
        std::string text;
        for (const std::string& row : _rows)
            text += row + "\n";
        CopyStringToClipboard(text);
        return true;
    }
    if (id == GetId("save full") || id == GetId("save names")) {
        SaveList(id == GetId("save full"));
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

void InstallDocumentListDialogs()
{
    SetPictureListDialog([](Doc& doc) {
        DlgImageTools dialog(doc);
        dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    });
    SetSnapshotListDialog([](Doc& doc) {
        DlgSnapTools dialog(doc);
        dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    });
}
