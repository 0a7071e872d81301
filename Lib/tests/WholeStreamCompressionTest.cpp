// WholeStreamCompressionTest.cpp: streams gathered for whole compression
// inflate back to their input whatever the caller's chunks, answer zlib's
// calls with zlib's return codes, and streams outside a scope stay zlib's.
#include "Lib/WholeStreamCompression.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Page-like text: drawing operators with changing numbers.
Bytes PageText(size_t size)
{
    Bytes text;
    char line[64];
    for (unsigned i = 0; text.size() < size; ++i) {
        const int length = std::snprintf(line, sizeof line, "q 1 0 0 1 %u %u cm 0 0 m %u 7 l S Q\n", i * 37 % 5000,
                                         i * 11 % 7000, i % 90);
        text.insert(text.end(), line, line + length);
    }
    text.resize(size);
    return text;
}

Bytes Noise(size_t size)
{
    Bytes noise(size);
    unsigned state = 12345;
    for (unsigned char& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 23);
    }
    return noise;
}

// Inflates a whole zlib stream (with its dictionary, when it asks for one);
// `complete` says whether the stream came to its end.
Bytes Inflate(const Bytes& compressed, bool& complete, const Bytes& dictionary = {})
{
    z_stream stream{};
    EXPECT_EQ(inflateInit(&stream), Z_OK);
    Bytes output(1 << 16);
    Bytes result;
    stream.next_in = const_cast<unsigned char*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    int code = Z_OK;
    do {
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        code = inflate(&stream, Z_SYNC_FLUSH);
        if (code == Z_NEED_DICT)
            code = inflateSetDictionary(&stream, dictionary.data(), static_cast<uInt>(dictionary.size()));
        result.insert(result.end(), output.data(), stream.next_out);
    } while (code == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
    complete = code == Z_STREAM_END;
    inflateEnd(&stream);
    return result;
}

Bytes InflateWhole(const Bytes& compressed, const Bytes& dictionary = {})
{
    bool complete = false;
    Bytes result = Inflate(compressed, complete, dictionary);
    EXPECT_TRUE(complete);
    return result;
}

// A stream driven as Qt's PDF writer drives it: input in chunks of `inChunk`
// without flushing, then Z_FINISH with an output buffer of `outChunk` until
// the end; every call's return code is checked on the way.
Bytes Deflate(const Bytes& input, size_t inChunk, size_t outChunk, z_stream& stream)
{
    Bytes result;
    Bytes buffer(outChunk);
    EXPECT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
    auto take = [&] {
        result.insert(result.end(), buffer.data(), stream.next_out);
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
    };
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    for (size_t at = 0; at < input.size(); at += inChunk) {
        stream.next_in = const_cast<unsigned char*>(input.data() + at);
        stream.avail_in = static_cast<uInt>(std::min(inChunk, input.size() - at));
        while (stream.avail_in > 0) {
            EXPECT_EQ(deflate(&stream, Z_NO_FLUSH), Z_OK);
            take();
        }
    }
    int code = Z_OK;
    while ((code = deflate(&stream, Z_FINISH)) == Z_OK)
        take();
    EXPECT_EQ(code, Z_STREAM_END);
    take();
    EXPECT_EQ(deflateEnd(&stream), Z_OK);
    return result;
}

// zlib's own deflate, past the program's.
struct Zlib
{
    decltype(&::deflateInit_) init = reinterpret_cast<decltype(&::deflateInit_)>(::dlsym(RTLD_NEXT, "deflateInit_"));
    decltype(&::deflate) deflate = reinterpret_cast<decltype(&::deflate)>(::dlsym(RTLD_NEXT, "deflate"));
    decltype(&::deflateEnd) end = reinterpret_cast<decltype(&::deflateEnd)>(::dlsym(RTLD_NEXT, "deflateEnd"));
};

Bytes ZlibItself(const Bytes& input)
{
    const Zlib zlib;
    z_stream stream{};
    EXPECT_EQ(zlib.init(&stream, Z_DEFAULT_COMPRESSION, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))), Z_OK);
    Bytes result(deflateBound(nullptr, input.size()) + 64);
    stream.next_in = const_cast<unsigned char*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = result.data();
    stream.avail_out = static_cast<uInt>(result.size());
    EXPECT_EQ(zlib.deflate(&stream, Z_FINISH), Z_STREAM_END);
    result.resize(stream.total_out);
    zlib.end(&stream);
    return result;
}

} // namespace

