// ParTabTest.cpp: settings variables written in every style and read back
// from Lua and from Oxel parameter text; the enciphered text variable.
#include "core/lua/ParTab.h"

#include "core/lua/CLua.h"
#include "core/stream/CPoint.h"
#include "core/lua/Eexec.h"
#include "core/lua/ParamReader.h"
#include "testing/LuaTestSupport.h"

#include <lua.hpp>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace {

// Reads Oxel parameter values from a text, as the Oxel reader does for them.
class TextParamReader : public ParamReader
{
public:
    explicit TextParamReader(std::string text) : _text(std::move(text)) {}

    bool AtEnd()
    {
        SkipBlanks();
        return _pos >= _text.size();
    }
    // The name before "=" (style 0) or the word after "Set " (style 1).
    std::string ReadName(int style)
    {
        SkipBlanks();
        if (style == kStyleOxelSet) {
            if (ReadWord() != "Set")
                throw std::runtime_error("Set expected");
            return ReadWord();
        }
        const size_t equals = _text.find('=', _pos);
        if (equals == std::string::npos)
            throw std::runtime_error("= expected");
        std::string name = _text.substr(_pos, equals - _pos);
        _pos = equals + 1;
        return name;
    }

    int ReadInt() override
    {
        SkipBlanks();
        char* end = nullptr;
        const long value = std::strtol(_text.c_str() + _pos, &end, 10);
        if (end == _text.c_str() + _pos)
            throw std::runtime_error("integer expected");
        _pos = static_cast<size_t>(end - _text.c_str());
        return static_cast<int>(value);
    }
    std::string ReadWord() override
    {
        SkipBlanks();
        const size_t start = _pos;
        while (_pos < _text.size() && std::string(" \t\r\n}").find(_text[_pos]) == std::string::npos)
            ++_pos;
        return _text.substr(start, _pos - start);
    }
    double ReadFloat() override
    {
        SkipBlanks();
        char* end = nullptr;
        const double value = std::strtod(_text.c_str() + _pos, &end);
        _pos = static_cast<size_t>(end - _text.c_str());
        return value;
    }
    int32_t ReadLength() override { return static_cast<int32_t>(std::lround(ReadFloat())); }
    uint32_t ReadColor() override
    {
        ExpectChar('(');
        const uint32_t r = static_cast<uint32_t>(ReadInt());
        ExpectChar(',');
        const uint32_t g = static_cast<uint32_t>(ReadInt());
        ExpectChar(',');
        const uint32_t b = static_cast<uint32_t>(ReadInt());
        ExpectChar(')');
        return r | g << 8 | b << 16;
    }
    std::string ReadValueString() override
    {
        SkipBlanks();
        if (_pos < _text.size() && _text[_pos] == '{') {
            int depth = 0;
            const size_t start = ++_pos;
            while (_pos < _text.size() && (_text[_pos] != '}' || depth > 0)) {
                depth += _text[_pos] == '{' ? 1 : _text[_pos] == '}' ? -1 : 0;
                ++_pos;
            }
            return _text.substr(start, _pos++ - start);
        }
        return ReadWord();
    }
    std::string ReadToken() override
    {
        SkipBlanks();
        if (_pos < _text.size() && _text[_pos] == '"') {
            const size_t end = _text.find('"', _pos + 1);
            std::string token = _text.substr(_pos + 1, end - _pos - 1);
            _pos = end + 1;
            return token;
        }
        return ReadWord();
    }
    void ExpectChar(char c) override
    {
        SkipBlanks();
        if (_pos >= _text.size() || _text[_pos] != c)
            throw std::runtime_error(std::string("expected ") + c);
        ++_pos;
    }

private:
    void SkipBlanks()
    {
        while (_pos < _text.size() && std::isspace(static_cast<unsigned char>(_text[_pos])))
            ++_pos;
    }
    std::string _text;
    size_t _pos = 0;
};

const char* const kShapes[] = {"NORMAL", "Cross", "diamond", "Slash", "none", ""};
const NameList kShapeNames(kShapes);

struct Size32
{
    int32_t cx = 0;
    int32_t cy = 0;
};

