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
//
// While a ScopedCompressionDeferral is open on the thread, a gathered stream
// that comes to its end is not compressed there: the deferral takes its input
// and answers the bytes that stand in its place, and those are what the caller
// is handed as the stream's output.
#pragma once

#include <cstddef>
#include <vector>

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

// Takes whole streams to be compressed later or elsewhere (see above).
class CompressionDeferral
{
public:
    virtual ~CompressionDeferral() = default;
    // A whole stream's input at its zlib level; returns what stands in for its output.
    virtual std::vector<unsigned char> Defer(std::vector<unsigned char> input, int level) = 0;
};

// Streams that end on this thread while it lives go to `deferral` (nullptr: none do).
class ScopedCompressionDeferral
{
public:
    explicit ScopedCompressionDeferral(CompressionDeferral* deferral);
    ~ScopedCompressionDeferral();
    ScopedCompressionDeferral(const ScopedCompressionDeferral&) = delete;
    ScopedCompressionDeferral& operator=(const ScopedCompressionDeferral&) = delete;

private:
    CompressionDeferral* _previous;
};

// A whole zlib stream of `size` bytes at zlib's `level`, byte for byte as a
// gathered stream comes out; empty when no compressor could be made. Any thread.
std::vector<unsigned char> CompressWholeStream(const unsigned char* data, size_t size, int level);
