// SelfTestsUtilities.cpp: the self-tests of the text utilities, the small
// arithmetic, the note queue, the settings scrambler and bar sequences.
#include "diagnostics/SelfTest.h"

#include "core/lua/Eexec.h"
#include "core/text/StringUtils.h"
#include "document/BarSequence.h"
#include "midi/MidiNotes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

SELFTEST(aaabbbTest, "bbbTest") {}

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

namespace {

bool CompareRight(std::string_view s, std::string_view text)
{
    return s.ends_with(text);
}

bool CompareLeft(std::string_view s, std::string_view text)
{
    return s.starts_with(text);
}

} // namespace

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

SELFTEST(Fifo1Test, "1Test")
{
    Fifo noq;
    noq.Push(11);
    SELFTEST_CHECK_AS(t, !noq.Empty(), "!noq.IsEmpty()");
    SELFTEST_CHECK(t, 11 == noq.Pop());
    SELFTEST_CHECK_AS(t, noq.Empty(), "noq.IsEmpty()");
    noq.Push(3);
    noq.Push(4);
    SELFTEST_CHECK(t, noq.Size() == 2);
    SELFTEST_CHECK(t, 3 == noq.Pop());
    SELFTEST_CHECK(t, 4 == noq.Pop());
    SELFTEST_CHECK_AS(t, noq.Empty(), "noq.IsEmpty()");
    for (int i = 0; i < 8; ++i)
        noq.Push(i);
    SELFTEST_CHECK_AS(t, noq.Full(), "noq.IsFull()");
}

SELFTEST(Encrypt1Test, "1Test")
{
    // The scrambler of stored secrets: deciphering gives the text back.
    for (const std::string a : {"", "a", "   ", ",.;:-_12Ab##", "##########", "##########abc"}) {
        const std::string a1 = EexecEncrypt(a, kEexecStandardKey);
        const std::string a2 = EexecDecrypt(a1, kEexecStandardKey);
        SELFTEST_CHECK(t, a2 == a);
    }
}

SELFTEST(SplitJump1Test, "1Test")
{
    std::vector<uint16_t> p;
    ParseBarSequence("1,2", p, nullptr, true);
    SELFTEST_CHECK(t, p.size()==2);
    SELFTEST_CHECK_AS(t, p.size() == 2 && p[0]==1, "p[0]==1");
    SELFTEST_CHECK_AS(t, p.size() == 2 && p[1]==2, "p[1]==2");
}
