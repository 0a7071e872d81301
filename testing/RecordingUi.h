// RecordingUi.h: UI services for tests that keep every message as "caption: text"
// and let the test set the modifier keys.
#pragma once

#include "platform/UiServices.h"

#include <string>
#include <vector>

class RecordingUi : public UiServices
{
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons,
                              MessageIcon, MessageAnswer defaultAnswer) override
    {
        boxes.push_back(caption + ": " + text);
        return defaultAnswer;
    }
    bool IsShiftDown() const override { return shift; }
    bool IsCtrlDown() const override { return ctrl; }
    void Beep() override { ++beeps; }

    std::vector<std::string> boxes;
    bool shift = false;
    bool ctrl = false;
    int beeps = 0;
};

// Answers every yes/no question with `answer` (other boxes with their default),
// keeping the boxes.
class AnsweringUi : public RecordingUi
{
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                              MessageIcon icon, MessageAnswer defaultAnswer) override
    {
        RecordingUi::ShowMessage(text, caption, buttons, icon, defaultAnswer);
        return buttons == MessageButtons::YesNo ? answer : defaultAnswer;
    }
    MessageAnswer answer = MessageAnswer::No;
};
