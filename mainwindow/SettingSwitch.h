// SettingSwitch.h: a setting switched for the length of one operation and put
// back afterwards, also when the operation ends through an exception.
#pragma once

class SettingSwitch
{
public:
    SettingSwitch(bool& setting, bool value) : _setting(setting), _old(setting) { _setting = value; }
    ~SettingSwitch() { _setting = _old; }
    SettingSwitch(const SettingSwitch&) = delete;
    SettingSwitch& operator=(const SettingSwitch&) = delete;

private:
    bool& _setting;
    bool _old;
};
