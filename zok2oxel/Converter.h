// Converter.h: the converter program's frame: command line, console texts, output files and exit codes.
#pragma once

#include "zok2oxel/ConverterOptions.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// Exit codes of the program.
enum ConverterExit {
    kExitConverted = 0,
    kExitInputNotFound = 1,
    kExitReadError = 2,
    kExitNotSupported = 3,  // also: the Oxel file could not be written
};

// Where the console texts go and how the program waits for a key. A program
// that runs without a terminal on its standard input (the editor starts it
// hidden) never waits: `interactive` is false and `waitForKey` is not called.
struct ConverterConsole
{
    std::ostream& out;
    std::ostream& err;
    bool interactive = false;
    std::function<void()> waitForKey;
};

// Fills the options from the arguments after the input path: each argument is
// one switch, a leading '-' is dropped, the first letter counts (either case),
// and O takes the rest of the argument, as typed, as the output path.
void ParseOptions(ConverterOptions& options, const std::vector<std::string>& arguments);

// The output path when no O switch names one: the input path with ".oxel" in
// place of its extension.
std::string DefaultOutputPath(const std::string& inputPath);

// Runs the whole conversion for the arguments (without the program's name) and
// returns the exit code. The Oxel file is written whole or not at all.
int RunConverter(const std::vector<std::string>& arguments, ConverterConsole& console);
