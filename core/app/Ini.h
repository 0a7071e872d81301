// Ini.h: the read and write layer over the program's ini file "Tavrin.ini".
//
// Every call works on the current section (SetIniSection); callers set it
// before a group of keys and reset it after. Reads keep the variable's value
// when the key is missing ("default = the current value"); yes/no values are
// stored as "1" and "0", integers in decimal, texts as they are (a read is cut
// to 255 characters), points as "( x , y )" and rectangles as
// " ( left , top , right , bottom )". Names compare without regard to case.
// The section is program-wide state: all access is on the start-up and GUI thread.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "platform/IniFile.h"

#include <string>
#include <unordered_map>
#include <vector>

void SetIniSection(const std::string& name);
void ResetIniSection();
const std::string& GetIniSection();

// User folder + "Tavrin.ini", computed on the first call after the user folder
// is known and then kept; when the file is missing but the program folder
// holds one, that one is copied first (never over an existing file). Empty
// while the application has no user folder: reads then give their defaults
// and writes do nothing.
std::string GetIniFilePath();
// Forgets the kept path, so that the next call computes it again (a new start).
void ForgetIniFilePath();

void IniReadIntDefault(const char* key, int defaultValue, int& out);
void IniReadInt(const char* key, int& var);
void IniReadIntRef(const char* key, int* var);
void IniReadBool(const char* key, bool& var);
void IniReadStringDefault(const char* key, const std::string& defaultValue, std::string& out);
void IniReadString(const char* key, std::string& var);
// An empty, missing or malformed value leaves the point (rectangle) unchanged.
void IniReadPoint(const char* key, CPoint& point);
void IniReadRect(const char* key, CRect& rect);

// False when the file cannot be written.
bool IniWriteInt(const char* key, int var);
bool IniWriteIntRef(const char* key, const int* var);
bool IniWriteBool(const char* key, bool var);
bool IniWriteString(const char* key, const std::string& var);
bool IniWritePoint(const char* key, const CPoint& point);
bool IniWriteRect(const char* key, const CRect& rect);

// While a batch lives, the Ini write calls collect their keys in it instead
// of writing; Commit writes them all with one read and one write of the file.
// A batch ended without Commit writes nothing. One batch at a time.
class IniWriteBatch
{
public:
    IniWriteBatch();
    ~IniWriteBatch();
    IniWriteBatch(const IniWriteBatch&) = delete;
    IniWriteBatch& operator=(const IniWriteBatch&) = delete;

    // False when the file cannot be written or a key was left out (a value
    // holding a line break: named in the log; the other keys are written).
    [[nodiscard]] bool Commit();

private:
    std::vector<IniEntry> _entries;
    friend bool IniWriteString(const char* key, const std::string& var);
};

// While a batch lives, the Ini read calls look their keys up in one parsed
// copy of the file, taken when the batch began, instead of reading the file
// for every key. A write made meanwhile takes the copy again. One batch at a time.
class IniReadBatch
{
public:
    IniReadBatch();
    ~IniReadBatch();
    IniReadBatch(const IniReadBatch&) = delete;
    IniReadBatch& operator=(const IniReadBatch&) = delete;

    // The key's value in the copy (uncut), or null when the key is missing.
    const std::string* Find(const std::string& section, const std::string& key) const;
    void Reload();

private:
    // By lower-cased section and key; the first of a name in the file wins.
    std::unordered_map<std::string, std::string> _values;
};

// The value forms, shared with code that writes or parses them elsewhere.
std::string FormatIniPoint(const CPoint& point);
std::string FormatIniRect(const CRect& rect);
bool ParseIniPoint(const std::string& text, CPoint& point);
bool ParseIniRect(const std::string& text, CRect& rect);