// One field of every kind.
struct Record
{
    char c = 0;
    char ic = 0;
    unsigned char uc = 0;
    int16_t sh = 0;
    int32_t i = 0;
    int32_t length = 0;
    bool b = false;
    float f = 0;
    uint32_t color = 0;
    CPoint point;
    Size32 size;
    std::string text;
    std::string secret;
    std::vector<int> values;
    int named = 0;
    char namedChar = 0;
    unsigned char namedUChar = 0;

    auto Tie() const
    {
        return std::tie(c, ic, uc, sh, i, length, b, f, color, point.x, point.y, size.cx, size.cy,
                        text, secret, values, named, namedChar, namedUChar);
    }
    bool operator==(const Record& other) const { return Tie() == other.Tie(); }

    std::unique_ptr<ParTab> Table()
    {
        auto tab = std::make_unique<ParTab>();
        tab->AddChar("c", &c);
        tab->AddEntry(new IntegralVar<char>("ic", &ic));
        tab->AddUChar("uc", &uc);
        tab->AddShort("sh", &sh);
        tab->AddInt("i", &i);
        tab->AddLong("length", &length);
        tab->AddBool("b", &b);
        tab->AddFloat("f", &f);
        tab->AddColor("color", &color);
        tab->AddPoint("point", &point);
        tab->AddSize("size", &size);
        tab->AddStr("text", &text);
        tab->AddCryptedStr("secret", &secret);
        tab->AddIntVec("values", &values);
        tab->AddNamedInt("named", &named, &kShapeNames);
        tab->AddNamedChar("namedChar", &namedChar, &kShapeNames);
        tab->AddNamedUChar("namedUChar", &namedUChar, &kShapeNames);
        return tab;
    }
};

Record Filled()
{
    Record r;
    r.c = -5;
    r.ic = 100;
    r.uc = 250;
    r.sh = -32000;
    r.i = -2000000000;
    r.length = 2540;
    r.b = true;
    r.f = -2.125f;
    r.color = 255 | 128 << 8 | 7 << 16;
    r.point = CPoint(-10, 20);
    r.size = {300, -4};
    r.text = "Andante con moto";
    r.secret = "p\xE4ss word";
    r.values = {1, -2, 3};
    r.named = 3;
    r.namedChar = 1;
    r.namedUChar = 4;
    return r;
}

std::string Written(ParTab& tab, int style, bool sorted = false, int perLine = -1)
{
    tab.SetStyle(style);
    std::ostringstream out;
    tab.Write(out, sorted, perLine);
    return out.str();
}

std::string LuaText(ParTab& tab)
{
    return "-- test\nt = {\n" + Written(tab, kStyleLua) + "}\n";
}

// Runs `script` and reads table "t" into `tab`.
void ReadLuaTable(const std::string& script, ParTab& tab)
{
    LuaStatePtr state = CLua::NewState(CLua::kLevelConfig);
    lua_State* L = state.get();
    const CommentedInt result = CLua::DoString(state, script);
    ASSERT_EQ(result.code, 0) << result.comment << "\n" << script;
    ASSERT_TRUE(CLua::GetGlobalTable(L, "t"));
    tab.ReadLua(L);
    EXPECT_EQ(lua_gettop(L), 1);
}

// Reads every "name=value" (style 0) or "Set name value" (style 1) of `text`.
void ReadOxel(const std::string& text, int style, ParTab& tab)
{
    TextParamReader reader(text);
    while (!reader.AtEnd()) {
        const std::string name = reader.ReadName(style);
        ParTabEntry* entry = tab.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        entry->ReadParser(reader);
    }
}

using ParTabTest = LuaTest;

TEST_F(ParTabTest, EveryKindRoundTripsThroughLua)
{
    Record written = Filled();
    std::string everyByte;
    for (int c = 1; c < 256; ++c)
        everyByte.push_back(static_cast<char>(c));
    for (const std::string& text : {std::string("plain"), std::string("say \"hi\" ]] [[ x"),
                                    std::string("line\r\nbreak\\"), std::string(), everyByte}) {
        SCOPED_TRACE(text);
        written.text = text;
        written.secret = text;
        auto out = written.Table();
        Record read;
        auto in = read.Table();
        ReadLuaTable(LuaText(*out), *in);
        EXPECT_TRUE(read == written) << LuaText(*out);
    }
}