TEST(WholeStreamCompression, GatheredStreamsInflateBackInChunksOfEverySize)
{
    struct Input
    {
        const char* name;
        Bytes bytes;
        size_t largest;  // compressed; noise may be stored
    };
    const Input inputs[] = {{"empty", {}, 16},
                            {"one byte", {'q'}, 16},
                            {"page text", PageText(300000), 300000 / 4},
                            {"noise", Noise(70000), 70000 + 70000 / 1000 + 16}};
    const struct
    {
        size_t in, out;
    } chunks[] = {{1, 1}, {7, 13}, {4096, 1}, {16384, 16384}, {1 << 20, 1 << 20}, {1 << 20, 3}};
    for (const Input& input : inputs)
        for (const auto& chunk : chunks) {
            SCOPED_TRACE(std::string(input.name) + ", chunks of " + std::to_string(chunk.in) + " in, " +
                         std::to_string(chunk.out) + " out");
            if (chunk.in == 1 && chunk.out == 1 && input.bytes.size() > 100000)
                continue;  // a call a byte both ways: the noise shows it as well
            const auto before = WholeStreamCompression::StreamsGathered();
            z_stream stream{};
            Bytes compressed;
            {
                const WholeStreamCompression scope;
                compressed = Deflate(input.bytes, chunk.in, chunk.out, stream);
            }
            EXPECT_EQ(WholeStreamCompression::StreamsGathered() - before, 1u);
            EXPECT_EQ(InflateWhole(compressed), input.bytes);
            EXPECT_EQ(stream.total_in, input.bytes.size());
            EXPECT_EQ(stream.total_out, compressed.size());
            EXPECT_EQ(stream.adler, adler32(adler32(0, nullptr, 0), input.bytes.data(), static_cast<uInt>(input.bytes.size())));
            EXPECT_LE(compressed.size(), input.largest);
        }
}

// Streams begun outside a scope, or by another thread while this one has a
// scope, are zlib's: their output is zlib's byte for byte, even when the
// stream goes on inside a scope. A stream begun in a scope outlives it.
TEST(WholeStreamCompression, StreamsOutsideAScopeAreZlibsOwn)
{
    const Bytes input = PageText(200000);
    const Bytes expected = ZlibItself(input);
    const auto before = WholeStreamCompression::StreamsGathered();
    z_stream stream{};
    EXPECT_EQ(Deflate(input, 5000, 4096, stream), expected);
    EXPECT_EQ(WholeStreamCompression::StreamsGathered(), before);

    Bytes elsewhere;
    {
        const WholeStreamCompression scope;
        std::thread other([&] {
            z_stream otherStream{};
            elsewhere = Deflate(input, 65536, 65536, otherStream);
        });
        other.join();
    }
    EXPECT_EQ(elsewhere, expected);
    EXPECT_EQ(WholeStreamCompression::StreamsGathered(), before);

    // Begun outside, finished inside.
    z_stream begun{};
    ASSERT_EQ(deflateInit(&begun, Z_DEFAULT_COMPRESSION), Z_OK);
    Bytes output(expected.size() + 1000);
    begun.next_in = const_cast<unsigned char*>(input.data());
    begun.avail_in = static_cast<uInt>(input.size() / 2);
    begun.next_out = output.data();
    begun.avail_out = static_cast<uInt>(output.size());
    ASSERT_EQ(deflate(&begun, Z_NO_FLUSH), Z_OK);
    {
        const WholeStreamCompression scope;
        begun.avail_in = static_cast<uInt>(input.size() - input.size() / 2);
        ASSERT_EQ(deflate(&begun, Z_FINISH), Z_STREAM_END);
        EXPECT_EQ(deflateEnd(&begun), Z_OK);
    }
    output.resize(begun.total_out);
    EXPECT_EQ(output, expected);
    EXPECT_EQ(WholeStreamCompression::StreamsGathered(), before);

    // Begun inside, finished outside.
    z_stream outlives{};
    Bytes compressed;
    {
        const WholeStreamCompression scope;
        ASSERT_EQ(deflateInit(&outlives, Z_DEFAULT_COMPRESSION), Z_OK);
    }
    compressed.resize(deflateBound(&outlives, input.size()));
    outlives.next_in = const_cast<unsigned char*>(input.data());
    outlives.avail_in = static_cast<uInt>(input.size());
    outlives.next_out = compressed.data();
    outlives.avail_out = static_cast<uInt>(compressed.size());
    ASSERT_EQ(deflate(&outlives, Z_FINISH), Z_STREAM_END);
    compressed.resize(outlives.total_out);
    EXPECT_EQ(deflateEnd(&outlives), Z_OK);
    EXPECT_EQ(WholeStreamCompression::StreamsGathered() - before, 1u);
    EXPECT_EQ(InflateWhole(compressed), input);
}

