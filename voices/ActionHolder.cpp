// ActionHolder.cpp: actions, their holder, their Oxel and binary forms, and the guarded runner.
#include "voices/ActionHolder.h"

#include "core/stream/BinaryStream.h"
#include "voices/ActionRunner.h"
#include "voices/OxelWriter.h"

#include <algorithm>

namespace {

class DroppingRunner : public ActionRunner
{
public:
    void Post(const std::string&) override {}
};

DroppingRunner gDefaultRunner;
ActionRunner* gRunner = nullptr;

}  // namespace

ActionRunner& TheActionRunner()
{
    return gRunner ? *gRunner : gDefaultRunner;
}

void SetActionRunner(ActionRunner* runner)
{
    gRunner = runner;
}

ScopedActionRunner::ScopedActionRunner(ActionRunner* runner) : _previous(gRunner)
{
    gRunner = runner;
}

ScopedActionRunner::~ScopedActionRunner()
{
    gRunner = _previous;
}

const std::vector<std::string>& AllowedActionCommands()
{
    static const std::vector<std::string> names = {"Play",     "Stop",     "ZoomIn",    "ZoomOut",
                                                   "NextPage", "PrevPage", "FirstPage", "LastPage"};
    return names;
}

bool IsAllowedActionCommand(const std::string& name)
{
    const auto& names = AllowedActionCommands();
    long start = 0, length = 0;
    return std::find(names.begin(), names.end(), name) != names.end() ||
           ParseEditImportAction(name, start, length);
}

bool ParseEditImportAction(const std::string& text, long& start, long& length)
{
    static const std::string kHead = "EditImportFile(";
    if (text.size() < kHead.size() + 4 || text.compare(0, kHead.size(), kHead) != 0 || text.back() != ')')
        return false;
    const auto number = [](const std::string& digits, long& value) {
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        value = std::stol(digits);
        return true;
    };
    const std::string inner = text.substr(kHead.size(), text.size() - kHead.size() - 1);
    const size_t comma = inner.find(',');
    return comma != std::string::npos && number(inner.substr(0, comma), start) &&
           number(inner.substr(comma + 1), length);
}

void Action::Execute() const
{
    if (IsAllowedActionCommand(_text))
        TheActionRunner().Post(std::string(_text));
}

void ActionHolder::CreateAction(const std::string& text)
{
    _pAction = std::make_unique<Action>(text);
}

void ActionHolder::SetAction(const std::string& text)
{
    if (_pAction)
        _pAction->_text = text;
    else
        CreateAction(text);
}

void ActionHolder::WriteAction(OxelWriter& w) const
{
    if (_pAction)
        w << " action=\"" << _pAction->_text << "\"";
}

void ActionHolder::SerializeAction(BinaryStream& s)
{
    // Written as it stands, without a copy: an undo snapshot writes the text of every event.
    if (s._writing && _pAction) {
        s.Serialize(_pAction->_text);
        return;
    }
    std::string text;
    s.Serialize(text);
    if (!s._writing && !text.empty())
        SetAction(text);
}

std::string ActionHolder::DumpAction() const
{
    if (!_pAction)
        return {};
    return " action = " + _pAction->_text + "\n pressed=" + std::to_string(_pAction->_pressed ? 1 : 0) +
           ", hovered=" + std::to_string(_pAction->_hovered ? 1 : 0) + "\n";
}
