// QuickTexts.cpp: quick texts and their Lua file.
#include "text/QuickTexts.h"

#include "core/app/App.h"
#include "core/diag/ProblemList.h"
#include "core/files/SafeFileWriter.h"
#include "core/lua/CLua.h"
#include "core/text/CodePage.h"
#include "core/text/NativePath.h"
#include "core/text/StringUtils.h"
#include "text/TextStyleManager.h"

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

int& TheQuickTextIndex()
{
    static int index = 0;
    return index;
}

char QuickTextFold(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c);
    if ((c >= 0xC0 && c <= 0xC5) || (c >= 0xE0 && c <= 0xE5)) return 'A';
    if (c == 0xC7 || c == 0xE7) return 'C';
    if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB)) return 'E';
    if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) return 'I';
    if (c == 0xD1 || c == 0xF1) return 'N';
    if ((c >= 0xD2 && c <= 0xD6) || c == 0xD8 || (c >= 0xF2 && c <= 0xF6) || c == 0xF8) return 'O';
    if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) return 'U';
    if (c == 0xDD || c == 0xFD || c == 0xFF || c == 0x9F) return 'Y';
    if (c == 0x8A || c == 0x9A) return 'S';
    if (c == 0x8E || c == 0x9E) return 'Z';
    if (c == 0x83) return 'F';
    if (c == 0xC6 || c == 0xE6 || c == 0xD0 || c == 0xF0 || c == 0xDE || c == 0xFE || c == 0xDF || c == 0x88)
        return 'S';
    return static_cast<char>(c);
}

QuickTextEntry::QuickTextEntry(const std::string& text, int styleIndex, const std::string& styleName, bool listed)
    : _text(text), _sortKey(text), _styleIndex(styleIndex), _styleName(styleName), _listed(listed)
{
    static const std::string kSkipped = "\\{}().,;:[]";
    const size_t first = _sortKey.find_first_not_of(kSkipped);
    if (first != std::string::npos && first != 0)
        _sortKey.insert(_sortKey.begin(), _sortKey[first]);
    if (!_sortKey.empty())
        _sortKey[0] = QuickTextFold(static_cast<unsigned char>(_sortKey[0]));
}

namespace {

std::string& PathOverride()
{
    static std::string path;
    return path;
}

} // namespace

std::string QuickTextPath()
{
    return PathOverride().empty() ? ovGetApp()->GetUserFilePath("quicktext.lua") : PathOverride();
}

void SetQuickTextPath(const std::string& path)
{
    PathOverride() = path;
}

ScopedQuickTextPath::ScopedQuickTextPath(const std::string& path) : _previous(PathOverride())
{
    PathOverride() = path;
}

ScopedQuickTextPath::~ScopedQuickTextPath()
{
    PathOverride() = _previous;
}

QuickTexts::QuickTexts(TextStyleManager* manager) : QuickTexts(manager, QuickTextPath())
{
}

QuickTexts::QuickTexts(TextStyleManager* manager, std::string path) : _path(std::move(path)), _pManager(manager)
{
    Load();
    Sort();
}

void QuickTexts::Load()
{
    std::error_code ec;
    if (!std::filesystem::exists(ToNativePath(_path), ec))
        return;
    // The file is data: it runs without the libraries that reach the system.
    const LuaStatePtr state = CLua::CreateStateFromFile(_path, CLua::kLevelConfig);
    if (!state)
        return;
    lua_State* L = state.get();
    lua_getglobal(L, "text");
    if (lua_istable(L, -1)) {
        const int n = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= n; ++i) {
            lua_rawgeti(L, -1, i);
            if (lua_istable(L, -1)) {
                const int m = static_cast<int>(lua_objlen(L, -1));
                lua_rawgeti(L, -1, 1);
                const std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
                lua_pop(L, 1);
                if (m == 1) {
                    AddByIndex(text, kQuickExpressionStyle, true);
                } else if (m >= 2) {
                    lua_rawgeti(L, -1, 2);
                    const std::string style = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
                    lua_pop(L, 1);
                    bool listed = true;
                    if (m >= 3) {
                        lua_rawgeti(L, -1, 3);
                        listed = lua_isnumber(L, -1) ? lua_tonumber(L, -1) != 0 : lua_toboolean(L, -1) != 0;
                        lua_pop(L, 1);
                    }
                    Add(text, style, listed);
                }
            }
            lua_pop(L, 1);
        }
    }
}

