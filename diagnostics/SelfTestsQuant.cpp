// SelfTestsQuant.cpp: the self-tests of the MIDI import's overlap measure and
// bar search, meters, tuplet powers, fractions and file types.
#include "diagnostics/SelfTest.h"

#include "core/MusicTerms/Meter.h"
#include "core/files/PathUtils.h"
#include "document/SmallRecords.h"
#include "files/FileTypes.h"
#include "midi/MidiImport.h"
#include "notation/Tuplet.h"

#include <string>

SELFTEST(CalcCongruencet1Test, "t1Test")
{
    const int c = CalcCongruence(0,100,0,100);
    SELFTEST_CHECK(t, c == 100);
    SELFTEST_CHECK(t, 0 == CalcCongruence(0,100,100,200));
    SELFTEST_CHECK(t, 33 == CalcCongruence(0,100,50,150));
    SELFTEST_CHECK(t, 50 == CalcCongruence(0,100,50,100));
    SELFTEST_CHECK(t, 50 == CalcCongruence(50,100,0,100));
    SELFTEST_CHECK(t, 90 == CalcCongruence(0,90,0,100));
    SELFTEST_CHECK(t, 100 == CalcCongruence(0,1,0,1));
}

SELFTEST(FindEventRange1FunctionTest, "FunctionTest")
{
    ImportEventList list;
    ImportIndexRange r;
    bool b = list.FindEventRange(0, r);
    SELFTEST_CHECK(t, !b);
    SELFTEST_CHECK(t, r.Empty());
    SELFTEST_CHECK(t, r.iBegin == 0);
    SELFTEST_CHECK(t, r.iEnd == 0);

    list.AppendMarker(0);
    b = list.FindEventRange(0, r);
    SELFTEST_CHECK(t, b);
    SELFTEST_CHECK(t, !r.Empty());
    SELFTEST_CHECK(t, r.iBegin == 0);
    SELFTEST_CHECK(t, r.iEnd == 1);
    b = list.FindEventRange(1, r);
    SELFTEST_CHECK(t, !b);
    SELFTEST_CHECK(t, r.Empty());
    SELFTEST_CHECK(t, r.iBegin == 1);
    SELFTEST_CHECK(t, r.iEnd == 1);

    list.Clear();
    r = ImportIndexRange{};
    list.AppendMarker(1);
    list.FindEventRange(0, r);
    SELFTEST_CHECK(t, r.Empty());
    SELFTEST_CHECK(t, r.iBegin == 0);
    SELFTEST_CHECK(t, r.iEnd == 0);
    list.FindEventRange(1, r);
    SELFTEST_CHECK(t, !r.Empty());
    SELFTEST_CHECK(t, r.iBegin == 0);
    SELFTEST_CHECK(t, r.iEnd == 1);
    list.FindEventRange(2, r);
    SELFTEST_CHECK(t, r.Empty());
    SELFTEST_CHECK(t, r.iBegin == 1);
    SELFTEST_CHECK(t, r.iEnd == 1);

    list.Clear();
    r = ImportIndexRange{};
    for (int bar : {1, 3, 3})
        list.AppendMarker(bar);
    const struct { int bar; bool found; int begin, end; } steps[] = {
        {0, true, 0, 0}, {1, true, 0, 1}, {2, true, 1, 1}, {2, true, 1, 1}, {3, true, 1, 3}, {4, false, 3, 3}};
    for (const auto& s : steps) {
        b = list.FindEventRange(s.bar, r);
        SELFTEST_CHECK_AS(t, b == s.found, s.found ? "b" : "!b");
        SELFTEST_CHECK_AS(t, r.iBegin == s.begin, ("r.iBegin == " + std::to_string(s.begin)).c_str());
        SELFTEST_CHECK_AS(t, r.iEnd == s.end, ("r.iEnd == " + std::to_string(s.end)).c_str());
    }
}