// Each case's calls return what zlib's return on its own stream: the case runs
// once outside a scope (zlib) and once inside (gathered).
TEST(WholeStreamCompression, CallsAnswerWithZlibsReturnCodes)
{
    const Bytes input = PageText(50000);
    struct Case
    {
        const char* name;
        std::function<std::vector<int>(z_stream&, Bytes&)> calls;  // on a stream begun at the default level
    };
    auto feed = [&](z_stream& stream, Bytes& output, size_t size) {
        stream.next_in = const_cast<unsigned char*>(input.data());
        stream.avail_in = static_cast<uInt>(size);
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
    };
    const Case cases[] = {
        {"unknown flushes", [&](z_stream& s, Bytes& out) {
             feed(s, out, 100);
             return std::vector<int>{deflate(&s, 7), deflate(&s, -1), deflateEnd(&s)};
         }},
        {"no output buffer", [&](z_stream& s, Bytes& out) {
             feed(s, out, 100);
             s.next_out = nullptr;
             return std::vector<int>{deflate(&s, Z_NO_FLUSH), deflateEnd(&s)};
         }},
        {"input without a pointer", [&](z_stream& s, Bytes& out) {
             feed(s, out, 100);
             s.next_in = nullptr;
             return std::vector<int>{deflate(&s, Z_NO_FLUSH), deflateEnd(&s)};
         }},
        {"no room for output", [&](z_stream& s, Bytes& out) {
             feed(s, out, 100);
             s.avail_out = 0;
             return std::vector<int>{deflate(&s, Z_FINISH), deflateEnd(&s)};
         }},
        {"nothing to do twice", [&](z_stream& s, Bytes& out) {
             feed(s, out, 100);
             const int first = deflate(&s, Z_NO_FLUSH);
             return std::vector<int>{first, deflate(&s, Z_NO_FLUSH), deflateEnd(&s)};
         }},
        {"calls after the end", [&](z_stream& s, Bytes& out) {
             feed(s, out, input.size());
             const int end = deflate(&s, Z_FINISH);
             const int again = deflate(&s, Z_FINISH);
             const int noFlush = deflate(&s, Z_NO_FLUSH);
             s.next_in = const_cast<unsigned char*>(input.data());
             s.avail_in = 10;
             return std::vector<int>{end, again, noFlush, deflate(&s, Z_FINISH), deflateEnd(&s)};
         }},
        {"ended before its end", [&](z_stream& s, Bytes& out) {
             feed(s, out, 1000);
             return std::vector<int>{deflate(&s, Z_NO_FLUSH), deflateEnd(&s)};
         }},
        {"ended unused", [&](z_stream& s, Bytes&) { return std::vector<int>{deflateEnd(&s)}; }},
        {"a dictionary too late, or none", [&](z_stream& s, Bytes& out) {
             const int none = deflateSetDictionary(&s, nullptr, 0);
             feed(s, out, 1000);
             const int first = deflate(&s, Z_NO_FLUSH);
             return std::vector<int>{none, first, deflateSetDictionary(&s, input.data(), 100), deflateEnd(&s)};
         }},
        {"a gzip header", [&](z_stream& s, Bytes&) {
             gz_header header{};
             return std::vector<int>{deflateSetHeader(&s, &header), deflateEnd(&s)};
         }},
        {"parameters out of range", [&](z_stream& s, Bytes&) {
             return std::vector<int>{deflateParams(&s, 10, Z_DEFAULT_STRATEGY), deflateParams(&s, 5, 9),
                                     deflateParams(&s, 2, Z_DEFAULT_STRATEGY), deflateEnd(&s)};
         }},
        {"priming out of range", [&](z_stream& s, Bytes&) {
             return std::vector<int>{deflatePrime(&s, 17, 0), deflateEnd(&s)};
         }},
        {"a stream copied by hand", [&](z_stream& s, Bytes& out) {
             feed(s, out, 100);
             z_stream moved = s;
             return std::vector<int>{deflate(&moved, Z_FINISH), deflateEnd(&moved), deflateEnd(&s)};
         }},
        {"no stream", [&](z_stream& s, Bytes&) {
             return std::vector<int>{deflate(nullptr, Z_FINISH), deflateEnd(nullptr), deflateEnd(&s)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> codes[2];
        for (int inside = 0; inside < 2; ++inside) {
            const auto before = WholeStreamCompression::StreamsGathered();
            std::optional<WholeStreamCompression> scope;
            if (inside)
                scope.emplace();
            z_stream stream{};
            Bytes output(100000);
            ASSERT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
            codes[inside] = c.calls(stream, output);
            EXPECT_EQ(WholeStreamCompression::StreamsGathered() - before, inside ? 1u : 0u);
        }
        EXPECT_EQ(codes[1], codes[0]);
    }

    // Beginning a stream: the same refusals.
    for (int inside = 0; inside < 2; ++inside) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        std::optional<WholeStreamCompression> scope;
        if (inside)
            scope.emplace();
        z_stream stream{};
        EXPECT_EQ(deflateInit_(&stream, 6, "2.0", static_cast<int>(sizeof(z_stream))), Z_VERSION_ERROR);
        EXPECT_EQ(deflateInit_(&stream, 6, ZLIB_VERSION, 12), Z_VERSION_ERROR);
        EXPECT_EQ(deflateInit_(&stream, 12, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))), Z_STREAM_ERROR);
        EXPECT_EQ(deflateInit_(nullptr, 6, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))), Z_STREAM_ERROR);
    }
}