void QuickTexts::Add(const std::string& text, const std::string& styleName, bool listed)
{
    int index = -1;
    if (_pManager) {
        if (_pManager->NameIndexEmpty()) {
            _pManager->RebuildNameIndex();
            ReportProblem("Interner Fehler 12");
        }
        index = _pManager->FindStyleRef(styleName).slot;
    }
    _entries.emplace_back(text, index, styleName, listed);
}

void QuickTexts::AddByIndex(const std::string& text, int styleIndex, bool listed)
{
    _entries.emplace_back(text, styleIndex, "", listed);
}

void QuickTexts::Remove(int index)
{
    if (index >= 0 && index < static_cast<int>(_entries.size()))
        _entries.erase(_entries.begin() + index);
}

void QuickTexts::Sort()
{
    std::stable_sort(_entries.begin(), _entries.end(), [](const QuickTextEntry& a, const QuickTextEntry& b) {
        return NCCompare(a._sortKey, b._sortKey) < 0;
    });
}

int QuickTexts::IndexOf(const std::string& text) const
{
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i]._text == text)
            return static_cast<int>(i);
    return -1;
}

QuickTextEntry QuickTexts::Validated(const QuickTextEntry& e) const
{
    QuickTextEntry v = e;
    if (v._styleIndex < 0 || !_pManager || v._styleIndex >= _pManager->SlotCount())
        v._styleIndex = kQuickPlainStyle;
    return v;
}

namespace {

bool Matches(const QuickTextEntry& e, char letter)
{
    return e._listed && !e._sortKey.empty() && e._sortKey[0] == QuickTextFold(static_cast<unsigned char>(letter));
}

} // namespace

QuickTextEntry QuickTexts::GetCurrentForLetter(char letter) const
{
    const int i = TheQuickTextIndex();
    if (i >= 0 && i < static_cast<int>(_entries.size()) && Matches(_entries[i], letter))
        return Validated(_entries[i]);
    return Validated(QuickTextEntry());
}

QuickTextEntry QuickTexts::Step(char letter, int direction)
{
    const int n = static_cast<int>(_entries.size());
    if (n == 0)
        return Validated(QuickTextEntry());
    const int start = std::clamp(TheQuickTextIndex(), 0, n - 1);
    for (int k = 1; k <= n; ++k) {
        const int i = ((start + direction * k) % n + n) % n;
        if (Matches(_entries[i], letter)) {
            TheQuickTextIndex() = i;
            return Validated(_entries[i]);
        }
    }
    return Validated(QuickTextEntry());
}

QuickTextEntry QuickTexts::GetNextForLetter(char letter)
{
    return Step(letter, 1);
}

QuickTextEntry QuickTexts::GetPreviousForLetter(char letter)
{
    return Step(letter, -1);
}

std::string QuickTexts::FileText() const
{
    const std::string dashes(64, '-');
    std::string s = dashes + "\n";
    s += "-- quicktext.lua\n";
    s += "-- \n";
    s += dashes + "\n";
    s += "-- Abk\xFCrzung der benutzten Textstile:\n";
    s += "P = 'Ausdruck'\t\t\t-- Performance\n";
    s += "R = 'Wiederholung'\t\t-- Repeat\n";
    s += "T = 'Technik'\n";
    s += "text = {\n";
    for (const QuickTextEntry& e : _entries) {
        std::string quoted;
        for (char c : e._text) {
            if (c == '\\' || c == '"')
                quoted += '\\';
            quoted += c;
        }
        std::string style;
        if (e._styleIndex == kQuickExpressionStyle)
            style = "P";
        else if (e._styleIndex == kQuickRepeatStyle)
            style = "R";
        else if (e._styleIndex == kQuickTechniqueStyle)
            style = "T";
        else if (e._styleIndex == -1)
            style = "\"" + e._styleName + "\"";
        else if (_pManager && e._styleIndex < _pManager->SlotCount())
            style = "\"" + _pManager->GetSlot(e._styleIndex)->_key + "\"";
        else
            style = "\"DEFAULT\"";
        s += "  {\"" + quoted + "\", " + style + ", " + (e._listed ? "1" : "0") + "},\n";
    }
    s += "}\n";
    return s;
}

bool QuickTexts::Save() const
{
    SafeFileWriter writer(_path, 0);
    if (!writer.Prepare())
        return false;
    {
        std::ofstream out(ToNativePath(writer.GetTempPath()), std::ios::binary | std::ios::trunc);
        out << FileText();
        if (!out.flush())
            return false;
    }
    return writer.Commit();
}
