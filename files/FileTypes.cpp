// FileTypes.cpp: the file-type registry and the texts of unknown and newer files.
#include "files/FileTypes.h"

#include "core/stream/FileDamage.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "core/stream/CommentedInt.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "files/FileLoadInfo.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/ScriptImport.h"
#include "files/oxel/ZokImport.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/VShape.h"
#include "text/TextFontManager.h"
#include "document/VListElement.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

bool FileTypes::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return NCCompare(a, b) < 0;
}

FileTypes::FileTypes() : _types(kFileTypeCount)
{
    SetType(kFileTypeOxel, ".oxel", "loadoxel");
    AddExtension(kFileTypeOxel, ".oxix");
    AddExtension(kFileTypeOxel, "k7");   // registered without a dot: no path's extension matches it
    SetType(kFileTypeNative, ".tvn", "loadtavrin");
    SetType(kFileTypeNativeBackup, ".tvk", "loadtavrinbackup");
    SetType(kFileTypeZok, ".zok", "loadzok");
    SetType(kFileTypeMidi, ".mid", "loadmidi");
    AddExtension(kFileTypeMidi, ".kar");
    AddExtension(kFileTypeMidi, ".midi");
    SetType(kFileTypeMusicXML, ".xml", "loadmusicxml");
    AddExtension(kFileTypeMusicXML, ".musicxml");
    SetType(kFileTypeMxl, ".mxl", "loadmusicmxl");
    SetType(kFileTypeCapella, ".cap", "loadcapella");
    SetType(kFileTypePicture, ".bmp", "loadomrsource");
    // Scanned pages come in the common picture formats too.
    for (const char* ext : {".gif", ".jpg", ".jpeg", ".tif", ".tiff", ".png"})
        AddExtension(kFileTypePicture, ext);
    for (const char* ext : {".gp?", ".gpx", ".gp5", ".gp4", ".gp3", ".gtp", ".gp"})
        SetType(kFileTypeGuitarPro, ext, "loadguitarpro");
    SetType(kFileTypeCapellaX, ".capx", "loadcapellax");
}

int FileTypes::GetTypeFromExtension(std::string_view extension) const
{
    auto it = _byExtension.find(std::string(extension));
    // An extension given without its dot ("oxel") finds the type as well.
    if (it == _byExtension.end() && !extension.empty() && extension.front() != '.')
        it = _byExtension.find("." + std::string(extension));
    return it == _byExtension.end() ? -1 : it->second;
}

void FileTypes::SetType(int typeId, const std::string& extension, const std::string& keyName)
{
    FileTypeRecord& record = _types.at(static_cast<size_t>(typeId));
    record.typeId = typeId;
    record.keyName = keyName;
    record.extensions = {extension};
    _byExtension[extension] = typeId;
}

void FileTypes::AddExtension(int typeId, const std::string& extension)
{
    _types.at(static_cast<size_t>(typeId)).extensions.push_back(extension);
    _byExtension[extension] = typeId;
}

bool FileTypes::IsLoadable(std::string_view path) const
{
    const int type = GetTypeFromExtension(Upper(GetExtensionFromPath(path)));
    return type >= 0 && type < kFileTypeCount;
}

const FileTypes& TheFileTypes()
{
    static const FileTypes types;
    return types;
}

bool IsNewerVersionExtension(std::string_view path)
{
    const std::string ext = Upper(GetExtensionFromPath(path));
    if (ext.size() < 5)
        return false;
    const std::string_view tail = std::string_view(ext).substr(ext.size() - 5);
    return (tail.substr(0, 4) == ".TVN" || tail.substr(0, 4) == ".TVK") && tail[4] >= '0' && tail[4] <= '9';
}

const char* GetUnknownFileTypeText()
{
    return _7_("Unkown filetype", "", "", "", "", "", "");
}

const char* GetNewerVersionFileText()
{
    return _7_("The file was created by a news Tavrin-Version. It cannot be opend by this program.\n"
               "In order to open it, you have to update your Tavrin program.",
               "Die Datei wurde von einer neueren Tavrin-Version erzeugt und kann mit diesem Programm nicht "
               "ge\xF6" "ffent werden.\nZum \xD6" "ffnen m\xFC" "ssen Sie sich die aktuelle Tavrin-Fassung besorgen.",
               "", "", "", "", "");
}

const char* GetNoMidiReaderText()
{
    return _7_("MIDI files cannot be read by this program yet:",
               "MIDI-Dateien k\xF6" "nnen von diesem Programm noch nicht gelesen werden:", "", "", "", "", "");
}

