// FontFiles.h: the installed font files of a family, as the system's font
// configuration lists them from its own cache, so that finding a face opens no
// font file; and reading that configuration while the program starts.
#pragma once

#include <string>
#include <vector>

struct InstalledFontFile
{
    std::string file;
    int weight = 80;     // 80 regular, 200 bold (the font configuration's scale)
    int width = 100;     // 100 normal, below condensed, above expanded
    bool italic = false; // italic or oblique
};

// The scalable files of the family whose name is `family` (any of the names the
// family goes by; letter case ignored, blanks not), each file's first face
// only. Empty when no such family is installed or the font configuration
// cannot be read.
std::vector<InstalledFontFile> InstalledFontFilesOf(const std::string& family);

// Reads the system's font configuration (fontconfig's files under /etc/fonts,
// some milliseconds in every run) on a thread of its own while the program
// goes on starting; the object waits for the thread when it ends. At most one
// such thread runs at a time; a second object meanwhile starts none. The
// thread reads the environment: make the object once the program's own
// additions to it are made.
class FontConfigurationLoad
{
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;
};

// Waits until a load begun by a FontConfigurationLoad has ended; returns at
// once when none runs. Every first use of fontconfig calls it, so that the
// configuration is read once, not by two threads at a time.
void AwaitFontConfiguration();
