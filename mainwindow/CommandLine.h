// CommandLine.h: the program's command line: its tokens, the start options it
// fills once before anything else runs, and the document name it names.
//
// Keys are given as "-KEY" in any letter case ("-E", "-e"); a key that takes a
// value reads the next token. The first file name is the document, a later one
// the file that batch save (T) appends to it.
#pragma once

#include "Lib/widgets/CommandLineTokenizer.h"

#include <functional>
#include <string>
#include <vector>

// The page-snapshot settings of a batch run (keys FMT, DPI, COLOR, PAGE,
// FOLDER, FILENAME, TIF); the batch page snapshots read them.
struct BatchSnapshotSettings
{
    int format = 0;          // 0 GIF, 1 BMP, 2 JPG, 3 PNG, 4 TIF; -1 unknown
    int tiffMode = 4;
    int dpi = 96;
    int scale = 100;
    std::string folder;
    std::string fileName;
    bool allPages = true;
    bool colour = false;
    int page = 0;            // the one page to write when allPages is false
};

// The start options: all flags false and all strings empty until parsed.
struct CommandLineOptions
{
    bool batchMode = false;
    bool quiet = false;
    bool print = false;
    bool snapPages = false;
    bool snapRects = false;
    bool saveNative = false;
    bool formfeed = false;
    bool exportOxel = false;
    bool exportIncipit = false;
    bool exportMidi = false;
    bool errorLog = false;
    std::string errorLogPath;
    bool sourceTrace = false;
    std::string sourceTracePath;
    std::string pageRange;
    bool noPrinterAccess = false;
    bool noRecentFiles = false;
    bool lockFormat = false;
    std::string printerName;
    std::string appendFile;
    BatchSnapshotSettings snapshots;

    // True when any key selects a batch command.
    bool AnyBatchCommand() const
    {
        return snapPages || exportOxel || exportMidi || exportIncipit || saveNative || print || snapRects;
    }
};

// The name of the error log that key L switches on, relative to the current folder.
inline constexpr const char* kBatchLogName = "tavrin-batch.log";

// At most this many items (a text, or an option with its value) are read.
inline constexpr int kMaxCommandLineItems = 101;

// Fills `options` and the document name from the command line. Unknown keys
// are ignored; a key without a word after the option sign is dropped with it.
void ParseCommandLine(const std::string& commandLine, CommandLineOptions& options, std::string& docFile);

// The command line of an argument vector: arguments holding blanks are quoted.
std::string JoinArguments(const std::vector<std::string>& args);

// What PreprocessDocumentFilename asks of the program.
struct DocumentNameSources
{
    std::function<std::string()> mostRecentFile;   // "" when the list is empty
    bool startWithRecentFile = false;              // setting "startWithRecentFile"
    std::string developerDocument1;                // the documents of the names "1" and "2"
    std::string developerDocument2;
    std::string problemFolder;                     // where "error-N.oxel" lies, with its separator
};

// Normalises the document name in place: an empty name may become the most
// recent file; quotes are removed; the short names "r" (the most recent
// file), "1", "2" and "e" with a number (developer documents) are replaced
// unless a file of that name exists; any other name becomes its full path,
// or empty when no such file exists.
void PreprocessDocumentFilename(std::string& name, const DocumentNameSources& sources);

// The "--help" text: the usage line and every key.
std::string CommandLineHelpText();