const char* GetNoPicturePageText()
{
    return _7_("This picture cannot be read:", "Dieses Bild kann nicht gelesen werden:", "", "", "", "", "");
}

double PictureFitScale(int width, int height, int pageWidth, int pageHeight)
{
    const double horizontal = width > pageWidth && width > 0 ? static_cast<double>(pageWidth) / width : 1.0;
    const double vertical = height > pageHeight && height > 0 ? static_cast<double>(pageHeight) / height : 1.0;
    return std::min({horizontal, vertical, 1.0});
}

void LoadPicturePage(Doc& doc, const std::string& path, bool append)
{
    // The picture is read before the document changes: a file that cannot be
    // read leaves the open document as it was.
    auto shape = ShapeFactory::Create(kShapeBitmap, nullptr);
    auto& picture = static_cast<BitmapShape&>(*shape);
    picture.file = path;
    const int code = picture.Load();
    if (code != 0)
        throw std::runtime_error(std::string(GetNoPicturePageText()) + " " + path + " (#" + std::to_string(code) + ")");
    if (!append) {
        doc.Clear();
        doc.InitDefaults();
        doc.SetDefaultPageFormat();
        doc.SetDefaultHeaderFooter();
    }
    picture.ApplyScale();
    picture.MoveTopLeftTo(CPoint(0, 0));
    picture.Normalize();
    auto element = std::make_unique<VShape>(&doc);
    element->SetPlacementMode(VListElement::kFixed);
    element->origin = 1;
    element->SetShape(std::move(shape));
    const double fit = PictureFitScale(picture._box.Width(), picture._box.Height(), doc._pageLayout.width,
                                       doc._pageLayout.height);
    if (fit < 1.0)
        picture.SetScale(static_cast<float>(fit));
    doc.InsertIntoVList(std::move(element), 0);
    doc.Reformat();
    doc._modified = false;
}

std::string FindImportTemplate(const std::string& folder, const std::string& name)
{
    const std::string base = folder + name;
    if (FileExist(base + ".oxel"))
        return base + ".oxel";
    if (FileExist(base + ".tvn"))
        return base + ".tvn";
    return {};
}

std::string FindImportTemplate(const std::string& name)
{
    App* app = ovGetApp();
    return app ? FindImportTemplate(app->GetTemplateFolder(), name) : std::string();
}

// ---------------------------------------------------------------- the loader switch

