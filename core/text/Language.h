// Language.h: the program language, the seven-language text selector `_7_`
// and the log of missing translations.
//
// Every text a user can see is written at its place of use in seven versions
// (English, German, Dutch, Danish, Swedish, French, Czech); `_7_` picks the one
// of the current language. The texts are 8-bit: the Czech versions are
// Windows-1250, all others Windows-1252, so whoever turns a chosen text into
// Unicode asks CurrentCodePage() (or LanguageCodePage) which table to use.
// In source files, bytes above 127 are written as escapes ("mu\xDF").
#pragma once

#include "core/text/CodePage.h"

#include <string_view>

enum ProgramLanguage : int {
    kEnglish = 0,
    kGerman = 1,
    kDutch = 2,
    kDanish = 3,
    kSwedish = 4,
    kFrench = 5,
    kCzech = 6,
};
inline constexpr int kLanguageCount = 7;

// The language codes by index: "en", "de", "nl", "da", "sv", "fr", "cz".
extern const char* const kLanguageCodes[kLanguageCount];

// One of the seven pointers (never a copy), by the current language:
// English: English, else German.
// Dutch, Danish: own text, else (logged when missing translations are logged)
//   English, else German.
// Swedish, French, Czech: own text, else English, else German.
// German and any other index: German, else English, else German.
// An empty text counts as untranslated; a null one as empty.
const char* _7_(const char* english, const char* german, const char* dutch, const char* danish,
                const char* swedish, const char* french, const char* czech);

// The index of a language code, compared exactly (case matters); any other
// text gives German.
int GetLanguageIndex(std::string_view code);
// The code of an index; "de" for an index outside 0 to 6.
const char* GetLanguageCode(int index);

// The current language: German when the program loads; App::Init sets it from
// "GUILanguage".
int GetLanguage();
void SetLanguage(int index);
// The language before the last change (for switching back).
int GetPreviousLanguage();
void SetPreviousLanguage(int index);

// The code page of a language's texts (Czech: Windows-1250, others: 1252).
CodePage LanguageCodePage(int index);
CodePage CurrentCodePage();

// The setting "logMissingTranslations" (off until App::Init reads it).
void SetLogMissingTranslations(bool on);
bool GetLogMissingTranslations();

// Appends the formatted text (at most 4095 bytes, no stamp) to
// "Tavrin-missing-translation.log" in the log folder (TraceFiles.h GetLogFolder);
// the text is lost silently when the file cannot be opened.
void LogMissingTranslation(const char* format, ...) __attribute__((format(printf, 1, 2)));
