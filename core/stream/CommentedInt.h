// CommentedInt.h: result record of an operation that can fail: an integer code and a message.
#pragma once

#include <cstdint>
#include <string>

// Code 0 is success; every other code belongs to the operation that produced it.
struct CommentedInt
{
    int32_t code = 0;
    std::string comment;

    explicit CommentedInt(int32_t c = 0) : code(c) {}
    // The comment is formatted with printf rules and cut to 1023 bytes. A text
    // that must appear verbatim (it may hold '%') goes in as the argument of "%s".
    CommentedInt(int32_t c, const char* format, ...) __attribute__((format(printf, 3, 4)));

    bool Succeeded() const { return code == 0; }
};

// Room for one formatted comment, terminating zero included.
inline constexpr std::size_t kCommentCapacity = 1024;