TEST_F(ParTabTest, EveryKindRoundTripsThroughOxelStyles)
{
    for (int style : {kStyleOxelBlock, kStyleOxelSet}) {
        SCOPED_TRACE(style);
        Record written = Filled();
        auto out = written.Table();
        const std::string text = Written(*out, style);
        Record read;
        auto in = read.Table();
        ReadOxel(text, style, *in);
        EXPECT_TRUE(read == written) << text;
    }
}

TEST_F(ParTabTest, StylesLayOutTheVariables)
{
    Record r = Filled();
    r.values = {1, 2, 3};
    r.text = "a b";
    ParTab tab;
    tab.AddInt("i", &r.i);
    tab.AddBool("b", &r.b);
    tab.AddColor("color", &r.color);
    tab.AddStr("text", &r.text);
    tab.AddIntVec("values", &r.values);
    tab.AddNamedInt("named", &r.named, &kShapeNames);
    EXPECT_EQ(Written(tab, kStyleOxelBlock),
              " i=-2000000000 b=1 color=(255,128,7) text={a b}\n   values=1,2,3 named=Slash");
    EXPECT_EQ(Written(tab, kStyleOxelSet),
              "Set i -2000000000 Set b 1 Set color (255,128,7) Set text {a b} Set values 1,2,3 \n"
              "  Set named Slash ");
    EXPECT_EQ(Written(tab, kStyleDump),
              "   - i: -2000000000\n   - b: 1\n   - color: (255,128,7)\n   - text: {a b}\n"
              "   - values: 1,2,3\n   - named: Slash\n");
    EXPECT_EQ(Written(tab, kStylePlain),
              "i-2000000000\nb1\ncolor(255,128,7)\ntext{a b}\nvalues1,2,3\nnamedSlash\n");
    EXPECT_EQ(Written(tab, kStyleLua),
              "    i=-2000000000,\n    b=1,\n    color={255,128,7},\n    text=\"a b\",\n"
              "    values={1,2,3},\n    named=\"Slash\",\n");
    EXPECT_EQ(Written(tab, kStyleLua, true),
              "    b=1,\n    color={255,128,7},\n    i=-2000000000,\n    named=\"Slash\",\n"
              "    text=\"a b\",\n    values={1,2,3},\n");
    EXPECT_EQ(tab.At(0)->Name(), "b");  // the table stays sorted
}

TEST_F(ParTabTest, NineVariablesInStyleZeroMakeThreeLines)
{
    int v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ParTab tab;
    for (int i = 0; i < 9; ++i)
        tab.AddInt(std::string(1, static_cast<char>('a' + i)), &v[i]);
    EXPECT_EQ(Written(tab, kStyleOxelBlock), " a=1 b=2 c=3 d=4\n   e=5 f=6 g=7 h=8\n   i=9");
    EXPECT_EQ(Written(tab, kStyleOxelBlock, false, 0), " a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8 i=9");
    tab.SetPerLine(3);
    std::ostringstream out;
    tab.Write(out);
    EXPECT_EQ(out.str(), " a=1 b=2 c=3\n   d=4 e=5 f=6\n   g=7 h=8 i=9\n  ");
}