SELFTEST(MeteroperatorTest, "operatorTest")
{
    SELFTEST_CHECK_AS(t, !(Meter(1,6,4,4,4,4,4) < Meter(1,6,4,4,4,4,4)), "!(Meter(6,4) < Meter(6,4))");
    SELFTEST_CHECK_AS(t, !(Meter(1,4,4,4,4,4,4) < Meter(1,4,4,4,4,4,4)), "!(Meter(4,4) < Meter(4,4))");
    SELFTEST_CHECK_AS(t, Meter(1,5,4,4,4,4,4) < Meter(1,6,4,4,4,4,4), "Meter(5,4) < Meter(6,4)");
    SELFTEST_CHECK_AS(t, !(Meter(1,6,4,4,4,4,4) < Meter(1,5,4,4,4,4,4)), "!(Meter(6,4) < Meter(5,4))");
    SELFTEST_CHECK_AS(t, Meter(1,5,4,4,4,4,4) < Meter(1,5,8,4,4,4,4), "Meter(5,4) < Meter(5,8)");
    SELFTEST_CHECK_AS(t, !(Meter(1,5,8,4,4,4,4) < Meter(1,5,4,4,4,4,4)), "!(Meter(5,8) < Meter(5,4))");
    SELFTEST_CHECK_AS(t, Meter(1,3,8,4,4,4,4) < Meter(1,6,4,4,4,4,4), "Meter(3,8) < Meter(6,4)");
    SELFTEST_CHECK_AS(t, !(Meter(1,6,4,4,4,4,4) < Meter(1,3,8,4,4,4,4)), "!(Meter(6,4) < Meter(3,8))");
}

SELFTEST(NormalizeFractiont1Test, "t1Test")
{
    const struct { int n, d, rn, rd; } rows[] = {{1, 1, 1, 1}, {2, 2, 1, 1}, {11, 11, 1, 1}, {12, 11, 12, 11}, {20, 6, 10, 3}};
    for (const auto& row : rows) {
        int n = row.n, d = row.d;
        ReduceFraction(n, d);
        const std::string text = "n==" + std::to_string(row.rn) + " && d==" + std::to_string(row.rd);
        SELFTEST_CHECK_AS(t, n == row.rn && d == row.rd, text.c_str());
    }
}

SELFTEST(GetMaxPower2t1Test, "t1Test")
{
    SELFTEST_CHECK_AS(t, PowerOfTwoFloor(3) == 2, "GetMaxPower2(3) == 2");
    SELFTEST_CHECK_AS(t, PowerOfTwoFloor(5) == 4, "GetMaxPower2(5) == 4");
    SELFTEST_CHECK_AS(t, PowerOfTwoFloor(7) == 4, "GetMaxPower2(7) == 4");
    SELFTEST_CHECK_AS(t, PowerOfTwoFloor(9) == 8, "GetMaxPower2(9) == 8");
    SELFTEST_CHECK_AS(t, PowerOfTwoFloor(19) == 16, "GetMaxPower2(19) == 16");
}

SELFTEST(Doct1Test, "t1Test") {}

SELFTEST(Filetypet1Test, "t1Test")
{
    SELFTEST_CHECK_AS(t, kFileTypeOxel == TheFileTypes().GetTypeFromExtension("k7"),
                      "FileType::OXEL == TheFileTypes.GetTypeFromExtension(\"k7\")");
    SELFTEST_CHECK_AS(t, kFileTypeOxel == TheFileTypes().GetTypeFromExtension("oxel"),
                      "FileType::OXEL == TheFileTypes.GetTypeFromExtension(\"oxel\")");
    SELFTEST_CHECK_AS(t, -1 == TheFileTypes().GetTypeFromExtension("xyz"),
                      "FileType::UNKNOWN == TheFileTypes.GetTypeFromExtension(\"xyz\")");
    std::string f = "abc.def";
    ReplaceExtension(f, ".xyz");
    SELFTEST_CHECK(t, f == "abc.xyz");
    ReplaceExtension(f, "jkl");
    SELFTEST_CHECK(t, f == "abc.jkl");
    ReplaceExtension(f, "schublade");
    SELFTEST_CHECK(t, f == "abc.schublade");
}
