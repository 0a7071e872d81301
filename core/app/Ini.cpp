// Ini.cpp: the ini layer: current section, file path, and the value forms.
#include "core/app/Ini.h"

#include "core/app/App.h"
#include "core/text/CodePage.h"
#include "core/files/FileUtils.h"
#include "core/text/StringUtils.h"
#include "core/diag/Trace.h"

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

namespace {

std::string g_section;
std::string g_iniPath;
IniWriteBatch* g_batch = nullptr;
IniReadBatch* g_readBatch = nullptr;

// The file for one call; every call reads or rewrites it whole, so no state
// is kept between calls.
IniFile CurrentFile()
{
    return IniFile(std::filesystem::path(GetIniFilePath()));
}

bool HasFile()
{
    return !GetIniFilePath().empty();
}

// The key's value when present; from the read batch's copy while one lives.
std::optional<std::string> FindValue(const char* key)
{
    if (!HasFile())
        return std::nullopt;
    if (g_readBatch) {
        const std::string* value = g_readBatch->Find(g_section, key);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    }
    return CurrentFile().Find(g_section, key);
}

// Names compare trimmed and without regard to ASCII letter case.
std::string NameKey(const std::string& section, const std::string& key)
{
    std::string trimmedSection = section;
    std::string trimmedKey = key;
    Trim(trimmedSection);
    Trim(trimmedKey);
    return Lower(trimmedSection) + '\n' + Lower(trimmedKey);
}

// Reads the value as a formatted input stream reads "c long c long ..." : one
// character is skipped before each number. Values beyond the 32-bit range
// are malformed.
template <size_t N>
bool ParseNumbers(const std::string& text, int32_t (&values)[N])
{
    if (text.empty())
        return false;
    std::istringstream in(text);
    for (int32_t& value : values) {
        char skipped = 0;
        long number = 0;
        if (!(in >> skipped >> number) || number < INT32_MIN || number > INT32_MAX)
            return false;
        value = static_cast<int32_t>(number);
    }
    return true;
}

} // namespace

void SetIniSection(const std::string& name)
{
    g_section = name;
}

void ResetIniSection()
{
    g_section.clear();
}

const std::string& GetIniSection()
{
    return g_section;
}

std::string GetIniFilePath()
{
    if (!g_iniPath.empty())
        return g_iniPath;
    const App& app = *ovGetApp();
    if (app._userFolder.empty())
        return {};
    g_iniPath = app._userFolder + "Tavrin.ini";
    std::error_code ec;
    const std::string shipped = app._programFolder + "Tavrin.ini";
    if (!std::filesystem::exists(std::filesystem::path(g_iniPath), ec) &&
        !app._programFolder.empty() && shipped != g_iniPath &&
        std::filesystem::exists(std::filesystem::path(shipped), ec))
        CopyFileChecked(shipped, g_iniPath);
    return g_iniPath;
}

void ForgetIniFilePath()
{
    g_iniPath.clear();
}

void IniReadIntDefault(const char* key, int defaultValue, int& out)
{
    const std::optional<std::string> value = FindValue(key);
    out = value ? IniFile::ParseInt(*value, defaultValue) : defaultValue;
}

void IniReadInt(const char* key, int& var)
{
    IniReadIntDefault(key, var, var);
}

void IniReadIntRef(const char* key, int* var)
{
    IniReadInt(key, *var);
}

void IniReadBool(const char* key, bool& var)
{
    int value = var ? 1 : 0;
    IniReadInt(key, value);
    var = value != 0;
}

void IniReadStringDefault(const char* key, const std::string& defaultValue, std::string& out)
{
    std::string value = FindValue(key).value_or(defaultValue);
    if (value.size() > IniFile::kMaxValueLength)
        value.resize(IniFile::kMaxValueLength);
    out = std::move(value);
}

void IniReadString(const char* key, std::string& var)
{
    const std::string current = var;
    IniReadStringDefault(key, current, var);
}

