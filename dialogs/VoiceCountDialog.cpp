// VoiceCountDialog.cpp: the voice-count question of the voice splitter.
#include "dialogs/VoiceCountDialog.h"

#include "core/text/Language.h"
#include "dialogs/ChoiceDialogs.h"

#include <algorithm>
#include <string>

int AskVoiceSplitCount(HWND window, int largest, int preset)
{
    const bool three = largest == 3;
    const std::string question =
        three ? _7_("The voice partially has 3 notes per chord.\nInto how many voices shall it be splitted?",
                    "Die Stimme hat teilweise 3 Noten pro Akkord.\nIn wie viele Stimmen soll sie aufgeteilt werden?", "",
                    "", "", "", "")
              : _7_("The voice partially has 3 or more notes per chord.\nInto how many voices shall it be splitted?",
                    "Die Stimme hat teilweise 3 oder mehr Noten pro Akkord.\nIn wie viele Stimmen soll sie aufgeteilt "
                    "werden?",
                    "", "", "", "", "");
    const std::string choices = three ? _7_("into &2 Voices|into &3 Voices", "in &2 Stimmen|in &3 Stimmen", "", "", "",
                                            "", "")
                                      : _7_("into &2 Voices|into &3 Voices|into &4 Voices",
                                            "in &2 Stimmen|in &3 Stimmen|in &4 Stimmen", "", "", "", "", "");
    // A chord of five or more notes presets the largest choice there is.
    int index = std::clamp(preset - 2, 0, three ? 1 : 2);
    DlgGenericRadio dialog(&index, _7_("Splitting the Voice", "Stimme aufteilen", "", "", "", "", ""), choices,
                           question);
    if (dialog.DoModal(ovWindow(window)) != 1)
        return 0;
    return index + 2;
}
