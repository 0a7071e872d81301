// CommentedInt.cpp: the formatting constructor of the integer result record.
#include "core/stream/CommentedInt.h"

#include "core/text/BoundedFormat.h"

#include <cstdarg>

CommentedInt::CommentedInt(int32_t c, const char* format, ...) : code(c)
{
    va_list args;
    va_start(args, format);
    comment = VFormatBounded(kCommentCapacity, format, args);
    va_end(args);
}