void IniReadPoint(const char* key, CPoint& point)
{
    std::string text;
    IniReadStringDefault(key, "", text);
    ParseIniPoint(text, point);
}

void IniReadRect(const char* key, CRect& rect)
{
    std::string text;
    IniReadStringDefault(key, "", text);
    ParseIniRect(text, rect);
}

bool IniWriteInt(const char* key, int var)
{
    return IniWriteString(key, std::to_string(var));
}

bool IniWriteIntRef(const char* key, const int* var)
{
    return IniWriteInt(key, *var);
}

bool IniWriteBool(const char* key, bool var)
{
    return IniWriteString(key, var ? "1" : "0");
}

bool IniWriteString(const char* key, const std::string& var)
{
    if (!HasFile())
        return false;
    if (g_batch) {
        g_batch->_entries.push_back({g_section, key, var});
        return true;
    }
    const bool written = CurrentFile().WriteString(g_section, key, var);
    if (g_readBatch)
        g_readBatch->Reload();
    return written;
}

IniWriteBatch::IniWriteBatch()
{
    assert(!g_batch && "one ini write batch at a time");
    g_batch = this;
}

IniWriteBatch::~IniWriteBatch()
{
    if (g_batch == this)
        g_batch = nullptr;
}

bool IniWriteBatch::Commit()
{
    if (g_batch == this)
        g_batch = nullptr;
    if (_entries.empty())
        return true;
    std::vector<IniEntry> refused;
    const bool written = HasFile() && CurrentFile().WriteStrings(_entries, &refused);
    // The file cannot hold a line break in a value; the other keys are saved
    // and each one left out is named in the log.
    for (const IniEntry& entry : refused)
        WriteLog("Setting [%s] %s not saved: its value holds a line break\n",
                 entry.section.c_str(), entry.key.c_str());
    _entries.clear();
    if (g_readBatch)
        g_readBatch->Reload();
    return written;
}

IniReadBatch::IniReadBatch()
{
    assert(!g_readBatch && "one ini read batch at a time");
    Reload();
    g_readBatch = this;
}

IniReadBatch::~IniReadBatch()
{
    if (g_readBatch == this)
        g_readBatch = nullptr;
}

const std::string* IniReadBatch::Find(const std::string& section, const std::string& key) const
{
    const auto found = _values.find(NameKey(section, key));
    return found == _values.end() ? nullptr : &found->second;
}

void IniReadBatch::Reload()
{
    _values.clear();
    if (!HasFile())
        return;
    for (IniEntry& entry : CurrentFile().ReadAll())
        _values.try_emplace(NameKey(entry.section, entry.key), std::move(entry.value));
}

bool IniWritePoint(const char* key, const CPoint& point)
{
    return IniWriteString(key, FormatIniPoint(point));
}

bool IniWriteRect(const char* key, const CRect& rect)
{
    return IniWriteString(key, FormatIniRect(rect));
}

std::string FormatIniPoint(const CPoint& point)
{
    return "( " + std::to_string(point.x) + " , " + std::to_string(point.y) + " )";
}

std::string FormatIniRect(const CRect& rect)
{
    return " ( " + std::to_string(rect.left) + " , " + std::to_string(rect.top) + " , " +
           std::to_string(rect.right) + " , " + std::to_string(rect.bottom) + " )";
}

// A malformed value leaves the point (rectangle) as it was.
bool ParseIniPoint(const std::string& text, CPoint& point)
{
    int32_t values[2] = {};
    if (!ParseNumbers(text, values))
        return false;
    point = CPoint(values[0], values[1]);
    return true;
}

bool ParseIniRect(const std::string& text, CRect& rect)
{
    int32_t values[4] = {};
    if (!ParseNumbers(text, values))
        return false;
    rect = CRect(values[0], values[1], values[2], values[3]);
    return true;
}
