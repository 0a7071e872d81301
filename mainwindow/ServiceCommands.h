// ServiceCommands.h: the program's commands for help pages and web pages,
// the support programs, the data files opened in the text editor, the
// program language, the tool page's note value on the selection, two
// program switches and the developers' dumps.
//
// Help, manuals and web pages open with the desktop's own programs
// (xdg-open); a failure is told in the program's words with the number the
// opener gives: 2 when the file is missing, 31 when no program opens it.
#pragma once

#include "platform/ScopedHook.h"

#include <functional>
#include <string>

class MainController;

// Opens a file or an address with the desktop's program; returns a number
// above 32 on success, else the reason (2 missing file, 31 no program).
using ShellOpener = std::function<int(const std::string& target)>;
void SetShellOpener(ShellOpener opener);   // an empty one restores the desktop's
using ScopedShellOpener = ScopedHook<&SetShellOpener>;

// An address or a path: a missing file (2) goes to the problem list, any
// other failure is shown at once. True when it opened.
bool OpenURL(const std::string& address);
// A document: the failure texts name the file; 31 adds that no program for
// PDF documents is installed.
bool OpenDocumentFile(const std::string& path);

// The help file and its pages. The help is a set of HTML pages: the help
// file is the start page and "::/page.html" names a page in the folder of
// the same name beside it ("tavrin_en.html" -> "tavrin_en/page.html").
// Command 0 shows the start page, 1 the contents (the start page), 13 the
// index (the start page's "index" anchor).
std::string HelpTarget(const std::string& helpFile, int command, const std::string& suffix);
void OpenHelp(int command, const std::string& suffix);
void OpenHelpPage(const std::string& helpFile, const std::string& page);

// The tutorials shown for the current language: "DE-" only in German,
// "NL-" only in Dutch, "DK-" only in Danish, "EN-" in every language but
// German and Dutch (the prefix is removed from the title); a title without
// a prefix is shown in every language but Dutch.
bool FilterByLanguagePrefix(std::string& title);

// The program language by its code: menus and palette tabs are rebuilt, the
// code is kept in "GUILanguage". Nothing happens for the current language.
void SetProgramLanguage(MainController* main, const std::string& code);
// Switches between two languages: to `b` from `a`, else to `a`.
void SwapLanguages(MainController* main, const std::string& a, const std::string& b);

// Set by "EditIniFile": the program then leaves the ini file as the user's
// editor saved it and writes no settings at its end.
bool KeepIniFileAtExit();
void SetKeepIniFileAtExit(bool keep);

// The file "EditExportedFormatting" writes: "-FORMAT" before the extension,
// which becomes "lua" ("/a/song.tvn" -> "/a/song-FORMAT.lua").
std::string FormattingFilePath(const std::string& documentPath);