TEST_F(ParTabTest, ValueFormsOfSingleVariables)
{
    struct Case
    {
        const char* label;
        std::function<void(ParTab&)> add;
        int style;
        const char* expected;
    };
    static std::string quoteText = "say \"hi\"", empty, secret, blankSecret = "two words";
    static std::string plainText = "Andante", pathText = "C:\\Noten\\it's", closing = "a]]b";
    static std::vector<int> noValues, someValues = {1, 2, 3};
    static int outOfRange = 7;
    static uint32_t orange = 255 | 128 << 8;
    static float third = 1.0f / 3.0f;
    static CPoint point(3, -4);
    const Case cases[] = {
        {"colour, Oxel", [](ParTab& t) { t.AddColor("c", &orange); }, kStyleOxelBlock, " c=(255,128,0)"},
        {"colour, Lua", [](ParTab& t) { t.AddColor("c", &orange); }, kStyleLua, "    c={255,128,0},\n"},
        {"quote, Lua", [](ParTab& t) { t.AddStr("s", &quoteText); }, kStyleLua, "    s=[[say \"hi\"]],\n"},
        {"plain text, Lua", [](ParTab& t) { t.AddStr("s", &plainText); }, kStyleLua, "    s=\"Andante\",\n"},
        {"backslash, Lua", [](ParTab& t) { t.AddStr("s", &pathText); }, kStyleLua, "    s=[[C:\\Noten\\it's]],\n"},
        {"closing brackets, Lua", [](ParTab& t) { t.AddStr("s", &closing); }, kStyleLua, "    s=\"a]]b\",\n"},
        {"quote, Oxel", [](ParTab& t) { t.AddStr("s", &quoteText); }, kStyleOxelBlock, " s={say \"hi\"}"},
        {"empty text, Oxel", [](ParTab& t) { t.AddStr("s", &empty); }, kStyleOxelBlock, " s={}"},
        {"empty text, Lua", [](ParTab& t) { t.AddStr("s", &empty); }, kStyleLua, "    s=\"\",\n"},
        {"empty secret, Oxel", [](ParTab& t) { t.AddCryptedStr("p", &secret); }, kStyleOxelBlock, ""},
        {"empty secret, Set", [](ParTab& t) { t.AddCryptedStr("p", &secret); }, kStyleOxelSet, ""},
        {"secret with blank", [](ParTab& t) { t.AddCryptedStr("p", &blankSecret); }, kStyleOxelBlock, " p={two words}"},
        {"secret in a dump", [](ParTab& t) { t.AddCryptedStr("p", &blankSecret); }, kStyleDump, "   - p: ****\n"},
        {"empty vector, Lua", [](ParTab& t) { t.AddIntVec("v", &noValues); }, kStyleLua, "  --   v={},\n"},
        {"empty vector, Set", [](ParTab& t) { t.AddIntVec("v", &noValues); }, kStyleOxelSet, "Set v \"\" "},
        {"empty vector, Oxel", [](ParTab& t) { t.AddIntVec("v", &noValues); }, kStyleOxelBlock, ""},
        {"vector, Oxel", [](ParTab& t) { t.AddIntVec("v", &someValues); }, kStyleOxelBlock, " v=1,2,3"},
        {"vector, Lua", [](ParTab& t) { t.AddIntVec("v", &someValues); }, kStyleLua, "    v={1,2,3},\n"},
        {"unnamed value", [](ParTab& t) { t.AddNamedInt("n", &outOfRange, &kShapeNames); }, kStyleOxelBlock, " n=****"},
        {"unnamed value, Lua", [](ParTab& t) { t.AddNamedInt("n", &outOfRange, &kShapeNames); }, kStyleLua, "    n=7,\n"},
        {"float", [](ParTab& t) { t.AddFloat("f", &third); }, kStyleOxelBlock, " f=0.333333"},
        {"point, Oxel", [](ParTab& t) { t.AddPoint("p", &point); }, kStyleOxelBlock, " p=(3,-4)"},
        {"point, Lua", [](ParTab& t) { t.AddPoint("p", &point); }, kStyleLua, "    p={3,-4},\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ParTab tab;
        c.add(tab);
        EXPECT_EQ(Written(tab, c.style), c.expected);
    }
}

TEST_F(ParTabTest, SecretIsStoredEncipheredAsSignedBytes)
{
    std::string secret = "A";
    ParTab tab;
    tab.AddCryptedStr("password", &secret);
    // The first key byte is 0xD9: 'A' (0x41) becomes 0x98, stored as -104.
    EXPECT_EQ(Written(tab, kStyleLua), "    password=  {-104},\n");

    secret = "mail secret \x01\xff";
    const std::string text = Written(tab, kStyleLua);
    EXPECT_EQ(text.find("mail"), std::string::npos);
    std::istringstream numbers(text.substr(text.find('{') + 1));
    std::string cipher;
    for (int n; numbers >> n;) {
        EXPECT_GE(n, -128);
        EXPECT_LE(n, 127);
        cipher.push_back(static_cast<char>(n));
        numbers.ignore(1);  // ',' or '}'
    }
    EXPECT_EQ(EexecDecrypt(cipher, kEexecStandardKey), secret);

    std::string read = "old";
    ParTab in;
    in.AddCryptedStr("password", &read);
    ReadLuaTable("t = {\n" + text + "}\n", in);
    EXPECT_EQ(read, secret);
}

TEST_F(ParTabTest, SecretKeyIsASetting)
{
    EXPECT_EQ(CryptedStrVar::Key(), kEexecStandardKey);
    std::string secret = "key test", read;
    ParTab out, in;
    out.AddCryptedStr("p", &secret);
    in.AddCryptedStr("p", &read);
    CryptedStrVar::SetKey(4330);
    const std::string text = "t = {\n" + Written(out, kStyleLua) + "}\n";
    ReadLuaTable(text, in);
    EXPECT_EQ(read, secret);
    CryptedStrVar::SetKey(kEexecStandardKey);
    ReadLuaTable(text, in);
    EXPECT_NE(read, secret);  // a file needs the key it was written with
}

TEST_F(ParTabTest, SecretFieldMissingOrMistypedReadsEmpty)
{
    for (const char* script : {"t = {}", "t = { p = 'plain' }", "t = { p = {1, 'x'} }"}) {
        SCOPED_TRACE(script);
        std::string read = "before";
        ParTab in;
        in.AddCryptedStr("p", &read);
        ReadLuaTable(script, in);
        EXPECT_EQ(read, "");
    }
}

TEST_F(ParTabTest, DumpMasksSecretsInTheTrace)
{
    std::string secret = "hunter2";
    int n = 5;
    ParTab tab;
    tab.AddInt("n", &n);
    tab.AddCryptedStr("password", &secret);
    tab.Dump();
    EXPECT_EQ(_trace, "   - n: 5\n   - password: ****\n");
}

TEST_F(ParTabTest, MistypedLuaFieldsKeepTheirValueAndTheRestIsRead)
{
    Record read = Filled();
    const Record before = read;
    auto in = read.Table();
    ReadLuaTable("t = { c = 'x', ic = {}, uc = 'y', sh = false, i = 'z', length = {}, b = 'q',"
                 " f = {}, color = 5, point = 3, size = 'big', text = {}, values = 2,"
                 " named = true, namedChar = {}, namedUChar = 2 }",
                 *in);
    Record expected = before;
    expected.secret = "";    // a secret that is not there reads empty
    expected.namedUChar = 2; // the last one is well-typed
    EXPECT_TRUE(read == expected);
}

TEST_F(ParTabTest, LuaReadErrorsAndTheirTexts)
{
    struct Case
    {
        const char* label;
        std::function<void(ParTab&)> add;
        const char* script;  // a table t
        const char* error;
    };
    static char c;
    static int i;
    static std::string s;
    static CPoint p;
    static uint32_t color = 42;
    static std::vector<int> v;
    static int named;
    const Case cases[] = {
        {"char", [](ParTab& t) { t.AddChar("x", &c); }, "t = { x = 'a' }", "luaerr1\n"},
        {"int", [](ParTab& t) { t.AddInt("x", &i); }, "t = { x = 'a' }", "Lua: number expected\n"},
        {"string", [](ParTab& t) { t.AddStr("x", &s); }, "t = { x = {} }", "Lua: string expected\n"},
        {"point", [](ParTab& t) { t.AddPoint("x", &p); }, "t = { x = 1 }", "Lua: table expected\n"},
        {"vector", [](ParTab& t) { t.AddIntVec("x", &v); }, "t = { x = 1 }", "Lua: table expected\n"},
        {"missing colour", [](ParTab& t) { t.AddColor("x", &color); }, "t = {}", "luaerr1\n"},
        {"named", [](ParTab& t) { t.AddNamedInt("x", &named, &kShapeNames); }, "t = { x = {} }",
         "Lua: string expected\n"},
        {"no table on top", [](ParTab& t) { t.AddInt("x", &i); }, "t = 5", "Lua: table expected\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        ParTab tab;
        k.add(tab);
        LuaStatePtr state = CLua::NewState(CLua::kLevelConfig);
        lua_State* L = state.get();
        ASSERT_EQ(CLua::DoString(state, k.script).code, 0);
        lua_getglobal(L, "t");
        try {
            tab.At(0)->ReadLua(L);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), k.error);
        }
        EXPECT_EQ(lua_gettop(L), 1);  // the stack as it was
    }
    EXPECT_EQ(color, 42u);
}

