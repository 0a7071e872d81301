// Prompts.h: the program's small prompts for one whole number or one line
// of text. Range checks and messages are the callers' business.
#pragma once

#include "Lib/Dialog.h"

#include <string>

// Asks for a whole number: `title` is the caption, `label` stands left of the
// field, `value` is shown and replaced on OK. A field that does not begin with
// a number stores 0. False after Cancel, with `value` untouched. With
// `fixedPitch` the field uses the fixed-pitch font.
bool PromptNumber(ovWindow owner, const std::string& title, const std::string& label, int& value,
                  int fixedPitch = 1);
// The same for one line of text, taken as typed.
bool PromptString(ovWindow owner, const std::string& title, const std::string& label, std::string& value,
                  int fixedPitch = 1);

// The whole number a stream reads from the start of `text` (blanks, an
// optional sign, the digits; the rest ignored); 0 when there is none.
int PromptTextToInt(const std::string& text);

class DlgPrompt : public TDialog<DlgPrompt>
{
public:
    DlgPrompt(const std::string& title, const std::string& label, int& value, int fixedPitch);
    bool OnInitDialog() override;
    void DataExchange() override;

private:
    int& _value;
    std::string _label;
    int _fixedPitch;
};

class DlgPromptStr : public TDialog<DlgPromptStr>
{
public:
    DlgPromptStr(const std::string& title, const std::string& label, std::string& value, int fixedPitch);
    bool OnInitDialog() override;
    void DataExchange() override;

private:
    std::string& _value;
    std::string _label;
    int _fixedPitch;
};

// Makes the commands that ask for a number or a text (commands/pool's
// ArgumentPrompts) ask with these prompts over the main window. The other
// questions of that interface keep their headless answer until their
// choosers are installed. The quick-text entry editor's "Symbol" button gets
// the music-symbol chooser.
void InstallDialogPrompts();
