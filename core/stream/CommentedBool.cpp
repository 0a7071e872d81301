// CommentedBool.cpp: the formatting constructor of the flag result record.
#include "core/stream/CommentedBool.h"

#include "core/text/BoundedFormat.h"
#include "core/stream/CommentedInt.h"

#include <cstdarg>

CommentedBool::CommentedBool(bool flag, const char* format, ...) : ok(flag)
{
    va_list args;
    va_start(args, format);
    comment = VFormatBounded(kCommentCapacity, format, args);
    va_end(args);
}
