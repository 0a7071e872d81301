// SelfTestsUtilities.cpp: the self-tests of the text utilities and the small
// arithmetic, and the list of every registered test in its fixed order.
#include "diagnostics/SelfTest.h"

#include "core/text/StringUtils.h"

#include <string>
#include <vector>

namespace {

#define SELFTEST(Class, registered) \
    class Class : public Test \
    { \
    public: \
        Class() : Test(registered) {} \
    protected: \
        void RunBody(TestTally& t) override; \
    }; \
    void Class::RunBody([[maybe_unused]] TestTally& t)

SELFTEST(aaabbbTest, "bbbTest") {}

SELFTEST(Doct1Test, "t1Test") {}

SELFTEST(Trim1Test, "1Test")
{
    std::string a;
    Trim(a);
    SELFTEST_CHECK(t, a == "");
    a = " ";
    Trim(a);
    SELFTEST_CHECK(t, a == "");
    a = "  ";
    Trim(a);
    SELFTEST_CHECK(t, a == "");
    a = "x y ";
    Trim(a);
    SELFTEST_CHECK(t, a == "x y");
    a = " xy ";
    Trim(a);
    SELFTEST_CHECK(t, a == "xy");
    a = " xy ";
    TrimRight(a);
    SELFTEST_CHECK(t, a == " xy");
    a = "x";
    TrimRight(a);
    SELFTEST_CHECK(t, a == "x");
    a = " ";
    TrimRight(a);
    SELFTEST_CHECK(t, a == "");
    a = " ";
    TrimLeft(a);
    SELFTEST_CHECK(t, a == "");
    a = "x";
    TrimLeft(a);
    SELFTEST_CHECK(t, a == "x");
    a = " xy ";
    TrimLeft(a);
    SELFTEST_CHECK(t, a == "xy ");
}

SELFTEST(Upper1Test, "1Test")
{
    const std::string a = "aou";
    SELFTEST_CHECK(t, Upper(a) == "AOU");
}

SELFTEST(Val1Test, "1Test")
{
    std::string a;
    SELFTEST_CHECK(t, Val(a) == 0);
    a = " a ";
    SELFTEST_CHECK(t, Val(a) == 0);
    a = "1 ";
    SELFTEST_CHECK(t, Val(a) == 1);
    a = "1.6 ";
    SELFTEST_CHECK(t, Val(a) == 1);
    SELFTEST_CHECK(t, Val(" a ") == 0);
}

SELFTEST(Split1Test, "1Test")
{
    std::vector<std::string> vs;
    Split("a,2,3", ',', vs);
    SELFTEST_CHECK(t, vs.size() == 3);
    SELFTEST_CHECK(t, vs.back() == "3");
    std::vector<int> vi;
    SplitInts("a,2,3", ',', vi);
    SELFTEST_CHECK(t, vi.size() == 3);
    SELFTEST_CHECK(t, vi.back() == 3);
    SELFTEST_CHECK(t, vi.front() == 0);
    vs.clear();
    Split("", ',', vs);
    SELFTEST_CHECK(t, vs.size() == 1);
    SELFTEST_CHECK(t, vs.front() == "");
    vs.clear();
    Split(",,", ',', vs);
    SELFTEST_CHECK(t, vs.size() == 3);
}

SELFTEST(Join1Test, "1Test")
{
    std::vector<int> v;
    std::string a = Join(v, '*');
    SELFTEST_CHECK(t, a == "");
    v.push_back(10);
    a = Join(v, '*');
    SELFTEST_CHECK(t, a == "10");
    v.push_back(20);
    a = Join(v, '*');
    SELFTEST_CHECK(t, a == "10*20");
}

bool CompareRight(std::string_view s, std::string_view text)
{
    return s.ends_with(text);
}

bool CompareLeft(std::string_view s, std::string_view text)
{
    return s.starts_with(text);
}

SELFTEST(CompareRight1Test, "1Test")
{
    SELFTEST_CHECK(t, CompareRight("abc","abc") == true);
    SELFTEST_CHECK(t, CompareRight("abc","aBc") == false);
    SELFTEST_CHECK(t, CompareRight("abc","bc") == true);
    SELFTEST_CHECK(t, CompareRight("abc","") == true);
    SELFTEST_CHECK(t, CompareRight("abc","aabc") == false);
    SELFTEST_CHECK(t, CompareRight("abc","ac") == false);
}

SELFTEST(NCCompareRight1Test, "1Test")
{
    SELFTEST_CHECK(t, NCCompareRight("abc","aBc") == true);
    SELFTEST_CHECK(t, NCCompareRight("abC","bc") == true);
    SELFTEST_CHECK(t, NCCompareRight("abc","") == true);
    SELFTEST_CHECK(t, NCCompareRight("abc","aabc") == false);
    SELFTEST_CHECK(t, NCCompareRight("abc","ac") == false);
}

SELFTEST(CompareLeft1Test, "1Test")
{
    SELFTEST_CHECK(t, CompareLeft("abc","abc") == true);
    SELFTEST_CHECK(t, CompareLeft("abc","ab") == true);
    SELFTEST_CHECK(t, CompareLeft("abc","bc") == false);
    SELFTEST_CHECK(t, CompareLeft("abc","") == true);
    SELFTEST_CHECK(t, CompareLeft("abc","aabc") == false);
    SELFTEST_CHECK(t, CompareLeft("abc","ac") == false);
}

SELFTEST(dround1Test, "1Test") {}

SELFTEST(RoundedDivP1Test, "1Test") {}

SELFTEST(Reduce1Test, "1Test")
{
    int32_t a = 1, b = 1;
    Reduce(a, b);
    SELFTEST_CHECK(t, a==1);
    SELFTEST_CHECK(t, b==1);
    a = 6;
    b = 2;
    Reduce(a, b);
    SELFTEST_CHECK(t, a==3);
    SELFTEST_CHECK(t, b==1);
    a = 51;
    b = 9;
    Reduce(a, b);
    SELFTEST_CHECK(t, a==17);
    SELFTEST_CHECK(t, b==3);
    a = 48;
    SELFTEST_CHECK(t, GetLargestDivisor2(a) == 16);
    SELFTEST_CHECK(t, GetNumberOfTrailingZeros(a) == 4);
    a = -48;
    SELFTEST_CHECK(t, GetLargestDivisor2(a) == 16);
    SELFTEST_CHECK(t, GetNumberOfTrailingZeros(a) == 4);
}

SELFTEST(FlagDefines1Test, "1Test") {}

} // namespace

const std::vector<Test*>& GetTestList()
{
    // One object per test, made and listed here in the fixed order, so the
    // order never depends on which source the linker puts first.
    static aaabbbTest aaabbb;
    static Doct1Test doc;
    static Trim1Test trim;
    static Upper1Test upper;
    static Val1Test val;
    static Split1Test split;
    static Join1Test join;
    static CompareRight1Test compareRight;
    static NCCompareRight1Test ncCompareRight;
    static CompareLeft1Test compareLeft;
    static dround1Test dround;
    static RoundedDivP1Test roundedDiv;
    static Reduce1Test reduce;
    static FlagDefines1Test flagDefines;
    static const std::vector<Test*> list = {&aaabbb, &doc, &trim, &upper, &val, &split, &join, &compareRight,
                                            &ncCompareRight, &compareLeft, &dround, &roundedDiv, &reduce, &flagDefines};
    return list;
}
