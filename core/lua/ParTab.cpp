// ParTab.cpp: settings variables and the parameter table.
#include "core/lua/ParTab.h"

#include "core/lua/CLua.h"
#include "core/lua/Eexec.h"
#include "core/lua/ParamReader.h"
#include "core/text/StringUtils.h"
#include "core/diag/Trace.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace {

const char kTableExpected[] = "Lua: table expected\n";
const char kNumberExpected[] = "Lua: number expected\n";
const char kStringExpected[] = "Lua: string expected\n";
const char kLuaError1[] = "luaerr1\n";
const char kMasked[] = "****";

// Restores the Lua stack to its height at construction, whatever is thrown.
class StackGuard
{
public:
    explicit StackGuard(lua_State* L) : _L(L), _top(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(_L, _top); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* _L;
    int _top;
};

// Requires a table on top of the stack, then pushes its field `name`.
void PushOwnField(lua_State* L, const std::string& name)
{
    if (!lua_istable(L, -1))
        throw std::runtime_error(kTableExpected);
    CLua::PushField(L, -1, name.c_str());
}

// A Lua number as a 64-bit integer, truncated toward zero; NaN gives 0 and
// values beyond the range the nearest end (the cast of an out-of-range double
// is undefined).
int64_t NumberToInt64(lua_Number n)
{
    if (std::isnan(n))
        return 0;
    constexpr double kLimit = 9223372036854775807.0;
    if (n >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (n <= -kLimit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(n);
}

// The number at `index` as T, keeping its low bits.
template <typename T>
T NumberAt(lua_State* L, int index)
{
    return static_cast<T>(NumberToInt64(lua_tonumber(L, index)));
}

// Pushes the field and returns false (nothing pushed that matters) when it is nil.
bool FieldPresent(lua_State* L, const std::string& name)
{
    PushOwnField(L, name);
    return !lua_isnil(L, -1);
}

// Reads a number field and hands it to `assign`; nil leaves the value.
template <typename Assign>
void ReadNumberField(lua_State* L, const std::string& name, const char* error, Assign assign)
{
    StackGuard guard(L);
    if (!FieldPresent(L, name))
        return;
    if (!lua_isnumber(L, -1))
        throw std::runtime_error(error);
    assign(lua_tonumber(L, -1));
}

// Reads a number field as T into *value, keeping the low bits.
template <typename T>
void ReadIntegerField(lua_State* L, const std::string& name, T* value, const char* error)
{
    ReadNumberField(L, name, error, [value](lua_Number n) { *value = static_cast<T>(NumberToInt64(n)); });
}

bool NeedsBraces(const std::string& s)
{
    return s.find_first_of(" \t") != std::string::npos;
}

} // namespace

// ---- NameList ----

NameList::NameList(const char* const* names) : _names(names)
{
    if (names)
        while (names[_count] && names[_count][0] != '\0')
            ++_count;
}

int NameList::Find(std::string_view name) const
{
    for (int i = 0; i < _count; ++i)
        if (NCEqual(name, _names[i]))
            return i;
    return -1;
}

const char* NameList::GetName(int index) const
{
    if (index < 0 || index >= _count)
        return kMasked;
    return _names[index];
}

// ---- ParTabEntry ----

void ParTabEntry::Write(std::ostream& out, const ParTabStyle& style) const
{
    WritePrefix(out, style);
    WriteValue(out, style);
    WriteSuffix(out, style);
}

void ParTabEntry::WritePrefixAlt(std::ostream& out, const ParTabStyle& style) const
{
    out << style.prefix << _name << style.suffix;
}

void ParTabEntry::WritePrefix(std::ostream& out, const ParTabStyle& style) const
{
    out << style.prefix << _name << style.separator;
}

void ParTabEntry::WriteSuffix(std::ostream& out, const ParTabStyle& style) const
{
    out << style.suffix;
}

void ParTabEntry::WriteValue(std::ostream&, const ParTabStyle&) const
{
}

// ---- IntegralVar ----

template <typename T>
void IntegralVar<T>::WriteValue(std::ostream& out, const ParTabStyle&) const
{
    out << static_cast<long long>(*_value);
}

template <typename T>
void IntegralVar<T>::ReadLua(lua_State* L)
{
    ReadIntegerField(L, _name, _value, kNumberExpected);
}

template <typename T>
void IntegralVar<T>::ReadParser(ParamReader& reader)
{
    *_value = static_cast<T>(reader.ReadInt());
}

template class IntegralVar<char>;
template class IntegralVar<unsigned char>;
template class IntegralVar<int16_t>;
template class IntegralVar<int32_t>;

void CharVar::ReadLua(lua_State* L)
{
    ReadIntegerField(L, _name, _value, kLuaError1);
}

void LongVar::ReadParser(ParamReader& reader)
{
    *_value = reader.ReadLength();
}

// ---- BoolVar ----

void BoolVar::WriteValue(std::ostream& out, const ParTabStyle&) const
{
    out << (*_value ? '1' : '0');
}

void BoolVar::ReadLua(lua_State* L)
{
    ReadNumberField(L, _name, kNumberExpected, [this](lua_Number n) { *_value = n != 0; });
}

void BoolVar::ReadParser(ParamReader& reader)
{
    *_value = reader.ReadInt() != 0;
}

// ---- FloatVar ----

void FloatVar::WriteValue(std::ostream& out, const ParTabStyle&) const
{
    out << FloatToString(*_value);
}

void FloatVar::ReadLua(lua_State* L)
{
    ReadNumberField(L, _name, kNumberExpected,
                    [this](lua_Number n) { *_value = static_cast<float>(n); });
}

void FloatVar::ReadParser(ParamReader& reader)
{
    *_value = static_cast<float>(reader.ReadFloat());
}

// ---- ColorVar ----

void ColorVar::WriteValue(std::ostream& out, const ParTabStyle& style) const
{
    const bool lua = style.style == kStyleLua;
    out << (lua ? '{' : '(') << (*_value & 0xff) << ',' << ((*_value >> 8) & 0xff) << ','
        << ((*_value >> 16) & 0xff) << (lua ? '}' : ')');
}

void ColorVar::ReadLua(lua_State* L)
{
    StackGuard guard(L);
    PushOwnField(L, _name);
    if (lua_type(L, -1) == LUA_TSTRING)
        return;  // colour names in Lua files are accepted and leave the colour as it is
    if (!lua_istable(L, -1))
        throw std::runtime_error(kLuaError1);
    uint32_t color = 0;
    for (int i = 1; i <= 3; ++i) {
        lua_rawgeti(L, -1, i);
        color |= uint32_t{NumberAt<unsigned char>(L, -1)} << (8 * (i - 1));
        lua_pop(L, 1);
    }
    *_value = color;
}

void ColorVar::ReadParser(ParamReader& reader)
{
    *_value = reader.ReadColor();
}

// ---- PairVar (points and sizes) ----

void PairVar::WriteValue(std::ostream& out, const ParTabStyle& style) const
{
    // A Lua table needs braces: "(x,y)" there would not even load.
    const bool lua = style.style == kStyleLua;
    out << (lua ? '{' : '(') << *_first << ',' << *_second << (lua ? '}' : ')');
}

void PairVar::ReadLua(lua_State* L)
{
    StackGuard guard(L);
    if (!FieldPresent(L, _name))
        return;
    if (!lua_istable(L, -1))
        throw std::runtime_error(kTableExpected);
    lua_rawgeti(L, -1, 1);
    lua_rawgeti(L, -2, 2);
    *_first = NumberAt<int32_t>(L, -2);
    *_second = NumberAt<int32_t>(L, -1);
}

void PairVar::ReadParser(ParamReader& reader)
{
    reader.ExpectChar('(');
    const int first = reader.ReadInt();
    reader.ExpectChar(',');
    const int second = reader.ReadInt();
    reader.ExpectChar(')');
    *_first = first;
    *_second = second;
}

// ---- StrVar ----

void StrVar::Write(std::ostream& out, const ParTabStyle& style) const
{
    WritePrefix(out, style);
    if (style.style != kStyleLua)
        out << '{' << *_value << '}';
    else if (_value->find_first_of("\\\"'\r\n") == std::string::npos)
        out << '"' << *_value << '"';
    else
        out << CLua::LongString(*_value);  // escaped where long brackets cannot hold it
    WriteSuffix(out, style);
}

void StrVar::ReadLua(lua_State* L)
{
    StackGuard guard(L);
    if (!FieldPresent(L, _name))
        return;
    if (!lua_isstring(L, -1))
        throw std::runtime_error(kStringExpected);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    _value->assign(text, length);
}

void StrVar::ReadParser(ParamReader& reader)
{
    *_value = reader.ReadValueString();
}

// ---- CryptedStrVar ----

namespace {
uint16_t theCryptKey = kEexecStandardKey;
}

uint16_t CryptedStrVar::Key()
{
    return theCryptKey;
}

void CryptedStrVar::SetKey(uint16_t key)
{
    theCryptKey = key;
}

void CryptedStrVar::Write(std::ostream& out, const ParTabStyle& style) const
{
    if (style.style == kStyleLua) {
        WritePrefix(out, style);
        out << "  {";
        const std::string cipher = EexecEncrypt(*_value, Key());
        for (size_t i = 0; i < cipher.size(); ++i) {
            if (i > 0)
                out << ',';
            out << static_cast<int>(static_cast<signed char>(cipher[i]));
        }
        out << '}';
        WriteSuffix(out, style);
        return;
    }
    if (_value->empty())
        return;
    WritePrefix(out, style);
    if (style.style == kStyleDump)
        out << kMasked;  // a trace must never show the secret
    else if (NeedsBraces(*_value))
        out << '{' << *_value << '}';
    else
        out << *_value;
    WriteSuffix(out, style);
}

void CryptedStrVar::ReadLua(lua_State* L)
{
    if (!lua_istable(L, -1))
        throw std::runtime_error(kTableExpected);
    *_value = EexecDecrypt(CLua::GetByteStringField(L, _name.c_str()), Key());
}

void CryptedStrVar::ReadParser(ParamReader& reader)
{
    *_value = reader.ReadValueString();
}

// ---- IntVec ----

void IntVec::Write(std::ostream& out, const ParTabStyle& style) const
{
    if (_value->empty()) {
        if (style.style == kStyleLua) {
            out << "-- ";
            WritePrefix(out, style);
            out << "{}";
            WriteSuffix(out, style);
        } else if (style.style == kStyleOxelSet) {
            WritePrefix(out, style);
            out << "\"\"";
            WriteSuffix(out, style);
        }
        return;
    }
    WritePrefix(out, style);
    const bool lua = style.style == kStyleLua;
    if (lua)
        out << '{';
    out << Join(*_value, ',');
    if (lua)
        out << '}';
    WriteSuffix(out, style);
}

void IntVec::ReadLua(lua_State* L)
{
    StackGuard guard(L);
    if (!FieldPresent(L, _name))
        return;
    if (!lua_istable(L, -1))
        throw std::runtime_error(kTableExpected);
    const int count = static_cast<int>(lua_objlen(L, -1));
    std::vector<int> values(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, -1, i);
        values[static_cast<size_t>(i - 1)] = NumberAt<int>(L, -1);
        lua_pop(L, 1);
    }
    *_value = std::move(values);
}

void IntVec::ReadParser(ParamReader& reader)
{
    std::vector<int> values;
    SplitInts(reader.ReadToken(), ',', values);
    *_value = std::move(values);
}

// ---- NamedIntegralVar ----

template <typename T>
void NamedIntegralVar<T>::WriteValue(std::ostream& out, const ParTabStyle& style) const
{
    const int index = static_cast<int>(*_value);
    if (style.style != kStyleLua) {
        out << _names->GetName(index);
        return;
    }
    // In Lua a bare name would be read as a (nil) global: quote it, and keep a
    // value that has no name as its number so that it reads back unchanged.
    if (index >= 0 && index < _names->Count())
        out << CLua::Quote(_names->GetName(index));
    else
        out << index;
}

template <typename T>
void NamedIntegralVar<T>::ReadLua(lua_State* L)
{
    StackGuard guard(L);
    if (!FieldPresent(L, _name))
        return;
    if (lua_type(L, -1) == LUA_TNUMBER)
        *_value = NumberAt<T>(L, -1);
    else if (lua_type(L, -1) == LUA_TSTRING)
        *_value = static_cast<T>(_names->Find(lua_tostring(L, -1)));
    else
        throw std::runtime_error(kStringExpected);
}

template <typename T>
void NamedIntegralVar<T>::ReadParser(ParamReader& reader)
{
    const std::string word = reader.ReadWord();
    int index = _names->Find(word);
    if (index < 0) {
        index = Val(word);
        if (index < 0 || index >= _names->Count())
            index = 0;
    }
    *_value = static_cast<T>(index);
}

template class NamedIntegralVar<int>;
template class NamedIntegralVar<char>;
template class NamedIntegralVar<unsigned char>;

// ---- ParTab ----

void ParTab::AppendUnlessPresent(std::unique_ptr<ParTabEntry> entry)
{
    if (!Contains(entry->Name()))
        _entries.push_back(std::move(entry));
}

void ParTab::AddChar(const std::string& name, char* value)
{
    AppendUnlessPresent(std::make_unique<CharVar>(name, value));
}

void ParTab::AddUChar(const std::string& name, unsigned char* value)
{
    AppendUnlessPresent(std::make_unique<IntegralVar<unsigned char>>(name, value));
}

void ParTab::AddShort(const std::string& name, int16_t* value)
{
    AppendUnlessPresent(std::make_unique<IntegralVar<int16_t>>(name, value));
}

void ParTab::AddInt(const std::string& name, int32_t* value)
{
    AppendUnlessPresent(std::make_unique<IntegralVar<int32_t>>(name, value));
}

void ParTab::AddLong(const std::string& name, int32_t* value)
{
    AppendUnlessPresent(std::make_unique<LongVar>(name, value));
}

void ParTab::AddBool(const std::string& name, bool* value)
{
    AppendUnlessPresent(std::make_unique<BoolVar>(name, value));
}

void ParTab::AddFloat(const std::string& name, float* value)
{
    AppendUnlessPresent(std::make_unique<FloatVar>(name, value));
}

void ParTab::AddColor(const std::string& name, uint32_t* value)
{
    AppendUnlessPresent(std::make_unique<ColorVar>(name, value));
}

void ParTab::AddPoint(const std::string& name, int32_t* x, int32_t* y)
{
    AppendUnlessPresent(std::make_unique<PointVar>(name, x, y));
}

void ParTab::AddSize(const std::string& name, int32_t* cx, int32_t* cy)
{
    AppendUnlessPresent(std::make_unique<SizeVar>(name, cx, cy));
}

void ParTab::AddStr(const std::string& name, std::string* value)
{
    AppendUnlessPresent(std::make_unique<StrVar>(name, value));
}

void ParTab::AddIntVec(const std::string& name, std::vector<int>* value)
{
    AppendUnlessPresent(std::make_unique<IntVec>(name, value));
}

void ParTab::AddCryptedStr(const std::string& name, std::string* value)
{
    _entries.push_back(std::make_unique<CryptedStrVar>(name, value));
}

void ParTab::AddNamedInt(const std::string& name, int* value, const NameList* names)
{
    AddEntry(new NamedIntegralVar<int>(name, value, names));
}

void ParTab::AddNamedChar(const std::string& name, char* value, const NameList* names)
{
    AddEntry(new NamedIntegralVar<char>(name, value, names));
}

void ParTab::AddNamedUChar(const std::string& name, unsigned char* value, const NameList* names)
{
    AddEntry(new NamedIntegralVar<unsigned char>(name, value, names));
}

void ParTab::AddEntry(ParTabEntry* entry)
{
    std::unique_ptr<ParTabEntry> owned(entry);
    if (Contains(owned->Name()))
        throw std::runtime_error("Namen in Parameterliste doppelt angegeben!");
    _entries.push_back(std::move(owned));
}

ParTabEntry* ParTab::Find(std::string_view name) const
{
    for (const auto& entry : _entries)
        if (NCEqual(entry->Name(), name))
            return entry.get();
    return nullptr;
}

void ParTab::SetStyle(int style)
{
    _style.style = style;
    switch (style) {
    case kStyleOxelBlock: _style = {style, " ", "=", "", 4}; break;
    case kStyleOxelSet:   _style = {style, "Set ", " ", " ", 5}; break;
    case kStyleDump:      _style = {style, "   - ", ": ", "\n", 0}; break;
    case kStylePlain:     _style = {style, "", "", "\n", 0}; break;
    case kStyleLua:       _style = {style, "  ", "=", ",", 1}; break;
    default: break;
    }
}

void ParTab::Write(std::ostream& out, bool sorted, int perLine)
{
    if (sorted)
        std::stable_sort(_entries.begin(), _entries.end(), [](const auto& a, const auto& b) {
            return a->Name() < b->Name();
        });
    if (perLine == -1)
        perLine = _style.perLine;
    int written = 0;
    for (const auto& entry : _entries) {
        if (perLine == 0) {
            entry->Write(out, _style);
        } else if (perLine == 1) {
            out << "  ";
            entry->Write(out, _style);
            out << '\n';
        } else {
            entry->Write(out, _style);
            if (++written % perLine == 0)
                out << "\n  ";
        }
    }
}

void ParTab::ReadLua(lua_State* L)
{
    SetStyle(kStyleLua);
    for (const auto& entry : _entries) {
        try {
            entry->ReadLua(L);
        } catch (const std::runtime_error&) {
            // a mistyped field keeps the value it had; the others are still read
        }
    }
}

std::string ParTab::DumpText()
{
    SetStyle(kStyleDump);
    std::ostringstream out;
    Write(out, false, 0);
    return out.str();
}

void ParTab::Dump()
{
    Trace("%s", DumpText().c_str());
}
