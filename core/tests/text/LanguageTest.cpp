// LanguageTest.cpp: the text selector, language codes and the missing-translation log.
#include "core/text/Language.h"

#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Keeps the program-wide language state of one test to itself.
class LanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _language = GetLanguage();
        _previous = GetPreviousLanguage();
        _logging = GetLogMissingTranslations();
    }
    void TearDown() override
    {
        SetLanguage(_language);
        SetPreviousLanguage(_previous);
        SetLogMissingTranslations(_logging);
    }
    std::filesystem::path MissingLog() const { return _folder / "Tavrin-missing-translation.log"; }

    TempFolder _folder;

private:
    int _language = kGerman;
    int _previous = kGerman;
    bool _logging = false;
    ScopedLogFolder _logFolder{_folder.Path()};
};

// Seven distinct texts, so the test can tell which pointer came back.
const char kEn[] = "en-text";
const char kDe[] = "de-text";
const char kNl[] = "nl-text";
const char kDa[] = "da-text";
const char kSv[] = "sv-text";
const char kFr[] = "fr-text";
const char kCz[] = "cz-text";
const char kEmptyEn[] = "";
const char kEmptyDe[] = "";
const char kEmptyOwn[] = "";

} // namespace

TEST_F(LanguageTest, SelectorFallsBackByLanguage)
{
    // own: the slot of the current language is empty; en, de: those slots are.
    struct Case { int language; bool ownEmpty; bool enEmpty; bool deEmpty; const char* expected; };
    const Case cases[] = {
        // English: English, else German.
        {kEnglish, false, false, false, kEn},
        {kEnglish, false, true, false, kDe},
        {kEnglish, false, true, true, kEmptyDe},
        // German: German, else English, else the empty German text.
        {kGerman, false, false, false, kDe},
        {kGerman, false, false, true, kEn},
        {kGerman, false, true, true, kEmptyDe},
        // The five others: own, else English, else German.
        {kDutch, false, false, false, kNl},
        {kDutch, true, false, false, kEn},
        {kDutch, true, true, false, kDe},
        {kDanish, false, false, false, kDa},
        {kDanish, true, false, false, kEn},
        {kDanish, true, true, false, kDe},
        {kSwedish, false, false, false, kSv},
        {kSwedish, true, false, false, kEn},
        {kSwedish, true, true, false, kDe},
        {kFrench, false, false, false, kFr},
        {kFrench, true, false, false, kEn},
        {kFrench, true, true, false, kDe},
        {kCzech, false, false, false, kCz},
        {kCzech, true, false, false, kEn},
        {kCzech, true, true, false, kDe},
        {kCzech, true, true, true, kEmptyDe},
        // Indexes outside 0 to 6 follow the German rule.
        {7, false, false, false, kDe},
        {-1, false, false, true, kEn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " own empty " << c.ownEmpty
                                        << " en empty " << c.enEmpty << " de empty " << c.deEmpty);
        SetLanguage(c.language);
        const char* texts[kLanguageCount] = {kEn, kDe, kNl, kDa, kSv, kFr, kCz};
        if (c.language >= 0 && c.language < kLanguageCount && c.ownEmpty)
            texts[c.language] = kEmptyOwn;
        if (c.enEmpty)
            texts[kEnglish] = kEmptyEn;
        if (c.deEmpty)
            texts[kGerman] = kEmptyDe;
        EXPECT_EQ(_7_(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]),
                  c.expected);
    }
}

