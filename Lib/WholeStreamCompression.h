// WholeStreamCompression.h: the PDF writer's streams compressed in one piece.
//
// Qt's PDF writer compresses each of its streams (page contents, fonts,
// pictures) through zlib's streaming calls, a chunk at a time. While a
// WholeStreamCompression lives, the streams that this thread begins with
// deflateInit_ are gathered instead and compressed whole by libdeflate when
// the caller finishes them, at the same ratio in far less time; the result is
// handed out over as many calls as the caller's buffer needs, with zlib's
// return codes. A gathered stream answers the other calls of zlib's deflate
// interface itself; one that asks for a flush before the end, a dictionary or
// primed bits goes on in a zlib stream of its own from there. Streams begun
// outside a scope, by other threads, or with deflateInit2_ (raw and gzip
// streams) are zlib's own, and so are all their calls.
// A scope is begun and ended on one thread; streams outlive it unharmed.
#pragma once

class WholeStreamCompression
{
public:
    WholeStreamCompression();
    ~WholeStreamCompression();
    WholeStreamCompression(const WholeStreamCompression&) = delete;
    WholeStreamCompression& operator=(const WholeStreamCompression&) = delete;

    // Streams gathered (begun inside a scope) since the process began, by any thread.
    static unsigned long long StreamsGathered();
};
