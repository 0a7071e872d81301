// Converter.cpp: the converter program's frame: command line, console texts, output files and exit codes.
#include "zok2oxel/Converter.h"

#include "zok2oxel/Song.h"
#include "zok2oxel/ZokOxelWriter.h"
#include "platform/FileOps.h"

#include <cctype>
#include <optional>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxInputSize = 256u * 1024 * 1024;  // far beyond any song

enum class Wait { Always, UnlessBatch };

void WaitForKey(ConverterConsole& console, const ConverterOptions& options, Wait when)
{
    if (!console.interactive || !console.waitForKey)
        return;
    if (when == Wait::UnlessBatch && options.batch)
        return;
    console.waitForKey();
}

// The long form of the input path: on Linux names have one case and one
// length, so the path is only made absolute and tidied.
std::string NormalizeInputPath(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec)
        return path;
    return absolute.lexically_normal().string();
}

// Reads the song file. Returns the song's read result, or 1 when the file
// cannot be opened.
int ReadSongFile(const std::string& path, QMB::Song& song, ConverterConsole& console,
                 const ConverterOptions& options)
{
    std::error_code ec;
    std::string error;
    std::optional<std::string> data;
    if (!fs::is_regular_file(path, ec))
        error = "keine gew\xC3\xB6hnliche Datei";
    else if (const auto size = fs::file_size(path, ec); ec || size > kMaxInputSize)
        error = ec ? ec.message() : "Datei zu gro\xC3\x9f";
    else
        data = ReadWholeFile(path, &error);
    if (!data) {
        console.out << "Fehler beim \xC3\x96" "ffnen von " << path << "\n(" << error << ")\n";
        WaitForKey(console, options, Wait::Always);
        return 1;
    }
    console.out << "Lese Datei " << path << "...";
    console.out.flush();
    int result = QMB::kReadFailed;
    try {
        result = song.Read(*data, console.out, console.err);
    } catch (const std::exception& e) {
        // Song::Read reports damage itself; anything reaching here is still a
        // read error, never a "not supported" format.
        console.err << "Fehler beim Lesen des Songs...Ende mit Taste\n(" << e.what() << ")\n";
        WaitForKey(console, options, Wait::Always);
        return QMB::kReadFailed;
    }
    if (result == QMB::kReadOk) {
        console.out << " ... ok.\n\n";
    } else if (result == QMB::kQmb5) {
        console.out << "QMB5-Dateien k\xC3\xB6nnen nicht gelesen werden.\n\n";
    } else {
        console.err << "Fehler " << result << " beim Lesen des Songs...Ende mit Taste\n";
    }
    return result;
}

bool WriteStub(const std::string& outputPath, ConverterConsole& console)
{
    const std::string stub = std::string("% ") + QMB::kConverterVersion + "\r\n"
                             + "VSkip 20mm Text Dieses ZOK-Format wird nicht unterst\xFCtzt. \\End\r\n";
    std::string error;
    if (WriteFileAtomically(outputPath, stub, &error))
        return true;
    console.out << "Fehler beim Schreiben von " << outputPath << "\n(" << error << ")\n";
    return false;
}

// Writes the voice files, then the main file, each through a temporary file
// renamed into place. When one fails, the voice files written before it are
// removed again, so an error leaves no part of the conversion behind.
bool WriteOutputFiles(const std::string& outputPath, const QMB::OxelOutput& output, std::string& error)
{
    std::vector<std::string> written;
    auto undo = [&] {
        std::error_code ec;
        for (const std::string& file : written)
            fs::remove(file, ec);
    };
    for (const auto& [file, text] : output.voiceFiles) {
        if (!WriteFileAtomically(file, text, &error)) {
            undo();
            return false;
        }
        written.push_back(file);
    }
    if (!WriteFileAtomically(outputPath, output.main, &error)) {
        undo();
        return false;
    }
    return true;
}

} // namespace

void ParseOptions(ConverterOptions& options, const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        std::string rest = argument;
        if (!rest.empty() && rest[0] == '-')
            rest.erase(0, 1);
        if (rest.empty())
            continue;
        switch (std::toupper(static_cast<unsigned char>(rest[0]))) {
        case 'L': options.lyricsBlocks = true; break;
        case 'S': options.splitVoices = true; break;
        case 'B': options.batch = true; break;
        case 'P': options.noPageLayout = true; break;
        case 'F': options.freeFormatting = true; break;
        case 'N': options.noStamp = true; break;
        case 'W': options.noWarnings = true; break;
        case 'G': options.grids = false; break;
        case 'O': options.outputPath = rest.substr(1); break;
        default: break;
        }
    }
}

std::string DefaultOutputPath(const std::string& inputPath)
{
    return fs::path(inputPath).replace_extension(".oxel").string();
}

int RunConverter(const std::vector<std::string>& arguments, ConverterConsole& console)
{
    ConverterOptions options;
    console.out << "*** ZOK2OXEL-Modul Version " << QMB::kConverterVersion << " ***\n";
    if (arguments.empty()) {
        console.out << "...exit\n";
        WaitForKey(console, options, Wait::Always);
        return kExitConverted;
    }
    std::string input = arguments[0];
    std::error_code ec;
    if (input.empty() || !fs::exists(input, ec)) {
        console.out << "Datei " << input << " nicht gefunden! Ende mit Taste...\n";
        WaitForKey(console, options, Wait::Always);
        return kExitInputNotFound;
    }
    input = NormalizeInputPath(input);
    ParseOptions(options, std::vector<std::string>(arguments.begin() + 1, arguments.end()));

    QMB::Song song;
    const int result = ReadSongFile(input, song, console, options);
    const std::string outputPath = options.outputPath.empty() ? DefaultOutputPath(input) : options.outputPath;
    if (result == QMB::kQmb5) {
        WriteStub(outputPath, console);
        return kExitNotSupported;
    }
    if (result != QMB::kReadOk) {
        console.out << "Fehler beim Einlesen der ZOK-Datei\n";
        WaitForKey(console, options, Wait::UnlessBatch);
        return kExitReadError;
    }

    console.out << "Erzeuge Datei " << outputPath << "\n";
    QMB::OxelOutput output;
    std::string error;
    try {
        QMB::OxelTarget target;
        target.inputPath = input;
        const fs::path folder = fs::absolute(fs::path(outputPath), ec).parent_path();
        target.voiceFolder = folder.string() + "/";
        QMB::WriteOxelFile(song, target, output, options, console.out);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty() && WriteOutputFiles(outputPath, output, error))
        return kExitConverted;
    console.out << "Fehler beim Erzeugen des Oxel-Formats\n(" << error << ")\n";
    WaitForKey(console, options, Wait::UnlessBatch);
    return kExitNotSupported;
}
