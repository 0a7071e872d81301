// Metronome.cpp: the click's settings and their Lua file, the beat words, the clicker.
#include "midi/Metronome.h"

#include "core/app/App.h"
#include "core/lua/LuaUserFile.h"
#include "core/lua/ParTab.h"
#include "midi/MidiPlayer.h"

#include <cstdio>
#include <sstream>

namespace {

void BindMetronomeFields(ParTab& table, MetronomeSettings& s)
{
    table.AddUChar("channel", &s.channel);
    table.AddUChar("program", &s.program);
    table.AddUChar("note1", &s.note1);
    table.AddUChar("note234", &s.note234);
    table.AddUChar("velocity1", &s.velocity1);
    table.AddUChar("velocity234", &s.velocity234);
}

}  // namespace

void MetronomeSettings::Set(int ch, int prog, int n1, int n234, int v1, int v234)
{
    channel = static_cast<uint8_t>(ch & 15);
    program = static_cast<uint8_t>(prog & 127);
    note1 = static_cast<uint8_t>(n1 & 127);
    note234 = static_cast<uint8_t>((n234 == -1 ? n1 : n234) & 127);
    velocity1 = static_cast<uint8_t>(v1 & 127);
    velocity234 = static_cast<uint8_t>((v234 == -1 ? v1 : v234) & 127);
}

bool MetronomeSettings::Load(const std::string& path, std::string* problem)
{
    if (path.empty())
        return true;
    LuaUserFile file(path, "metronome");
    if (!file.Open()) {
        if (problem)
            *problem = file.Problem();
        return !file.Damaged();
    }
    MetronomeSettings read = *this;
    ParTab table;
    BindMetronomeFields(table, read);
    table.ReadLua(file.State());
    file.Close();
    // Values beyond a MIDI data byte would be sent as other messages.
    read.channel &= 15;
    read.program &= 127;
    read.note1 &= 127;
    read.note234 &= 127;
    read.velocity1 &= 127;
    read.velocity234 &= 127;
    *this = read;
    return true;
}

bool MetronomeSettings::Save(const std::string& path, std::string* error) const
{
    if (path.empty()) {
        if (error)
            *error = "no folder for Metronome.lua";
        return false;
    }
    MetronomeSettings copy = *this;
    ParTab table;
    BindMetronomeFields(table, copy);
    table.SetStyle(kStyleLua);
    std::ostringstream out;
    out << "-- Einstellungen f\xC3\xBCr den Metronomklick\n";
    out << "metronome = {\n";
    table.Write(out, false, 1);
    out << "}\n";
    bool damaged = false;
    return LuaUserFile::Replace(path, out.str(), damaged, error);
}

std::string MetronomeSettings::DefaultPath()
{
    // Without the program's folders there is no file to read or write.
    return ovGetApp() ? ovGetApp()->GetUserFilePath("Metronome.lua") : std::string();
}

std::string BeatText(int beat, int bar, int numerator, int denominator)
{
    char text[32];
    if (beat < 1 || bar < 1)
        return "*";
    const int b = beat - 1;
    auto withDigit = [&](int digit) { std::snprintf(text, sizeof text, "%d / %d", bar, digit); };
    auto withMark = [&](char mark) { std::snprintf(text, sizeof text, "%d / %c", bar, mark); };
    if (denominator == 8 && numerator >= 6 && numerator % 3 == 0) {
        const int r = b % 3;
        if (r == 0)
            withDigit(b / 3 + 1);
        else
            withMark(r == 1 ? '+' : '.');
    } else if (denominator == 8 && numerator >= 4) {
        if (b % 2 == 0)
            withDigit(b / 2 + 1);
        else
            withMark('+');
    } else if (denominator == 16 && numerator >= 4) {
        const int r = b % 4;
        if (r == 0)
            withDigit(b / 4 + 1);
        else
            withMark(r == 2 ? '+' : '.');
    } else {
        withDigit(beat);
    }
    return text;
}

void MetronomeClicker::Begin(const MetronomeSettings& settings, uint32_t nowMs)
{
    _settings = settings;
    _programSent = false;
    _clicked = false;
    _lastClickMs = nowMs;
}

void MetronomeClicker::Click(MidiOutputPort& out, bool accent, uint32_t nowMs)
{
    if (_clicked && static_cast<uint32_t>(nowMs - _lastClickMs) < 2)
        return;
    _clicked = true;
    _lastClickMs = nowMs;
    const uint32_t channel = _settings.channel & 15u;
    if (!_programSent && channel != 9)
        out.SendShort((0xC0 | channel) | (uint32_t(_settings.program) << 8));
    _programSent = true;
    const uint32_t key = accent ? _settings.note1 : _settings.note234;
    const uint32_t velocity = accent ? _settings.velocity1 : _settings.velocity234;
    out.SendShort((0x90 | channel) | (key << 8) | (velocity << 16));
}