// The calls that need zlib's stream after all (a flush before the end, a
// dictionary) and the ones a gathered stream answers itself (new parameters,
// tuning, a reset): each stream inflates back to what it was given, and a
// sync or full flush hands out its input so far at once.
TEST(WholeStreamCompression, StreamsInflateBackAfterEveryOtherCall)
{
    const Bytes input = PageText(120000);
    const size_t half = input.size() / 2;
    const Bytes dictionary(input.begin(), input.begin() + 2000);
    struct Case
    {
        const char* name;
        int flush;  // used on the first half
        std::function<void(z_stream&)> before;  // before the first half
        std::function<void(z_stream&)> between;  // between the halves
        bool syncsFirstHalf;  // the output so far inflates to the first half
        const Bytes* dictionary;
    };
    const Case cases[] = {
        {"sync flush", Z_SYNC_FLUSH, nullptr, nullptr, true, nullptr},
        {"full flush", Z_FULL_FLUSH, nullptr, nullptr, true, nullptr},
        {"partial flush", Z_PARTIAL_FLUSH, nullptr, nullptr, false, nullptr},
        {"block", Z_BLOCK, nullptr, nullptr, false, nullptr},
        {"new level", Z_NO_FLUSH, nullptr,
         [](z_stream& s) { EXPECT_EQ(deflateParams(&s, 1, Z_DEFAULT_STRATEGY), Z_OK); }, false, nullptr},
        {"another strategy", Z_NO_FLUSH, [](z_stream& s) { EXPECT_EQ(deflateParams(&s, 6, Z_HUFFMAN_ONLY), Z_OK); },
         nullptr, false, nullptr},
        {"a dictionary", Z_NO_FLUSH,
         [&](z_stream& s) {
             EXPECT_EQ(deflateSetDictionary(&s, dictionary.data(), static_cast<uInt>(dictionary.size())), Z_OK);
         },
         nullptr, false, &dictionary},
        {"tuned, then a sync flush", Z_SYNC_FLUSH, [](z_stream& s) { EXPECT_EQ(deflateTune(&s, 8, 16, 32, 64), Z_OK); },
         nullptr, true, nullptr},
        {"a reset between", Z_NO_FLUSH, nullptr, [](z_stream& s) { EXPECT_EQ(deflateReset(&s), Z_OK); }, false,
         nullptr},
    };
    // More than six bytes at a time: a flush that ends a full buffer starts another marker.
    for (const size_t outChunk : {size_t{7}, size_t{5000}, size_t{1} << 20})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", output chunks of " + std::to_string(outChunk));
            const WholeStreamCompression scope;
            z_stream stream{};
            ASSERT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
            Bytes compressed;
            Bytes buffer(outChunk);
            auto run = [&](const unsigned char* data, size_t size, int flush) {
                stream.next_in = const_cast<unsigned char*>(data);
                stream.avail_in = static_cast<uInt>(size);
                int code = Z_OK;
                do {
                    stream.next_out = buffer.data();
                    stream.avail_out = static_cast<uInt>(buffer.size());
                    code = deflate(&stream, flush);
                    compressed.insert(compressed.end(), buffer.data(), stream.next_out);
                } while (code == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0 || flush == Z_FINISH));
                return code;
            };
            if (c.before)
                c.before(stream);
            const int code = run(input.data(), half, c.flush);
            ASSERT_TRUE(code == Z_OK || code == Z_BUF_ERROR) << code;
            if (c.syncsFirstHalf) {
                bool complete = true;
                EXPECT_EQ(Inflate(compressed, complete), Bytes(input.begin(), input.begin() + half));
                EXPECT_FALSE(complete);
            }
            const bool reset = std::string(c.name) == "a reset between";
            if (c.between)
                c.between(stream);
            if (reset)
                compressed.clear();
            ASSERT_EQ(run(input.data() + half, input.size() - half, Z_FINISH), Z_STREAM_END);
            EXPECT_EQ(stream.total_out, compressed.size());
            EXPECT_EQ(deflateEnd(&stream), Z_OK);
            EXPECT_EQ(InflateWhole(compressed, c.dictionary ? *c.dictionary : Bytes{}),
                      reset ? Bytes(input.begin() + half, input.end()) : input);
        }
}

