// ParTab.h: settings variables that bind a name to a field, and the table that
// writes them as Oxel parameters, Oxel "Set" commands, trace lines or Lua fields,
// and reads them back from a Lua table or from the Oxel reader.
//
// The variables never own the fields they are bound to; the table owns the
// variables. An owner builds a table bound to its fields, writes or reads, and
// deletes the table.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;
class ParamReader;

// The layout record every variable is written with (see ParTab::SetStyle).
struct ParTabStyle
{
    int style = 0;
    const char* prefix = " ";
    const char* separator = "=";
    const char* suffix = "";
    int perLine = 4;
};

// Style numbers of ParTab::SetStyle.
enum ParTabStyleNumber : int {
    kStyleOxelBlock = 0,  // " name=value", four to a line: parameter lists inside Oxel blocks
    kStyleOxelSet = 1,    // "Set name value ": Oxel "Set" commands
    kStyleDump = 2,       // "   - name: value\n": trace dumps
    kStylePlain = 3,      // "namevalue\n"
    kStyleLua = 4,        // "  name=value,": fields of a Lua table
};

// Names of the values of a named variable: an array of names ended by an empty name.
class NameList
{
public:
    explicit NameList(const char* const* names);

    int Count() const { return _count; }
    // Index of `name`, compared without regard to case; -1 when absent.
    int Find(std::string_view name) const;
    // The name, or "****" when the index is below 0 or not below the count.
    const char* GetName(int index) const;

private:
    int _count = 0;
    const char* const* _names = nullptr;  // not owned
};

// Base of every settings variable.
class ParTabEntry
{
public:
    explicit ParTabEntry(std::string name) : _name(std::move(name)) {}
    virtual ~ParTabEntry() = default;
    ParTabEntry(const ParTabEntry&) = delete;
    ParTabEntry& operator=(const ParTabEntry&) = delete;

    const std::string& Name() const { return _name; }

    // Prefix, name, separator, value, suffix.
    virtual void Write(std::ostream& out, const ParTabStyle& style) const;
    // Prefix, name and suffix (a name without value).
    virtual void WritePrefixAlt(std::ostream& out, const ParTabStyle& style) const;
    virtual void WritePrefix(std::ostream& out, const ParTabStyle& style) const;
    virtual void WriteSuffix(std::ostream& out, const ParTabStyle& style) const;
    virtual void WriteValue(std::ostream& out, const ParTabStyle& style) const;

    // Reads the field of this name from the table on top of the Lua stack; a
    // missing field (nil) leaves the value unchanged. Throws std::runtime_error
    // ("Lua: table expected\n", "Lua: number expected\n", ...) on a wrong type and
    // leaves the Lua stack as it found it in every case.
    virtual void ReadLua(lua_State* L) = 0;
    // Reads the value from the Oxel reader, which stands after "name=".
    virtual void ReadParser(ParamReader& reader) = 0;

protected:
    std::string _name;
};

// Integral field of type T (char, unsigned char, short, int); the low bits of
// the number read are kept.
template <typename T>
class IntegralVar : public ParTabEntry
{
public:
    IntegralVar(std::string name, T* value) : ParTabEntry(std::move(name)), _value(value) {}
    void WriteValue(std::ostream& out, const ParTabStyle& style) const override;
    void ReadLua(lua_State* L) override;
    void ReadParser(ParamReader& reader) override;

protected:
    T* _value;
};

// Signed 8-bit field; a non-number in Lua throws "luaerr1\n".
class CharVar : public IntegralVar<char>
{
public:
    CharVar(std::string name, char* value) : IntegralVar(std::move(name), value) {}
    void ReadLua(lua_State* L) override;
};

// 32-bit length in 1/100 mm; the Oxel form may carry a unit.
class LongVar : public IntegralVar<int32_t>
{
public:
    LongVar(std::string name, int32_t* value) : IntegralVar(std::move(name), value) {}
    void ReadParser(ParamReader& reader) override;
};

