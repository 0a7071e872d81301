// Environment.h: environment variables of the process.
#pragma once

#include <optional>
#include <string>

// The value of an environment variable, or nothing when it is not set.
std::optional<std::string> GetEnvironmentValue(const std::string& name);