TEST(WholeStreamCompression, CopiesBoundsAndPendingOutputOfAGatheredStream)
{
    const Bytes input = PageText(100000);
    const WholeStreamCompression scope;
    z_stream stream{};
    ASSERT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
    // One call with a buffer of the bound finishes the stream.
    Bytes whole(deflateBound(&stream, input.size()));
    Bytes start(10);
    stream.next_in = const_cast<unsigned char*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size() / 2);
    stream.next_out = start.data();
    stream.avail_out = static_cast<uInt>(start.size());
    ASSERT_EQ(deflate(&stream, Z_NO_FLUSH), Z_OK);
    unsigned pending = 1;
    int bits = 1;
    EXPECT_EQ(deflatePending(&stream, &pending, &bits), Z_OK);
    EXPECT_EQ(pending, 0u);
    EXPECT_EQ(bits, 0);

    z_stream copy{};
    ASSERT_EQ(deflateCopy(&copy, &stream), Z_OK);
    for (z_stream* s : {&stream, &copy}) {
        s->next_in = const_cast<unsigned char*>(input.data() + input.size() / 2);
        s->avail_in = static_cast<uInt>(input.size() - input.size() / 2);
        s->next_out = whole.data();
        s->avail_out = static_cast<uInt>(whole.size());
        ASSERT_EQ(deflate(s, Z_FINISH), Z_STREAM_END);
        EXPECT_EQ(InflateWhole(Bytes(whole.begin(), whole.begin() + static_cast<long>(s->total_out))), input);
        EXPECT_EQ(deflateEnd(s), Z_OK);
    }

    // The output waiting after a small buffer, and the last window of input.
    ASSERT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
    stream.next_in = const_cast<unsigned char*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = start.data();
    stream.avail_out = static_cast<uInt>(start.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_OK);
    Bytes window(32768);
    uInt windowSize = 0;
    EXPECT_EQ(deflateGetDictionary(&stream, window.data(), &windowSize), Z_OK);
    EXPECT_EQ(window, Bytes(input.end() - 32768, input.end()));
    EXPECT_EQ(windowSize, 32768u);
    EXPECT_EQ(deflatePending(&stream, &pending, &bits), Z_OK);
    Bytes rest(pending + 100);
    stream.next_out = rest.data();
    stream.avail_out = static_cast<uInt>(rest.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(stream.avail_out, 100u);
    EXPECT_EQ(deflateEnd(&stream), Z_OK);
}
