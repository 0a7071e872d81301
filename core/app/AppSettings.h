// AppSettings.h: the program-wide settings of "Tavrin.ini", one variable per key.
//
// Other code reads and sets the variables directly (AppSettings::_autoSave).
// `App::ReadPlaySettings` fills them at start-up and `App::WritePlaySettings`
// writes them back at a normal end; the rows of AppSettings.def give each
// variable's section, key and default.
#pragma once

#include <string>
#include <vector>

struct AppSettings
{
#define SETTING_BOOL(section, variable, key, value) static inline bool variable = value;
#define SETTING_INT(section, variable, key, value) static inline int variable = value;
#define SETTING_TEXT(section, variable, key, value) static inline std::string variable = value;
#include "core/app/AppSettings.def"
#undef SETTING_BOOL
#undef SETTING_INT
#undef SETTING_TEXT

    // The colour values of "clientColor": the former default, which start-up
    // replaces once, and the current one (red in the lowest byte).
    static constexpr int kFormerClientColor = 9221330;   // red 210, green 180, blue 140
    static constexpr int kDefaultClientColor = 9357804;  // red 236, green 201, blue 142

    // Every variable back to its default, as at program load.
    static void ResetToDefaults();
};

// One row of the settings table, for code that walks all settings in order.
struct AppSettingRow
{
    enum Kind { Bool, Int, Text };
    const char* section;
    const char* key;
    Kind kind;
    void* variable;  // bool*, int* or std::string* by kind
};

// The rows in reading and writing order.
const std::vector<AppSettingRow>& AppSettingRows();
