// CommandLine.cpp: tokens, keys and the document name of the command line.
#include "mainwindow/CommandLine.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/text/StringUtils.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "interchange/export/GraphicExportSettings.h"

#include <cctype>
#include <cstring>

namespace {

enum class Value { None, Text };

struct CommandLineKey
{
    const char* name;
    Value value;
    void (*apply)(CommandLineOptions& o, const std::string& value);
};

// The keys in the order "--help" lists them.
const CommandLineKey kKeys[] = {
    {"B", Value::None, [](CommandLineOptions& o, const std::string&) { o.batchMode = true; }},
    {"S", Value::None, [](CommandLineOptions& o, const std::string&) { o.quiet = true; }},
    {"X", Value::None, [](CommandLineOptions& o, const std::string&) { o.snapPages = true; }},
    {"E", Value::None, [](CommandLineOptions& o, const std::string&) { o.exportOxel = true; }},
    {"EM", Value::None, [](CommandLineOptions& o, const std::string&) { o.exportMidi = true; }},
    {"EI", Value::None, [](CommandLineOptions& o, const std::string&) { o.exportIncipit = true; }},
    {"T", Value::None, [](CommandLineOptions& o, const std::string&) { o.saveNative = true; }},
    {"TX", Value::None, [](CommandLineOptions& o, const std::string&) { o.saveNative = true; }},
    {"P", Value::None, [](CommandLineOptions& o, const std::string&) { o.print = true; }},
    {"Y", Value::None, [](CommandLineOptions& o, const std::string&) { o.snapRects = true; }},
    {"FF", Value::None, [](CommandLineOptions& o, const std::string&) { o.formfeed = true; }},
    {"L", Value::None,
     [](CommandLineOptions& o, const std::string&) {
         o.errorLog = true;
         o.errorLogPath = kBatchLogName;
     }},
    {"LOG", Value::None,
     [](CommandLineOptions& o, const std::string&) {
         o.sourceTrace = true;
         o.sourceTracePath = DefaultTraceFile().string();
     }},
    {"PAGES", Value::Text, [](CommandLineOptions& o, const std::string& v) { o.pageRange = v; }},
    {"NOPRINT", Value::None, [](CommandLineOptions& o, const std::string&) { o.noPrinterAccess = true; }},
    {"NOMRU", Value::None, [](CommandLineOptions& o, const std::string&) { o.noRecentFiles = true; }},
    {"PRN", Value::Text, [](CommandLineOptions& o, const std::string& v) { o.printerName = v; }},
    {"LOCKFORMAT", Value::None, [](CommandLineOptions& o, const std::string&) { o.lockFormat = true; }},
    {"FMT", Value::Text, [](CommandLineOptions& o, const std::string& v) { o.snapshots.format = GetGraphicFormatIndex(v); }},
    {"DPI", Value::Text, [](CommandLineOptions& o, const std::string& v) { o.snapshots.dpi = Val(v); }},
    {"COLOR", Value::Text, [](CommandLineOptions& o, const std::string& v) { o.snapshots.colour = Val(v) > 0; }},
    {"PAGE", Value::Text,
     [](CommandLineOptions& o, const std::string& v) {
         const int page = Val(v);
         if (page > 0) {
             o.snapshots.allPages = false;
             o.snapshots.page = page;
         }
     }},
    {"FOLDER", Value::Text, [](CommandLineOptions& o, const std::string& v) { o.snapshots.folder = v; }},
    {"FILENAME", Value::Text, [](CommandLineOptions& o, const std::string& v) { o.snapshots.fileName = v; }},
    {"TIF", Value::Text,
     [](CommandLineOptions& o, const std::string& v) {
         const int mode = Val(v);
         if (mode >= 1 && mode <= 7)
             o.snapshots.tiffMode = mode;
     }},
};

const CommandLineKey* FindKey(const std::string& upper)
{
    for (const CommandLineKey& key : kKeys)
        if (upper == key.name)
            return &key;
    return nullptr;
}

} // namespace

void ParseCommandLine(const std::string& commandLine, CommandLineOptions& options, std::string& docFile)
{
    CommandLineTokenizer tokens(commandLine);
    bool haveDocument = false;
    for (int items = 0; items < kMaxCommandLineItems && tokens.GetKind() != CommandLineTokenizer::kEnd; ++items) {
        if (tokens.GetKind() == CommandLineTokenizer::kText) {
            if (!haveDocument) {
                docFile = tokens.GetToken();
                haveDocument = true;
            } else {
                options.appendFile = tokens.GetToken();
            }
            tokens.Next();
            continue;
        }
        // An option sign: its key is the next token, and only a word is a key.
        tokens.Next();
        if (tokens.GetKind() != CommandLineTokenizer::kText) {
            if (tokens.GetKind() != CommandLineTokenizer::kEnd)
                tokens.Next();
            continue;
        }
        const CommandLineKey* key = FindKey(Upper(tokens.GetToken()));
        tokens.Next();
        if (!key)
            continue;
        std::string value;
        if (key->value == Value::Text && tokens.GetKind() == CommandLineTokenizer::kText) {
            value = tokens.GetToken();
            tokens.Next();
        }
        key->apply(options, value);
    }
    if (options.snapPages || options.snapRects || options.saveNative || options.exportOxel || options.exportMidi
        || options.exportIncipit) {
        options.batchMode = true;
        options.quiet = true;
        options.errorLog = true;
    }
}

