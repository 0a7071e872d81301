// DateTextsTest.cpp: date and time texts and the month names of each language.
#include "core/text/DateTexts.h"

#include "core/text/Language.h"
#include "core/diag/Trace.h"
#include "testing/TimeTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

class DateTexts : public ::testing::Test
{
protected:
    void SetUp() override { _language = GetLanguage(); }
    void TearDown() override { SetLanguage(_language); }

private:
    int _language = kGerman;
    ScopedLocalTimeSource _clock{nullptr};   // what a test sets goes with it
};

} // namespace

TEST_F(DateTexts, LongDateInEachLanguage)
{
    const std::tm march5 = Moment(2024, 3, 5);
    struct Case { int language; const char* text; };
    const Case cases[] = {
        {kEnglish, "5. March 2024"},
        {kGerman, "5. M\xE4rz 2024"},
        {kDanish, "5. marts 2024"},
        {kDutch, "5. March 2024"},    // no Dutch names: English
        {kSwedish, "5. March 2024"},
        {kFrench, "5. March 2024"},
        {kCzech, "5. March 2024"},
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        EXPECT_EQ(FormatLongDate(march5), c.text) << c.language;
    }
}

TEST_F(DateTexts, MonthNames)
{
    const char* english[] = {"January", "February", "March", "April", "May", "June", "July",
                             "August", "September", "October", "November", "December"};
    const char* german[] = {"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli",
                            "August", "September", "Oktober", "November", "Dezember"};
    const char* danish[] = {"januar", "februar", "marts", "april", "maj", "juni", "juli",
                            "august", "september", "oktober", "november", "december"};
    for (int m = 0; m < 12; ++m) {
        SetLanguage(kEnglish);
        EXPECT_STREQ(MonthName(m), english[m]);
        SetLanguage(kGerman);
        EXPECT_STREQ(MonthName(m), german[m]);
        SetLanguage(kDanish);
        EXPECT_STREQ(MonthName(m), danish[m]);
    }
    // A month out of range (a damaged file) names nothing instead of crashing.
    for (int m : {-1, 12, INT_MAX, INT_MIN})
        EXPECT_STREQ(MonthName(m), "");
    SetLanguage(kEnglish);
    std::tm bad = Moment(2024, 1, 5);
    bad.tm_mon = 40;
    EXPECT_EQ(FormatLongDate(bad), "5.  2024");
}

TEST_F(DateTexts, DatesAndTimes)
{
    const std::tm t = Moment(2024, 3, 5, 7, 5);
    EXPECT_EQ(FormatDate(t), "2024-03-05");
    EXPECT_EQ(FormatDate2(t), "2024-03-05");
    EXPECT_EQ(FormatTime(t), "7:05");
    EXPECT_EQ(FormatTime2(t), "07:05");
    EXPECT_EQ(FormatTimeForFileName(t), "07-05");

    // Before the year 1000 the two date forms pad differently.
    const std::tm old = Moment(987, 12, 31, 23, 59);
    EXPECT_EQ(FormatDate(old), " 987-12-31");
    EXPECT_EQ(FormatDate2(old), "0987-12-31");
    EXPECT_EQ(FormatTime(old), "23:59");

    // Any int in a field is formatted, never overflowed.
    std::tm wild{};
    wild.tm_year = INT_MAX;
    wild.tm_mon = INT_MAX;
    wild.tm_mday = 1;
    EXPECT_EQ(FormatDate2(wild), "2147485547-2147483648-01");
}

TEST_F(DateTexts, CurrentFormsReadTheClock)
{
    SetLocalTimeSource([] { return Moment(2026, 3, 1, 9, 4); });
    EXPECT_EQ(GetDateString(), "2026-03-01");
    EXPECT_EQ(GetTodayString(), "2026-03-01");
    EXPECT_EQ(GetTimeString(), "09:04");
    EXPECT_EQ(GetTimeStringForFileName(), "09-04");
}

TEST_F(DateTexts, FormatStringCutsAt127Characters)
{
    EXPECT_EQ(FormatString("%d-%s", 12, "ab"), "12-ab");
    const std::string longText(300, 'x');
    const std::string cut = FormatString("<%s>", longText.c_str());
    EXPECT_EQ(cut.size(), 127u);
    EXPECT_EQ(cut, "<" + std::string(126, 'x'));
}
