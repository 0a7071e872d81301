// CommentedBool.h: result record of an operation that can fail: a success flag and a message.
#pragma once

#include <string>

struct CommentedBool
{
    bool ok = false;
    std::string comment;

    explicit CommentedBool(bool flag = false) : ok(flag) {}
    // Formatted as the comment of CommentedInt (printf rules, cut to 1023 bytes).
    CommentedBool(bool flag, const char* format, ...) __attribute__((format(printf, 3, 4)));
};
