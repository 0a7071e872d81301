// FileDamage.cpp: the damage report's text and the handler rule for our own bugs.
#include "core/stream/FileDamage.h"

#include <exception>
#include <utility>

FileDamage::FileDamage(const std::string& what, int64_t offset, std::string record)
    : std::runtime_error(what), _offset(offset), _record(std::move(record))
{
}

std::string FileDamage::Report() const
{
    std::string where;
    if (_offset >= 0)
        where = "at byte " + std::to_string(_offset);
    if (!_record.empty())
        where += (where.empty() ? "in " : ", in ") + _record;
    if (where.empty())
        return what();
    return std::string(what()) + "\n" + where;
}

std::string ReadFailureText(const std::exception& e)
{
    if (const auto* damage = dynamic_cast<const FileDamage*>(&e))
        return damage->Report();
    return e.what();
}

namespace {

int carryingOn = 0;   // live ScopedCarryOnPastOwnBugs (GUI thread, as the model)

} // namespace

ScopedCarryOnPastOwnBugs::ScopedCarryOnPastOwnBugs()
{
    ++carryingOn;
}

ScopedCarryOnPastOwnBugs::~ScopedCarryOnPastOwnBugs()
{
    --carryingOn;
}

void PassOnOwnBug()
{
#if defined(TAVRIN_CHECKED) || !defined(NDEBUG)
    if (carryingOn > 0)
        return;
    try {
        throw;
    } catch (const FileDamage&) {
        return;
    } catch (const ContentLimit&) {
        return;
    }
    // anything else leaves this function and the handler that called it
#endif
}