namespace {

bool StartsWithZipSignature(const std::string& path)
{
    std::ifstream in(ToDiskPath(path), std::ios::binary);
    char bytes[4] = {};
    return in.read(bytes, 4) && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

// Where a MusicXML import finds its template documents: the templates folder
// holds an Oxel or a native one of the name.
MusicXMLTemplates MusicXMLTemplatesOfFiles()
{
    MusicXMLTemplates templates;
    templates.findInTemplatesFolder = [](const std::string& name) {
        const std::string folder = ovGetApp()->GetTemplateFolder();
        if (folder.empty())
            return std::string();
        for (const char* extension : {".oxel", ".tvn"})
            if (FileExist(folder + name + extension))
                return folder + name + extension;
        return std::string();
    };
    templates.load = [](Doc& doc, const std::string& path) {
        try {
            if (NCCompareRight(path, ".oxel"))
                return LoadFromOxelFile(doc, path, false, StartsWithZipSignature(path), nullptr).Succeeded();
            return doc.LoadFromBINFile(path, false, false, false).code == 0;
        } catch (const std::exception&) {
            PassOnOwnBug();
            return false;
        }
    };
    return templates;
}

void LoadConvertedOxel(Doc& doc, const FileLoadInfo& info, const std::string& converted, OxelProgress* progress)
{
    FileLoadInfo next(converted);
    next._appendMode = info._appendMode;
    LoadByFileType(doc, next, progress);
    if (!info._appendMode) {
        doc._name = info._path;
        doc._sourcePath = converted;
    }
    doc._modified = false;
}

}  // namespace

namespace {
MidiFileImporter gMidiFileImporter = nullptr;
}  // namespace

void SetMidiFileImporter(MidiFileImporter importer)
{
    gMidiFileImporter = importer;
}

MidiFileImporter TheMidiFileImporter()
{
    return gMidiFileImporter;
}

void LoadByFileType(Doc& doc, const FileLoadInfo& info, OxelProgress* progress)
{
    const std::string path = info._path;
    {
        std::error_code error;
        std::ifstream in(ToDiskPath(path), std::ios::binary);
        if (!in) {
            std::string text = std::string(_7_("Error while opening file", "Fehler beim \xD6" "ffnen der Datei", "", "",
                                               "", "", "")) + " " + path;
            if (!std::filesystem::exists(ToDiskPath(path), error))
                text += "\nDatei existiert nicht";
            throw std::runtime_error(text);
        }
    }
    std::string extension = Upper(GetExtensionFromPath(path));
    int type = TheFileTypes().GetTypeFromExtension(extension);
    if (type == kFileTypeCapella && !HasCapella3Converter())
        type = kFileTypeCapellaX;   // without the program's own reader, through the script import
    switch (type) {
    case kFileTypeOxel: {
        const OxelLoadResult result = LoadFromOxelFile(doc, path, info._appendMode, StartsWithZipSignature(path), progress);
        if (result.Succeeded()) {
            if (!info._appendMode) {
                doc._path.clear();
                doc._name = path;
            }
            doc._modified = false;
        } else if (!result.message.empty()) {
            throw std::runtime_error(result.message);
        } else {
            throw std::runtime_error(_7_("Error while reading file", "Fehler beim Lesen der Datei", "", "", "", "",
                                         "") + std::string(" ") + path);
        }
        break;
    }
    case kFileTypeZok: {
        std::string converted;
        if (!ImportZokFile(path, converted, info._appendMode))
            throw std::runtime_error(_7_("Error in converter", "Fehler im Konverter", "", "", "", "", ""));
        LoadConvertedOxel(doc, info, converted, progress);
        break;
    }
    case kFileTypeCapella: {
        // Read and converted whole before the document changes: a damaged
        // file leaves the open document as it was.
        std::string converted;
        const CommentedInt result = ImportCapella3File(path, converted, info._appendMode);
        if (result.code != 0)
            throw std::runtime_error(result.comment);
        LoadConvertedOxel(doc, info, converted, progress);
        break;
    }
    case kFileTypeGuitarPro:
    case kFileTypeCapellaX: {
        std::string converted;
        const CommentedInt result = type == kFileTypeGuitarPro ? ImportGuitarProByScript(path, converted, info._appendMode)
                                                               : ImportCapellaByScript(path, converted, info._appendMode);
        if (result.code != 0)
            throw std::runtime_error("Error " + std::to_string(result.code) + " in converter.\n" + result.comment);
        LoadConvertedOxel(doc, info, converted, progress);
        break;
    }
    case kFileTypeMusicXML:
    case kFileTypeMxl: {
        const MusicXMLImportOutcome outcome =
            type == kFileTypeMxl
                ? ImportMusicXMLFile(doc, path, info._appendMode, nullptr, MusicXMLTemplatesOfFiles())
                : ImportMusicXMLFromTemplate(doc, path, info._appendMode, nullptr, MusicXMLTemplatesOfFiles());
        if (outcome.result == MusicXMLImportOutcome::FatalError || outcome.result == MusicXMLImportOutcome::Unreadable)
            throw std::runtime_error(outcome.message);
        if (outcome.Succeeded() && !info._appendMode) {
            // The imported document has no file of its own yet: saving must
            // not overwrite the document that was open before.
            doc._path.clear();
            doc._name = path;
        }
        break;
    }
    case kFileTypeNative:
    case kFileTypeNativeBackup: {
        // The native reader reads the whole file before it changes the
        // document, so a refused or damaged file leaves the open one as it was.
        const CommentedInt result = doc.LoadFromBINFile(path, info._appendMode, info._onlyPiece, info._dontReplaceFonts);
        if (result.code != 0) {
            if (!info._appendMode)
                throw std::runtime_error(result.comment);
            ShowMessageStr(result.comment);
        }
        if (!info._appendMode) {
            // The document now has this file as its own: "Save" writes back to it.
            doc._path = path;
            doc._name.clear();
            doc._sourcePath.clear();
        }
        break;
    }
    case kFileTypeMidi:
        // Without the MIDI import the file is refused before anything changes.
        if (!TheMidiFileImporter())
            throw std::runtime_error(std::string(GetNoMidiReaderText()) + " " + path);
        TheMidiFileImporter()(doc, info, progress);
        break;
    case kFileTypePicture:
        LoadPicturePage(doc, path, info._appendMode);
        break;
    default:
        throw std::runtime_error(GetUnknownFileTypeText());
    }
    // The process-wide font list only grows, and every font after its 255th would print in the
    // last one: once the documents read before have filled half of it, a document read anew
    // takes the list to itself, as a native file's own list does.
    if (!info._appendMode && type != kFileTypeNative && type != kFileTypeNativeBackup &&
        TheTextFontManager().Count() > TextFontManager::kMaxFonts / 2)
        DocWalks::PurgeScaledStyles(doc);
    doc.ValidateActivePiece();
    doc.NotifyDocChanged();
}