// Written as the character 1 or 0; read as a number, true when not 0.
class BoolVar : public ParTabEntry
{
public:
    BoolVar(std::string name, bool* value) : ParTabEntry(std::move(name)), _value(value) {}
    void WriteValue(std::ostream& out, const ParTabStyle& style) const override;
    void ReadLua(lua_State* L) override;
    void ReadParser(ParamReader& reader) override;

private:
    bool* _value;
};

// Written with six significant digits, always with '.' as the decimal point.
class FloatVar : public ParTabEntry
{
public:
    FloatVar(std::string name, float* value) : ParTabEntry(std::move(name)), _value(value) {}
    void WriteValue(std::ostream& out, const ParTabStyle& style) const override;
    void ReadLua(lua_State* L) override;
    void ReadParser(ParamReader& reader) override;

private:
    float* _value;
};

// Colour value: red in the low byte, then green, then blue. Written "(r,g,b)",
// in Lua "{r,g,b}".
class ColorVar : public ParTabEntry
{
public:
    ColorVar(std::string name, uint32_t* value) : ParTabEntry(std::move(name)), _value(value) {}
    void WriteValue(std::ostream& out, const ParTabStyle& style) const override;
    void ReadLua(lua_State* L) override;
    void ReadParser(ParamReader& reader) override;

private:
    uint32_t* _value;
};

// Two 32-bit integers, written "(a,b)" in every style; read from a Lua table {a, b}.
class PairVar : public ParTabEntry
{
public:
    PairVar(std::string name, int32_t* first, int32_t* second)
        : ParTabEntry(std::move(name)), _first(first), _second(second) {}
    void WriteValue(std::ostream& out, const ParTabStyle& style) const override;
    void ReadLua(lua_State* L) override;
    void ReadParser(ParamReader& reader) override;

private:
    int32_t* _first;
    int32_t* _second;
};

// A point (x, y).
class PointVar : public PairVar
{
public:
    PointVar(std::string name, int32_t* x, int32_t* y) : PairVar(std::move(name), x, y) {}
};

// A size (cx, cy).
class SizeVar : public PairVar
{
public:
    SizeVar(std::string name, int32_t* cx, int32_t* cy) : PairVar(std::move(name), cx, cy) {}
};

// A text. In Lua between double quotes when it holds no backslash, quote or
// line break, else between "[[" and "]]" (an escaped literal when even those
// cannot hold it, so any byte survives); in the other styles between "{" and "}".
class StrVar : public ParTabEntry
{
public:
    StrVar(std::string name, std::string* value) : ParTabEntry(std::move(name)), _value(value) {}
    void Write(std::ostream& out, const ParTabStyle& style) const override;
    void ReadLua(lua_State* L) override;
    void ReadParser(ParamReader& reader) override;

private:
    std::string* _value;
};

// A secret text held in plain text in memory. In Lua files it is stored
// enciphered as a table of signed byte numbers; in trace dumps it shows as "****".
// The cipher key is a program setting (CryptedStrVar::SetKey), not fixed here.
// Unlike the other variables, reading from Lua empties the value when the
// field is missing or is no table of numbers.
class CryptedStrVar : public ParTabEntry
{
public:
    CryptedStrVar(std::string name, std::string* value) : ParTabEntry(std::move(name)), _value(value) {}
    void Write(std::ostream& out, const ParTabStyle& style) const override;
    void ReadLua(lua_State* L) override;
    void ReadParser(ParamReader& reader) override;

    // The cipher key used by every CryptedStrVar; the stored files need the
    // value they were written with. Defaults to kEexecStandardKey (core/Eexec.h).
    static uint16_t Key();
    static void SetKey(uint16_t key);

private:
    std::string* _value;
};

// A vector of integers: "1,2,3", in Lua "{1,2,3}".
class IntVec : public ParTabEntry
{
public:
    IntVec(std::string name, std::vector<int>* value) : ParTabEntry(std::move(name)), _value(value) {}
    void Write(std::ostream& out, const ParTabStyle& style) const override;
    void ReadLua(lua_State* L) override;
    void ReadParser(ParamReader& reader) override;

private:
    std::vector<int>* _value;
};

