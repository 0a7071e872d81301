// Environment.cpp: environment variables through the C library.
#include "platform/Environment.h"

#include <cstdlib>

std::optional<std::string> GetEnvironmentValue(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}
