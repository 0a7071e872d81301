// CoreScopes.h: scopes that put core's program-wide state back at their end:
// the language, the settings of "Tavrin.ini" and the switches of "Debug.ini".
//
// A test that changes one of them holds a scope, so the next test sees the
// value from before even when an assertion ends this one early. The hooks
// have their own installers (ScopedHook, beside each hook). The test
// programs' listener puts all of it back before every test as well
// (testing/ProgramState.h); the scopes keep each test honest on its own.
#pragma once

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/text/Language.h"

#include <string>
#include <utility>
#include <vector>

// The program language for one scope.
class ScopedLanguage
{
public:
    explicit ScopedLanguage(int language) : _previous(GetLanguage()) { SetLanguage(language); }
    ~ScopedLanguage() { SetLanguage(_previous); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    int _previous;
};

// Every variable of AppSettings as it is now; Restore() puts them back.
class SavedAppSettings
{
public:
    SavedAppSettings()
    {
        for (const AppSettingRow& row : AppSettingRows()) {
            Value v{row, false, 0, {}};
            switch (row.kind) {
            case AppSettingRow::Bool: v.flag = *static_cast<bool*>(row.variable); break;
            case AppSettingRow::Int: v.number = *static_cast<int*>(row.variable); break;
            case AppSettingRow::Text: v.text = *static_cast<std::string*>(row.variable); break;
            }
            _values.push_back(std::move(v));
        }
    }
    void Restore() const
    {
        for (const Value& v : _values) {
            switch (v.row.kind) {
            case AppSettingRow::Bool: *static_cast<bool*>(v.row.variable) = v.flag; break;
            case AppSettingRow::Int: *static_cast<int*>(v.row.variable) = v.number; break;
            case AppSettingRow::Text: *static_cast<std::string*>(v.row.variable) = v.text; break;
            }
        }
    }

private:
    struct Value
    {
        AppSettingRow row;
        bool flag;
        int number;
        std::string text;
    };
    std::vector<Value> _values;
};

// Every developer switch as it is now; Restore() puts them back.
class SavedDebugSwitches
{
public:
    SavedDebugSwitches()
    {
        for (const auto* rows : {&DebugSwitches::DebugRows(), &DebugSwitches::TraceRows(), &DebugSwitches::DumpRows()})
            for (const DebugSwitches::Row& row : *rows)
                _values.emplace_back(row.variable, *row.variable);
    }
    void Restore() const
    {
        for (const auto& [variable, value] : _values)
            *variable = value;
    }

private:
    std::vector<std::pair<int*, int>> _values;
};

// The settings, or the switches, back as they were at the scope's end.
template <typename Saved>
class ScopedRestore
{
public:
    ScopedRestore() = default;
    ~ScopedRestore() { _saved.Restore(); }
    ScopedRestore(const ScopedRestore&) = delete;
    ScopedRestore& operator=(const ScopedRestore&) = delete;

private:
    Saved _saved;
};
using ScopedAppSettings = ScopedRestore<SavedAppSettings>;
using ScopedDebugSwitches = ScopedRestore<SavedDebugSwitches>;
