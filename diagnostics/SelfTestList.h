// SelfTestList.h: every self-test class in the fixed order of the list. Each
// source of tests defines its classes with SELFTEST; this list names them.
#pragma once

class Test;

#define TAVRIN_SELFTEST_CLASSES(X) \
    X(aaabbbTest) \
    X(ColorHTMLt1Test) \
    X(Exist1Test) \
    X(Path1Test) \
    X(Validchar1Test) \
    X(Intervalt1Test) \
    X(FindNotet1Test) \
    X(FretboardconstructionTest) \
    X(DistanceFunctionTest) \
    X(BitfunctionsFunctionTest) \
    X(Ticks2NoteValueFunctionTest) \
    X(TestCircleHitFunctionTest) \
    X(TemplateBitFuncFunctionTest) \
    X(TextEnginet1Test) \
    X(Lyr11Test) \
    X(MeteroperatorTest) \
    X(CalcCongruencet1Test) \
    X(FindEventRange1FunctionTest) \
    X(NormalizeFractiont1Test) \
    X(GetMaxPower2t1Test) \
    X(Doct1Test) \
    X(Filetypet1Test) \
    X(Trim1Test) \
    X(Upper1Test) \
    X(Val1Test) \
    X(Split1Test) \
    X(Join1Test) \
    X(CompareRight1Test) \
    X(NCCompareRight1Test) \
    X(CompareLeft1Test) \
    X(dround1Test) \
    X(RoundedDivP1Test) \
    X(Reduce1Test) \
    X(Fifo1Test) \
    X(FlagDefines1Test) \
    X(Encrypt1Test) \
    X(SplitJump1Test)

namespace selftests {
#define TAVRIN_SELFTEST_DECLARE(Class) Test& Class##Object();
TAVRIN_SELFTEST_CLASSES(TAVRIN_SELFTEST_DECLARE)
#undef TAVRIN_SELFTEST_DECLARE
}