std::string JoinArguments(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty())
            line += ' ';
        if (arg.empty() || arg.find_first_of(" \t\r\n") != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}

namespace {

// "e" followed by a number above 0: that number, else 0.
int ProblemFileNumber(const std::string& name)
{
    if (name.size() < 2 || name[0] != 'e')
        return 0;
    for (size_t i = 1; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return 0;
    return Val(name.substr(1));
}

} // namespace

void PreprocessDocumentFilename(std::string& name, const DocumentNameSources& sources)
{
    if (name.empty()) {
        if (sources.startWithRecentFile && sources.mostRecentFile)
            name = sources.mostRecentFile();
        return;
    }
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    else if (!name.empty() && (name.front() == '"' || name.back() == '"'))
        name.erase(name.front() == '"' ? 0 : name.size() - 1, 1);
    // A file of the given name always wins over the short names, so that a
    // document called "r" or "e1" opens as itself.
    if (!FileExist(name)) {
        if (name == "r") {
            const std::string recent = sources.mostRecentFile ? sources.mostRecentFile() : std::string();
            if (!recent.empty())
                name = recent;
            return;
        }
        if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) {
            if (name == "1")
                name = sources.developerDocument1;
            else if (name == "2")
                name = sources.developerDocument2;
            else
                name.clear();   // "3" and the like name no file
            return;
        }
        if (const int number = ProblemFileNumber(name); number > 0) {
            name = sources.problemFolder + "error-" + std::to_string(number) + ".oxel";
            return;
        }
    }
    if (!IsAbsolutePath(name)) {
        std::string folder = GetCurrentFolder();
        AddTrailingSeparator(folder);
        name = folder + name;
    }
    name = GetLongPathForm(name);
}

std::string CommandLineHelpText()
{
    return "Usage: tavrin [OPTION]... [FILE [APPENDFILE]]\n"
           "Open FILE (.tvn, .tvk, .oxel, .xml, .musicxml, .mxl) in Tavrin, or convert it without a window.\n"
           "Keys may be written in any letter case; each starts with one '-'.\n"
           "\n"
           "Batch commands (the first one given runs, in this order; each implies -B -S):\n"
           "  -X            write every page as an image (see -FMT, -DPI, -PAGE, -FOLDER, -FILENAME)\n"
           "  -E            write the document as Oxel text beside it (FILE.oxix)\n"
           "  -EM           write the document as a MIDI file beside it (FILE.mid)\n"
           "  -EI           write the document's incipit as Oxel text (FILE-incipit.oxix)\n"
           "  -T, -TX       save FILE in the native format; APPENDFILE is appended first\n"
           "  -P            print the document with the current print settings\n"
           "  -Y            write the snapshot rectangles listed for the document\n"
           "\n"
           "Options:\n"
           "  -B            batch mode: errors end the run instead of being shown\n"
           "  -S            quiet mode: messages go to the log instead of boxes\n"
           "  -L            append errors to \"tavrin-batch.log\" in the current folder\n"
           "  -FF           with -T: a page break before the appended file\n"
           "  -LOCKFORMAT   with -T or -E: fix every piece's line breaks first\n"
           "  -NOMRU        do not enter the document in the recent-files list\n"
           "  -LOG          trace the start-up steps into tavrin.log\n"
           "  -PAGES RANGE  pages to print, e.g. 1-3,5\n"
           "  -PRN NAME     the printer to print on\n"
           "  -NOPRINT      do not read the printer driver's settings\n"
           "  -FMT NAME     page image format: GIF, BMP, JPG (JPEG), PNG or TIF\n"
           "  -DPI N        page image resolution in dots per inch (default 96)\n"
           "  -COLOR N      page images in colour when N is above 0\n"
           "  -PAGE N       only page N\n"
           "  -FOLDER DIR   page images into DIR beside the document\n"
           "  -FILENAME F   page image file name\n"
           "  -TIF N        TIFF mode 1 to 7\n"
           "\n"
           "  --pages DIR   write the document's pages as PDF and PNG files into DIR, then end\n"
           "  --headless    run the start-up without a window and end\n"
           "  --help        show this text and end\n"
           "  --version     show the version and end\n"
           "\n"
           "Exit status: 0 done; 1 the start failed, ten instances run already, or a batch\n"
           "command failed; 255 a fatal error or a message that ended a quiet run.\n";
}