TEST_F(LanguageTest, SelectorTakesNullAsEmpty)
{
    for (int language = -1; language <= kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        const char* chosen = _7_(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(chosen, nullptr);
        EXPECT_STREQ(chosen, "");
    }
    SetLanguage(kCzech);
    EXPECT_EQ(_7_(kEn, kDe, nullptr, nullptr, nullptr, nullptr, nullptr), kEn);
}

TEST_F(LanguageTest, IndexOfCode)
{
    struct Case { const char* code; int index; };
    const Case cases[] = {
        {"en", 0}, {"de", 1}, {"nl", 2}, {"da", 3}, {"sv", 4}, {"fr", 5}, {"cz", 6},
        // Exact comparison: capitals, other codes, blanks and the empty text give German.
        {"EN", 1}, {"CZ", 1}, {"", 1}, {"cs", 1}, {"dk", 1}, {"en ", 1}, {"e", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetLanguageIndex(c.code), c.index);
    }
}

TEST_F(LanguageTest, CodeOfIndexRoundTrips)
{
    for (int i = 0; i < kLanguageCount; ++i)
        EXPECT_EQ(GetLanguageIndex(GetLanguageCode(i)), i);
    EXPECT_STREQ(GetLanguageCode(-1), "de");
    EXPECT_STREQ(GetLanguageCode(7), "de");
}

TEST_F(LanguageTest, CzechTextsAreWindows1250)
{
    for (int i = 0; i < kLanguageCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LanguageCodePage(i),
                  i == kCzech ? CodePage::Windows1250 : CodePage::Windows1252);
    }
    // "Vítejte" (Czech welcome) holds bytes that differ between the two pages.
    const char* czech = "V\xEDtejte \xE8\xF8";
    SetLanguage(kCzech);
    EXPECT_EQ(ToUtf8(_7_("Welcome", "Willkommen", "", "", "", "", czech), CurrentCodePage()),
              "V\u00EDtejte \u010D\u0159");
    SetLanguage(kGerman);
    EXPECT_EQ(CurrentCodePage(), CodePage::Windows1252);
}

TEST_F(LanguageTest, MissingDutchAndDanishTextsAreLoggedWhenSwitchedOn)
{
    SetLogMissingTranslations(true);
    SetLanguage(kDutch);
    EXPECT_STREQ(_7_("Open", "\xD6" "ffnen", "", "", "", "", ""), "Open");
    SetLanguage(kDanish);
    EXPECT_STREQ(_7_("", "Schlie\xDF" "en", "", "", "", "", ""), "Schlie\xDF" "en");
    EXPECT_EQ(TempFolder::Read(MissingLog()),
              "Open // \xD6" "ffnen\n"
              " // Schlie\xDF" "en\n");
}

TEST_F(LanguageTest, NothingIsLoggedOtherwise)
{
    struct Case { int language; bool logging; const char* own; };
    const Case cases[] = {
        {kDutch, false, ""},     // logging off
        {kDutch, true, "Open"},  // translated
        {kDanish, true, "\xC5" "bn"},
        {kSwedish, true, ""},    // only Dutch and Danish are logged
        {kFrench, true, ""},
        {kCzech, true, ""},
        {kEnglish, true, ""},
        {kGerman, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetLogMissingTranslations(c.logging);
        SetLanguage(c.language);
        const char* texts[kLanguageCount] = {"Open", "\xD6" "ffnen", "", "", "", "", ""};
        if (c.language != kEnglish && c.language != kGerman)
            texts[c.language] = c.own;
        _7_(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]);
        EXPECT_FALSE(std::filesystem::exists(MissingLog()));
    }
}

TEST_F(LanguageTest, MissingTranslationLogCutsLongTextsAndKeepsFormatSigns)
{
    const std::string english(5000, 'e');
    SetLogMissingTranslations(true);
    SetLanguage(kDutch);
    _7_(english.c_str(), "Deutsch", "", "", "", "", "");
    const std::string logged = TempFolder::Read(MissingLog());
    EXPECT_EQ(logged.size(), 4095u);
    EXPECT_EQ(logged, english.substr(0, 4095));

    std::filesystem::remove(MissingLog());
    _7_("100% %s %n", "100 %d", "", "", "", "", "");
    EXPECT_EQ(TempFolder::Read(MissingLog()), "100% %s %n // 100 %d\n");
}

TEST_F(LanguageTest, UnwritableLogLosesTheLineSilently)
{
    SetLogFolder(_folder / "missing" / "folder");
    SetLogMissingTranslations(true);
    SetLanguage(kDutch);
    EXPECT_STREQ(_7_("Open", "\xD6" "ffnen", "", "", "", "", ""), "Open");
    LogMissingTranslation("%s", "direct");
    EXPECT_FALSE(std::filesystem::exists(_folder / "missing"));
}
