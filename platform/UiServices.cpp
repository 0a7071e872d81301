// UiServices.cpp: the headless message services and the installed instance.
#include "platform/UiServices.h"

#include <atomic>
#include <cstdio>

HeadlessUi::HeadlessUi(Sink sink) : _sink(std::move(sink)) {}

MessageAnswer HeadlessUi::ShowMessage(const std::string& text, const std::string& caption,
                                      MessageButtons, MessageIcon, MessageAnswer defaultAnswer)
{
    // The bytes go out as they are (Windows-1252): a log keeps what was said.
    const std::string line = caption + ": " + text;
    if (_sink) {
        _sink(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    return defaultAnswer;
}

namespace {

std::atomic<UiServices*> installedUi{nullptr};

UiServices& DefaultUi()
{
    static HeadlessUi headless;
    return headless;
}

} // namespace

UiServices& TheUi()
{
    UiServices* ui = installedUi.load();
    return ui ? *ui : DefaultUi();
}

void SetUiServices(UiServices* ui)
{
    installedUi.store(ui);
}
