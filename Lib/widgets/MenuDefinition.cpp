// MenuDefinition.cpp: parsing menu-definition texts into popup records.
#include "Lib/widgets/MenuDefinition.h"

#include "Lib/widgets/KeyDispatcher.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/tables/CommandManagerList.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"

#include <sstream>

void MenuPopup::AddEntry(int kind, const std::string& label, int code)
{
    MenuItem item;
    item.kind = kind;
    item.label = label;
    item.code = code;
    items.push_back(item);
}

void MenuPopup::AddSeparator()
{
    AddEntry(MenuItem::kSeparator, "", -1);
}

void MenuPopup::AddCommandItem(const std::string& label, int code, int flags)
{
    AddEntry(MenuItem::kCommand, label, code);
    items.back().checked = (flags & 1) != 0;
    items.back().grayed = (flags & 2) != 0;
}

void MenuPopup::AddSubmenu(const std::string& label, int popupIndex)
{
    AddEntry(MenuItem::kSubmenu, label, popupIndex);
}

void SelectMenuText(std::string& label, int language)
{
    if (label.find(';') == std::string::npos)
        return;
    std::vector<std::string> parts;
    Split(label, ';', parts);
    const size_t index = language >= 0 && static_cast<size_t>(language) < parts.size()
                             ? static_cast<size_t>(language)
                             : 0;
    std::string chosen = parts[index];
    if (parts.size() >= 3 && parts[1].ends_with("...") && !chosen.ends_with("..."))
        chosen += "...";
    label = chosen;
}

void SelectMenuText(std::string& label)
{
    SelectMenuText(label, GetLanguage());
}

void ReplaceCtrlKeyName(std::string& text)
{
    if (GetLanguage() == kGerman)
        return;
    const std::string upper = Upper(text);
    const size_t at = upper.find("STRG");
    if (at != std::string::npos)
        text.replace(at, 4, "Ctrl");
}

bool IsDynamicListName(const std::string& label)
{
    return label == "RECENTFILES" || label == "FAVORITES" || label == "TUTORIALS" ||
           label == "EXAMPLES" || label == "TEXTSTYLES";
}

MenuDefinition::MenuDefinition(CommandManagerList* commands, KeyDispatcher* keys)
    : _commands(commands), _keys(keys)
{
}

void MenuDefinition::ParseText(const std::string& text)
{
    std::istringstream in(text);
    ParseStream(in);
}

void MenuDefinition::ParseStream(std::istream& in)
{
    ClearPopups();
    ParseDefinition(in);
}

int MenuDefinition::ParseDefinition(std::istream& in)
{
    const int index = static_cast<int>(_popupVector.size());
    _popupVector.push_back(std::make_unique<MenuPopup>());
    bool submenuPending = false;
    std::string line;
    while (std::getline(in, line)) {
        Trim(line);
        bool columnBreak = false;
        if (!line.empty() && line[0] == '|') {
            line.erase(0, 1);
            Trim(line);
            columnBreak = true;
        }
        if (line.empty() || line[0] == '%')
            continue;
        if (line == "<") {
            submenuPending = true;
            continue;
        }
        if (line == ">")
            return index;
        if (line[0] == '-') {
            _popupVector[index]->AddSeparator();
            continue;
        }
        if (submenuPending) {
            submenuPending = false;
            const int sub = ParseDefinition(in);
            SelectMenuText(line);
            _popupVector[index]->AddSubmenu(line, sub);
            continue;
        }
        ParseItemLine(*_popupVector[index], line, columnBreak);
    }
    return index;
}

int MenuDefinition::ResolveCode(const std::string& name, bool* found) const
{
    const CommandRef ref = ResolveCommandName(name.c_str(), _commands);
    *found = !ref.IsNone();
    return *found ? ref.ToCode() : 0;
}