// An integral value of type T (int, char, unsigned char) written as the name
// with that index in a NameList.
template <typename T>
class NamedIntegralVar : public ParTabEntry
{
public:
    NamedIntegralVar(std::string name, T* value, const NameList* names)
        : ParTabEntry(std::move(name)), _value(value), _names(names) {}
    void WriteValue(std::ostream& out, const ParTabStyle& style) const override;
    void ReadLua(lua_State* L) override;
    void ReadParser(ParamReader& reader) override;

private:
    T* _value;
    const NameList* _names;  // not owned
};

// The parameter table: owns its variables, in insertion order (or name order
// after a sorted write).
class ParTab
{
public:
    ParTab() = default;
    ~ParTab() = default;
    ParTab(const ParTab&) = delete;
    ParTab& operator=(const ParTab&) = delete;

    // Each Add creates the variable and appends it; when a variable of that name
    // (compared without regard to case) exists already, nothing is added and the
    // first binding stays.
    void AddChar(const std::string& name, char* value);
    void AddUChar(const std::string& name, unsigned char* value);
    void AddShort(const std::string& name, int16_t* value);
    void AddInt(const std::string& name, int32_t* value);
    void AddLong(const std::string& name, int32_t* value);
    void AddBool(const std::string& name, bool* value);
    void AddFloat(const std::string& name, float* value);
    void AddColor(const std::string& name, uint32_t* value);
    void AddPoint(const std::string& name, int32_t* x, int32_t* y);
    void AddSize(const std::string& name, int32_t* cx, int32_t* cy);
    // Any record with members x and y (CPoint), or cx and cy.
    template <typename P> void AddPoint(const std::string& name, P* p) { AddPoint(name, &p->x, &p->y); }
    template <typename S> void AddSize(const std::string& name, S* s) { AddSize(name, &s->cx, &s->cy); }
    void AddStr(const std::string& name, std::string* value);
    void AddIntVec(const std::string& name, std::vector<int>* value);
    // Appended without looking for the name.
    void AddCryptedStr(const std::string& name, std::string* value);
    // These go through AddEntry, so a duplicate name throws.
    void AddNamedInt(const std::string& name, int* value, const NameList* names);
    void AddNamedChar(const std::string& name, char* value, const NameList* names);
    void AddNamedUChar(const std::string& name, unsigned char* value, const NameList* names);

    // Appends `entry` (taking ownership); throws std::runtime_error
    // "Namen in Parameterliste doppelt angegeben!" when its name exists already.
    void AddEntry(ParTabEntry* entry);

    // The variable of that name, compared without regard to case, or null.
    ParTabEntry* Find(std::string_view name) const;
    size_t Size() const { return _entries.size(); }
    ParTabEntry* At(size_t i) const { return _entries.at(i).get(); }

    // Styles 0 to 4 (ParTabStyleNumber) set prefix, separator, suffix and
    // per-line count; any other number changes only the style number.
    void SetStyle(int style);
    void SetPerLine(int n) { _style.perLine = n; }
    const ParTabStyle& Style() const { return _style; }

    // Writes every variable. perLine -1 takes the style's; 0 writes them one
    // after another; 1 writes "  ", the variable and a line end for each; n
    // ends the line and writes "  " after every n-th variable. `sorted` sorts
    // the table by name (byte order) first, and it stays sorted.
    void Write(std::ostream& out, bool sorted = false, int perLine = -1);

    // Selects style 4 and reads every variable from the table on top of the Lua
    // stack; a variable that fails keeps its value and the next one is read.
    void ReadLua(lua_State* L);

    // The table in style 2 (secrets masked), as one text.
    std::string DumpText();
    // DumpText passed to the trace.
    void Dump();

    void Clear() { _entries.clear(); }

private:
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    void AppendUnlessPresent(std::unique_ptr<ParTabEntry> entry);

    std::vector<std::unique_ptr<ParTabEntry>> _entries;
    ParTabStyle _style;
};
