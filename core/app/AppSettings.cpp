// AppSettings.cpp: the table of the program settings and their defaults.
#include "core/app/AppSettings.h"

void AppSettings::ResetToDefaults()
{
#define SETTING_BOOL(section, variable, key, value) variable = value;
#define SETTING_INT(section, variable, key, value) variable = value;
#define SETTING_TEXT(section, variable, key, value) variable = value;
#include "core/app/AppSettings.def"
#undef SETTING_BOOL
#undef SETTING_INT
#undef SETTING_TEXT
}

const std::vector<AppSettingRow>& AppSettingRows()
{
    static const std::vector<AppSettingRow> rows = {
#define SETTING_BOOL(section, variable, key, value) \
    {section, key, AppSettingRow::Bool, &AppSettings::variable},
#define SETTING_INT(section, variable, key, value) \
    {section, key, AppSettingRow::Int, &AppSettings::variable},
#define SETTING_TEXT(section, variable, key, value) \
    {section, key, AppSettingRow::Text, &AppSettings::variable},
#include "core/app/AppSettings.def"
#undef SETTING_BOOL
#undef SETTING_INT
#undef SETTING_TEXT
    };
    return rows;
}