TEST_F(ParTabTest, LuaFieldsWithOtherForms)
{
    Record r = Filled();
    auto in = r.Table();
    ReadLuaTable("t = { color = 'red', named = 'diamond', namedChar = 'nothing', c = 300, uc = -1,"
                 " sh = 70000, values = {4, 'x', 6.9}, b = 0, f = 1e3 }",
                 *in);
    EXPECT_EQ(r.color, Filled().color);  // a colour name leaves the colour
    EXPECT_EQ(r.named, 2);                // names compare without case
    EXPECT_EQ(r.namedChar, -1);
    EXPECT_EQ(r.c, 300 - 256);
    EXPECT_EQ(r.uc, 255);
    EXPECT_EQ(r.sh, 70000 - 65536);
    EXPECT_EQ(r.values, (std::vector<int>{4, 0, 6}));
    EXPECT_FALSE(r.b);
    EXPECT_EQ(r.f, 1000.0f);
}

TEST_F(ParTabTest, NamedValuesFromOxelWords)
{
    struct Case
    {
        const char* word;
        int expected;
    };
    const Case cases[] = {{"3", 3}, {"9", 0}, {"-1", 0}, {"cross", 1}, {"SLASH", 3}, {"bogus", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        int value = 4;
        ParTab tab;
        tab.AddNamedInt("shape", &value, &kShapeNames);
        TextParamReader reader(c.word);
        tab.Find("SHAPE")->ReadParser(reader);
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(ParTabTest, NamesAreUniqueWithoutRegardToCase)
{
    int first = 1, second = 2;
    ParTab tab;
    tab.AddInt("Width", &first);
    tab.AddInt("width", &second);
    ASSERT_EQ(tab.Size(), 1u);
    EXPECT_EQ(Written(tab, kStyleOxelBlock), " Width=1");
    EXPECT_EQ(tab.Find("WIDTH"), tab.At(0));
    EXPECT_EQ(tab.Find("height"), nullptr);

    tab.AddNamedInt("shape", &first, &kShapeNames);
    try {
        tab.AddNamedInt("Shape", &second, &kShapeNames);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Namen in Parameterliste doppelt angegeben!");
    }
    std::string s;
    tab.AddCryptedStr("width", &s);  // not looked up
    EXPECT_EQ(tab.Size(), 3u);
    tab.Clear();
    EXPECT_EQ(tab.Size(), 0u);
}

TEST_F(ParTabTest, StyleNumbersOutsideTheTableKeepTheLayout)
{
    ParTab tab;
    tab.SetStyle(kStyleOxelSet);
    tab.SetStyle(9);
    EXPECT_EQ(tab.Style().style, 9);
    EXPECT_STREQ(tab.Style().prefix, "Set ");
    EXPECT_EQ(tab.Style().perLine, 5);
}

TEST_F(ParTabTest, NameListLookups)
{
    EXPECT_EQ(kShapeNames.Count(), 5);
    EXPECT_EQ(kShapeNames.Find("DIAMOND"), 2);
    EXPECT_EQ(kShapeNames.Find("circle"), -1);
    EXPECT_STREQ(kShapeNames.GetName(0), "NORMAL");
    EXPECT_STREQ(kShapeNames.GetName(5), "****");
    EXPECT_STREQ(kShapeNames.GetName(-1), "****");
}

TEST_F(ParTabTest, EexecDirectionsAreInverse)
{
    std::string every;
    for (int c = 0; c < 256; ++c)
        every.push_back(static_cast<char>(c));
    for (uint16_t key : {kEexecStandardKey, uint16_t{0}, uint16_t{65535}})
        EXPECT_EQ(EexecDecrypt(EexecEncrypt(every, key), key), every);
    EXPECT_EQ(EexecEncrypt("", kEexecStandardKey), "");
}

} // namespace