void MenuDefinition::ParseItemLine(MenuPopup& popup, std::string line, bool columnBreak)
{
    std::string label = line, command, shortcut;
    bool hasCommand = false;
    const size_t arrow = line.find("->");
    if (arrow != std::string::npos) {
        label = line.substr(0, arrow);
        command = line.substr(arrow + 2);
        Trim(label);
        Trim(command);
        hasCommand = true;
        const size_t tab = label.find("\\t");
        if (tab != std::string::npos) {
            shortcut = label.substr(tab + 2);
            label.erase(tab);
            Trim(label);
            Trim(shortcut);
        }
    }
    SelectMenuText(label);

    int code = 0;
    bool commandFound = false;
    if (command.empty()) {
        if (_itemCounter > 0)
            code = _itemCounter++;
    } else if (command[0] == '#') {
        code = Val(std::string_view(command).substr(1));
    } else if (_commands) {
        code = ResolveCode(command, &commandFound);
        if (!commandFound) {
            ReportProblem("Men\xFC-Error:\nKommando '%s' unbekannt!", command.c_str());
            return;
        }
    }

    if (_keys) {
        if (commandFound) {
            const KeyCode key = _keys->FindKeyOfCommand(CommandRef::FromCode(static_cast<uint16_t>(code)));
            if (key.code != 0)
                label += "\t" + key.GetMenuText();
        }
    } else if (hasCommand && !shortcut.empty()) {
        ReplaceCtrlKeyName(shortcut);
        label += "\t" + shortcut;
    }

    int flags = 0;
    if (label.starts_with("[*]")) {
        label.erase(0, 3);
        flags |= 1;
    }
    if (label.starts_with("[/]")) {
        label.erase(0, 3);
        flags |= 2;
    }
    popup.AddCommandItem(label, code, flags);
    popup.items.back().columnBreak = columnBreak;
}

void MenuDefinition::SetItems(const std::vector<std::string>& items)
{
    ClearPopups();
    _popupVector.push_back(std::make_unique<MenuPopup>());
    MenuPopup& popup = *_popupVector.back();
    const bool everyColumn = !items.empty() && items.front().empty();
    bool breakNext = false;
    int number = 1;
    for (const std::string& text : items) {
        if (text.empty()) {
            breakNext = true;
            continue;
        }
        if (text[0] == '-') {
            popup.AddSeparator();
            continue;
        }
        popup.AddCommandItem(text, number++, 0);
        popup.items.back().columnBreak = everyColumn || breakNext;
        breakNext = false;
    }
}

const std::string& MinimalMenuDefinition()
{
    // Seven language slots: English, German, Dutch, Danish, Swedish, French,
    // Czech (Windows-1252 escapes; the Czech slot in Windows-1250).
    static const std::string text =
        "<\n"
        "&File;&Datei;&Bestand;&Filer;&Arkiv;&Fichier;&Soubor\n"
        "&Open;\xD6&" "ffnen...;&Openen...;&\xC5" "bn...;\xD6&ppna...;&Ouvrir...;&Otev\xF8\xEDt... -> File_Load\n"
        "&Print;Drucken...;&Afdrukken...;&Udskriv...;&Skriv ut...;&Imprimer...;&Tisk... -> File_Print\n"
        "-\n"
        "&Quit;&Beenden;&Afsluiten;&Afslut;&Avsluta;&Quitter;&Konec -> Program_Exit\n"
        ">\n"
        "<\n"
        "&Help;&Hilfe;&Help;&Hj\xE6lp;&Hj\xE4lp;&Aide;&N\xE1pov\xEC" "da\n"
        "&Check for update;&Update pr\xFC" "fen;&Controleren op update;&S\xF8g efter opdatering;?;?;? -> Program_CheckUpdate\n"
        "Tavrin homepage;Tavrin-Homepage im Internet;Tavrin-homepage;Tavrin-hjemmeside;Tavrins hemsida;"
        "Site web de Tavrin;Domovsk\xE1 str\xE1nka Tavrin -> Program_Homepage\n"
        "Launch &TeamViewer;TeamViewer starten -> StartTeamViewer\n"
        "-\n"
        "&Paths;&Pfade...;&Paden...;&Stier...;&S\xF6kv\xE4gar...;&Chemins...;&Cesty... -> Dlg_Path\n"
        "-\n"
        "About Tavrin;\xDC" "ber Tavrin...;Over Tavrin...;Om Tavrin...;Om Tavrin...;\xC0 propos de Tavrin...;"
        "O programu Tavrin... -> Program_About\n"
        ">\n"
        ">\n";
    return text;
}

int PopupMenuBuilder::AddItem(const std::string& text)
{
    if (!text.starts_with("-"))
        ++_itemCount;
    ++_lineCount;
    if (_checkedNext)
        _text += "[*]";
    if (_grayedNext)
        _text += "[/]";
    _text += text + "\n";
    _checkedNext = _grayedNext = false;
    return _itemCount;
}

void PopupMenuBuilder::AddSeparator()
{
    _text += "-\n";
    ++_lineCount;
}

int PopupMenuBuilder::BeginSubmenu(const std::string& title)
{
    _text += "<\n" + title + "\n";
    _lineCount += 2;
    return 0;
}

void PopupMenuBuilder::EndSubmenu()
{
    _text += ">\n";
    ++_lineCount;
}
