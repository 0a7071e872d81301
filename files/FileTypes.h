// FileTypes.h: the registry of file types the document loader knows, by extension.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Type ids of the loader switch.
enum FileTypeId : int {
    kFileTypeNative = 0,       // ".tvn"
    kFileTypeOxel = 1,
    kFileTypeMidi = 2,
    kFileTypeMusicXML = 3,
    kFileTypeZok = 4,
    kFileTypePicture = 5,      // ".bmp"
    kFileTypeNativeBackup = 6, // ".tvk"
    kFileTypeMxl = 7,
    kFileTypeCapella = 8,      // ".cap"
    kFileTypeGuitarPro = 9,
    kFileTypeCapellaX = 10,    // ".capx"
    kFileTypeCount = 11,
};

struct FileTypeRecord
{
    int32_t typeId = -1;
    std::string keyName;                  // also the "Path" settings key of the type's last folder
    std::vector<std::string> extensions;  // with their dot (one entry has none)
};

class FileTypes
{
public:
    FileTypes();   // registers every type, in a fixed order

    // The type of an extension (compared without regard to ASCII case; the
    // dot may be left out), or -1.
    int GetTypeFromExtension(std::string_view extension) const;
    void SetType(int typeId, const std::string& extension, const std::string& keyName);
    void AddExtension(int typeId, const std::string& extension);
    // Whether the path's extension belongs to a known type.
    bool IsLoadable(std::string_view path) const;

    const FileTypeRecord& GetRecord(int typeId) const { return _types.at(static_cast<size_t>(typeId)); }
    int Count() const { return static_cast<int>(_types.size()); }

private:
    struct NoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    std::vector<FileTypeRecord> _types;
    std::map<std::string, int, NoCaseLess> _byExtension;
};

const FileTypes& TheFileTypes();

// True for ".tvn" or ".tvk" followed by one digit: a file of a later program generation.
bool IsNewerVersionExtension(std::string_view path);
const char* GetUnknownFileTypeText();
const char* GetNewerVersionFileText();
// The refusals of the loader for the types whose readers this program lacks.
const char* GetNoMidiReaderText();
const char* GetNoPicturePageText();
// A page holding the picture, fixed at the paper's corner and shrunk to fit
// the page; in place of the document's content unless appending. Throws
// before anything changes when the picture cannot be read.
class Doc;
void LoadPicturePage(Doc& doc, const std::string& path, bool append);
// The factor that fits a picture on the page: the smaller of the two
// directions' factors, never above 1 (a picture is never enlarged).
double PictureFitScale(int width, int height, int pageWidth, int pageHeight);
// The template of that name in the templates folder: name.oxel, else name.tvn, else "".
std::string FindImportTemplate(const std::string& name);
std::string FindImportTemplate(const std::string& folder, const std::string& name);

class Doc;
class OxelProgress;
struct FileLoadInfo;

// The one way a file enters a document: its type is taken from the extension,
// the type's reader runs, and the document is brought up to date. Failures
// throw (std::runtime_error; an unknown type throws the unknown-type text as
// a runtime error as well) and the document keeps what it had.
void LoadByFileType(Doc& doc, const FileLoadInfo& info, OxelProgress* progress = nullptr);

// Thrown by a reader when the user cancelled it, or when the user has already been
// told why it cannot go on: the load ends without a message of its own.
struct LoadCancelled : std::runtime_error
{
    LoadCancelled() : std::runtime_error("load cancelled") {}
};

// Reads a MIDI file into the document as a new piece (the MIDI import lives above
// the model and installs itself at start-up); throws std::runtime_error with the
// reason when the file cannot be imported. Without one installed, MIDI files are refused.
using MidiFileImporter = void (*)(Doc& doc, const FileLoadInfo& info, OxelProgress* progress);
void SetMidiFileImporter(MidiFileImporter importer);
MidiFileImporter TheMidiFileImporter();
