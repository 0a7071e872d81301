// MidiChoosers.cpp: MIDI note names and the program, channel and pitch popup menus.
#include "dialogs/MidiChoosers.h"

#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupChoice.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"

#include <cctype>

namespace {

std::vector<std::string> BuildNoteNameTable(bool german)
{
    static const char* const kSteps[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "", ""};
    std::vector<std::string> table;
    table.reserve(128);
    for (int note = 0; note < 128; ++note) {
        const int octave = note / 12;
        const int step = note % 12;
        std::string name = kSteps[step];
        if (step == 10)
            name = german ? "B" : "Bb";
        else if (step == 11)
            name = german ? "H" : "B";
        // Three octaves below the great octave carry the marks 3, 2, 1 in
        // upper case; from the small octave on the names are lower case.
        if (octave >= 4)
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (octave <= 2)
            name += std::to_string(3 - octave);
        else if (octave >= 5)
            name += std::to_string(octave - 4);
        table.push_back(name);
    }
    return table;
}

// A menu line: a column break before it, the check mark, the text.
std::string MenuLine(const std::string& text, bool columnBreak, bool checked)
{
    return std::string(columnBreak ? "|" : "") + (checked ? "[*]" : "") + text;
}

} // namespace

const std::vector<std::string>& MidiNoteNames(bool german)
{
    static const std::vector<std::string> germanTable = BuildNoteNameTable(true);
    static const std::vector<std::string> otherTable = BuildNoteNameTable(false);
    return german ? germanTable : otherTable;
}

const std::vector<std::string>& MidiNoteNames()
{
    return MidiNoteNames(GetLanguage() == 1);
}

int FindNoteName(const std::string& text)
{
    return FindGMProgram(text, MidiNoteNames());
}

std::string ProgramButtonText(int program)
{
    if (program < 0 || program > 127)
        return "-";
    return std::to_string(program + 1) + " " + GMProgramNames()[static_cast<size_t>(program)];
}

bool SelectMidiProgram(int& program, HWND control)
{
    PopupMenuBuilder menu;
    for (int i = 0; i < 128; ++i) {
        if (i > 0 && i % 8 == 0 && i % 32 != 0)
            menu.AddSeparator();
        // Counted from 1 while the program says so (it does from start-up on).
        const int shown = i + (AppSettings::_midiProgBase1 ? 1 : 0);
        menu.AddItem(MenuLine(std::to_string(shown) + "\t" + GMProgramNames()[static_cast<size_t>(i)],
                              i > 0 && i % 32 == 0, i == program));
    }
    const int chosen = ShowPopupMenuBelow(control, menu);
    if (chosen < 1 || chosen > 128)
        return false;
    program = chosen - 1;
    return true;
}

bool SelectMidiChannel(int& channel, HWND control)
{
    PopupMenuBuilder menu;
    for (int i = 0; i < 16; ++i)
        menu.AddItem(MenuLine(std::to_string(i + 1), i > 0 && i % 4 == 0, i == channel));
    const int chosen = ShowPopupMenuBelow(control, menu);
    if (chosen < 1 || chosen > 16)
        return false;
    channel = chosen - 1;
    return true;
}

bool SelectMidiPitch(int& pitch, HWND control, const std::vector<std::string>& names, int octaves, int first)
{
    PopupMenuBuilder menu;
    const int count = 12 * octaves;
    for (int k = 0; k < count && first + k < static_cast<int>(names.size()); ++k)
        menu.AddItem(MenuLine(names[static_cast<size_t>(first + k)], k > 0 && k % 12 == 0, first + k == pitch));
    const int chosen = ShowPopupMenuBelow(control, menu);
    if (chosen < 1 || chosen > count)
        return false;
    pitch = first + chosen - 1;
    return true;
}
