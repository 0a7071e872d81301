// FilesServices.cpp: the files library's services installed into the document's hooks.
#include "files/FilesServices.h"

#include "document/DocFormats.h"
#include "document/DocStorage.h"
#include "files/native/NativeDocStorage.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocWriter.h"

#include <algorithm>
#include <sstream>

namespace {

class OxelFiles final : public OxelStorage
{
public:
    int ReadText(Doc& doc, const std::string& text, bool keepLayout) override
    {
        return ReadOxelText(doc, text, keepLayout);
    }
    int ReadFile(Doc& doc, const std::string& path) override { return ReadOxelFile(doc, path); }
    std::string PieceMusicText(Piece& piece) override
    {
        OxelExportOptions options;
        options.noPieceTexts = true;
        options.stripPieceSettings = true;
        std::ostringstream out;
        WritePieceOxel(piece, out, options, false);
        std::string oxel = out.str();
        // A text on the clipboard ends at its first null.
        std::replace(oxel.begin(), oxel.end(), '\0', ' ');
        return oxel;
    }
};

OxelFiles theOxelFiles;

} // namespace

void InstallFilesServices()
{
    SetDocStorage(&TheNativeDocStorage());
    SetOxelStorage(&theOxelFiles);
    InstallNativeSnapshots();
}
