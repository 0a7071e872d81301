// WholeStreamCompression.cpp: zlib's deflate interface, gathered for libdeflate.
//
// The program itself defines zlib's deflate functions: a definition in the
// executable comes before the shared library's for every caller, Qt and zlib
// itself included, and the library's own are found with RTLD_NEXT. A stream
// is ours when its state is one we made (a list of them, never a guess from
// memory zlib owns); every call on any other stream is only passed on, so no
// call ever reaches zlib with our state.
#include "Lib/WholeStreamCompression.h"

#include <libdeflate.h>
#include <zlib.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

namespace {

template <typename Function>
Function Find(const char* name)
{
    void* found = ::dlsym(RTLD_NEXT, name);
    if (!found) {
        std::fprintf(stderr, "Tavrin: zlib's %s was not found (%s)\n", name, ::dlerror());
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

// zlib's own functions.
struct Zlib
{
#define TAVRIN_ZLIB_FUNCTION(name) decltype(&::name) name = Find<decltype(&::name)>(#name)
    TAVRIN_ZLIB_FUNCTION(deflateInit_);
    TAVRIN_ZLIB_FUNCTION(deflate);
    TAVRIN_ZLIB_FUNCTION(deflateEnd);
    TAVRIN_ZLIB_FUNCTION(deflateReset);
    TAVRIN_ZLIB_FUNCTION(deflateResetKeep);
    TAVRIN_ZLIB_FUNCTION(deflateBound);
    TAVRIN_ZLIB_FUNCTION(deflateParams);
    TAVRIN_ZLIB_FUNCTION(deflateTune);
    TAVRIN_ZLIB_FUNCTION(deflatePending);
    TAVRIN_ZLIB_FUNCTION(deflatePrime);
    TAVRIN_ZLIB_FUNCTION(deflateSetDictionary);
    TAVRIN_ZLIB_FUNCTION(deflateGetDictionary);
    TAVRIN_ZLIB_FUNCTION(deflateSetHeader);
    TAVRIN_ZLIB_FUNCTION(deflateCopy);
#undef TAVRIN_ZLIB_FUNCTION
};

const Zlib& Library()
{
    static const Zlib zlib;
    return zlib;
}

constexpr int kDefaultLevel = 6;  // zlib's Z_DEFAULT_COMPRESSION
constexpr size_t kWindow = 32768;
constexpr int kNoDeflateYet = -2;  // zlib's last flush before the first deflate call

// A gathered stream. Until its end (or a flush before it) it holds its input;
// `output` is then the whole compressed stream, or, once the stream has gone
// on in a zlib stream of its own (`demoted`), that stream's output not yet
// handed out.
struct Gathered
{
    z_streamp owner = nullptr;
    int level = kDefaultLevel;
    int strategy = Z_DEFAULT_STRATEGY;
    int lastFlush = kNoDeflateYet;
    bool finished = false;
    bool demoted = false;
    std::vector<unsigned char> input;
    std::vector<unsigned char> output;
    size_t handedOut = 0;
    z_stream inner{};
};

std::mutex gMutex;
std::atomic<size_t> gLive{0};
std::atomic<unsigned long long> gGathered{0};
thread_local int tDepth = 0;
thread_local CompressionDeferral* tDeferral = nullptr;

std::unordered_set<const void*>& States()  // under gMutex; never destroyed, as streams may end at exit
{
    static auto* states = new std::unordered_set<const void*>;
    return *states;
}

void Remember(Gathered* gathered)
{
    const std::lock_guard lock(gMutex);
    States().insert(gathered);
    gLive.fetch_add(1, std::memory_order_release);
}

void Forget(Gathered* gathered)
{
    const std::lock_guard lock(gMutex);
    States().erase(gathered);
    gLive.fetch_sub(1, std::memory_order_release);
}

// The stream's state when it is one of ours.
Gathered* Ours(z_streamp strm)
{
    if (!strm || gLive.load(std::memory_order_acquire) == 0)
        return nullptr;
    const void* state = strm->state;
    const std::lock_guard lock(gMutex);
    return States().count(state) ? static_cast<Gathered*>(const_cast<void*>(state)) : nullptr;
}

// One compressor a level and thread, kept: making one costs more than a small stream.
class Compressors
{
public:
    Compressors() = default;
    Compressors(const Compressors&) = delete;
    Compressors& operator=(const Compressors&) = delete;
    ~Compressors()
    {
        for (libdeflate_compressor* compressor : _byLevel)
            if (compressor)
                libdeflate_free_compressor(compressor);
    }
    libdeflate_compressor* At(int level)
    {
        libdeflate_compressor*& compressor = _byLevel[level];
        if (!compressor)
            compressor = libdeflate_alloc_compressor(level);
        return compressor;
    }

private:
    libdeflate_compressor* _byLevel[10] = {};
};

thread_local Compressors tCompressors;

void Gather(Gathered& gathered, z_streamp strm)
{
    if (strm->avail_in == 0)
        return;
    gathered.input.insert(gathered.input.end(), strm->next_in, strm->next_in + strm->avail_in);
    strm->adler = libdeflate_adler32(static_cast<uint32_t>(strm->adler), strm->next_in, strm->avail_in);
    strm->total_in += strm->avail_in;
    strm->next_in += strm->avail_in;
    strm->avail_in = 0;
}

// libdeflate's level for zlib's: zlib's default comes out 2 % smaller at
// libdeflate's 5 (measured on the Ninth's PDF; its 6 is 4 % smaller again but
// costs a tenth more, its 4 is 1.4 % larger); the others keep their number.
int LibdeflateLevel(int zlibLevel)
{
    return zlibLevel == kDefaultLevel ? 5 : zlibLevel;
}

bool Compress(const unsigned char* data, size_t size, int level, std::vector<unsigned char>& output)
{
    libdeflate_compressor* compressor = tCompressors.At(LibdeflateLevel(level));
    if (!compressor)
        return false;
    output.resize(libdeflate_zlib_compress_bound(compressor, size));
    output.resize(libdeflate_zlib_compress(compressor, data, size, output.data(), output.size()));
    return !output.empty();
}

bool CompressWhole(Gathered& gathered)
{
    if (tDeferral) {
        gathered.output = tDeferral->Defer(std::move(gathered.input), gathered.level);
        gathered.input = {};
        gathered.finished = true;
        return true;
    }
    gathered.finished = Compress(gathered.input.data(), gathered.input.size(), gathered.level, gathered.output);
    return gathered.finished;
}

// Copies what the caller's buffer takes of the output not yet handed out.
void HandOut(Gathered& gathered, z_streamp strm)
{
    const size_t size = std::min<size_t>(strm->avail_out, gathered.output.size() - gathered.handedOut);
    if (size > 0)
        std::memcpy(strm->next_out, gathered.output.data() + gathered.handedOut, size);
    strm->next_out += size;
    strm->avail_out -= static_cast<uInt>(size);
    strm->total_out += size;
    gathered.handedOut += size;
    if (gathered.demoted && gathered.handedOut == gathered.output.size()) {
        gathered.output.clear();
        gathered.handedOut = 0;
    }
}

bool Waiting(const Gathered& gathered)
{
    return gathered.handedOut < gathered.output.size();
}

// Runs `call` on the zlib stream with the caller's input, and room for its
// output behind what already waits to be handed out.
template <typename Call>
int IntoWaiting(Gathered& gathered, z_streamp strm, Call call)
{
    constexpr size_t kRoom = size_t{1} << 18;
    z_stream& inner = gathered.inner;
    inner.next_in = strm->next_in;
    inner.avail_in = strm->avail_in;
    int result = Z_OK;
    do {
        const size_t used = gathered.output.size();
        gathered.output.resize(used + kRoom);
        inner.next_out = gathered.output.data() + used;
        inner.avail_out = static_cast<uInt>(kRoom);
        result = call();
        gathered.output.resize(used + (kRoom - inner.avail_out));
    } while (result == Z_OK && (inner.avail_out == 0 || inner.avail_in > 0));
    strm->total_in += inner.avail_in < strm->avail_in ? strm->avail_in - inner.avail_in : 0;
    strm->next_in = inner.next_in;
    strm->avail_in = inner.avail_in;
    strm->adler = inner.adler;
    strm->msg = inner.msg;
    return result;
}

// Goes on in a zlib stream of its own: what was gathered is compressed there
// at once, its output waiting to be handed out first.
int Demote(Gathered& gathered, z_streamp strm)
{
    if (gathered.demoted)
        return Z_OK;
    z_stream& inner = gathered.inner;
    inner = z_stream{};
    inner.zalloc = strm->zalloc;
    inner.zfree = strm->zfree;
    inner.opaque = strm->opaque;
    int result = Library().deflateInit_(&inner, gathered.level, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
    if (result != Z_OK)
        return result;
    if (gathered.strategy != Z_DEFAULT_STRATEGY)
        Library().deflateParams(&inner, gathered.level, gathered.strategy);  // no input yet: nothing to write
    gathered.demoted = true;
    gathered.output.clear();
    gathered.handedOut = 0;
    z_stream input{};  // the gathered input, already counted in the caller's stream
    input.next_in = gathered.input.data();
    for (size_t left = gathered.input.size(); left > 0 && result == Z_OK;) {
        input.avail_in = static_cast<uInt>(std::min<size_t>(left, size_t{1} << 30));
        left -= input.avail_in;
        result = IntoWaiting(gathered, &input, [&] { return Library().deflate(&inner, Z_NO_FLUSH); });
    }
    gathered.input = {};
    return result;
}

// The caller's call on the zlib stream, on the caller's buffers.
int DeflateDemoted(Gathered& gathered, z_streamp strm, int flush)
{
    const bool waited = Waiting(gathered);
    if (waited) {
        HandOut(gathered, strm);
        if (Waiting(gathered) || strm->avail_out == 0)
            return Z_OK;
    }
    z_stream& inner = gathered.inner;
    inner.next_in = strm->next_in;
    inner.avail_in = strm->avail_in;
    inner.next_out = strm->next_out;
    inner.avail_out = strm->avail_out;
    const int result = Library().deflate(&inner, flush);
    strm->total_in += strm->avail_in - inner.avail_in;
    strm->total_out += strm->avail_out - inner.avail_out;
    strm->next_in = inner.next_in;
    strm->avail_in = inner.avail_in;
    strm->next_out = inner.next_out;
    strm->avail_out = inner.avail_out;
    strm->adler = inner.adler;
    strm->data_type = inner.data_type;
    strm->msg = inner.msg;
    return result == Z_BUF_ERROR && waited ? Z_OK : result;
}

void Clear(Gathered& gathered)
{
    if (gathered.demoted)
        Library().deflateEnd(&gathered.inner);
    gathered.demoted = false;
    gathered.finished = false;
    gathered.lastFlush = kNoDeflateYet;
    gathered.input.clear();
    gathered.output.clear();
    gathered.handedOut = 0;
}

int Reset(Gathered& gathered, z_streamp strm)
{
    Clear(gathered);
    strm->total_in = 0;
    strm->total_out = 0;
    strm->msg = nullptr;
    strm->adler = 1;
    strm->data_type = Z_UNKNOWN;
    return Z_OK;
}

// zlib's answer when memory runs out: no exception may cross zlib's callers.
template <typename Call>
int OrOutOfMemory(Call call) noexcept
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return Z_MEM_ERROR;
    }
}

int DeflateGathered(Gathered& gathered, z_streamp strm, int flush)
{
    if (gathered.demoted)
        return DeflateDemoted(gathered, strm, flush);
    if (!gathered.finished) {
        if (flush == Z_NO_FLUSH) {
            if (strm->avail_in == 0 && gathered.lastFlush != kNoDeflateYet)
                return Z_BUF_ERROR;
            gathered.lastFlush = flush;
            Gather(gathered, strm);
            return Z_OK;
        }
        gathered.lastFlush = flush;
        if (flush == Z_FINISH)
            Gather(gathered, strm);
        if (flush != Z_FINISH || !CompressWhole(gathered)) {
            // A flush before the end needs the output so far at once.
            const int result = Demote(gathered, strm);
            return result == Z_OK ? DeflateDemoted(gathered, strm, flush) : result;
        }
    } else if (strm->avail_in != 0) {
        return Z_BUF_ERROR;  // input after the end
    }
    HandOut(gathered, strm);
    return Waiting(gathered) ? Z_OK : Z_STREAM_END;
}

} // namespace

extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int stream_size)
{
    if (tDepth == 0)
        return Library().deflateInit_(strm, level, version, stream_size);
    if (!version || version[0] != ZLIB_VERSION[0] || stream_size != static_cast<int>(sizeof(z_stream)))
        return Z_VERSION_ERROR;
    if (!strm)
        return Z_STREAM_ERROR;
    if (level == Z_DEFAULT_COMPRESSION)
        level = kDefaultLevel;
    if (level < 0 || level > 9)
        return Z_STREAM_ERROR;
    auto* gathered = new (std::nothrow) Gathered;
    if (!gathered)
        return Z_MEM_ERROR;
    gathered->owner = strm;
    gathered->level = level;
    if (OrOutOfMemory([&] {
            Remember(gathered);
            return Z_OK;
        }) != Z_OK) {
        delete gathered;
        return Z_MEM_ERROR;
    }
    strm->state = reinterpret_cast<internal_state*>(gathered);
    Reset(*gathered, strm);
    gGathered.fetch_add(1, std::memory_order_relaxed);
    return Z_OK;
}

extern "C" int deflate(z_streamp strm, int flush)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflate(strm, flush);
    if (gathered->owner != strm || flush < Z_NO_FLUSH || flush > Z_BLOCK || !strm->next_out ||
        (strm->avail_in != 0 && !strm->next_in) || (gathered->finished && flush != Z_FINISH))
        return Z_STREAM_ERROR;
    if (strm->avail_out == 0)
        return Z_BUF_ERROR;
    return OrOutOfMemory([&] { return DeflateGathered(*gathered, strm, flush); });
}

extern "C" int deflateEnd(z_streamp strm)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflateEnd(strm);
    if (gathered->owner != strm)
        return Z_STREAM_ERROR;
    int result = Z_OK;
    if (gathered->demoted) {
        result = Library().deflateEnd(&gathered->inner);
        gathered->demoted = false;
    } else if (gathered->lastFlush != kNoDeflateYet && !gathered->finished) {
        result = Z_DATA_ERROR;  // as zlib: ended before its end
    }
    Forget(gathered);
    delete gathered;
    strm->state = nullptr;
    return result;
}

extern "C" int deflateReset(z_streamp strm)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflateReset(strm);
    return gathered->owner == strm ? Reset(*gathered, strm) : Z_STREAM_ERROR;
}

extern "C" int deflateResetKeep(z_streamp strm)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflateResetKeep(strm);
    return gathered->owner == strm ? Reset(*gathered, strm) : Z_STREAM_ERROR;
}

extern "C" uLong deflateBound(z_streamp strm, uLong sourceLen)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflateBound(strm, sourceLen);
    if (gathered->demoted)
        return Library().deflateBound(&gathered->inner, sourceLen) + (gathered->output.size() - gathered->handedOut);
    // zlib's bound for a stream it knows nothing of is its widest.
    const size_t whole = gathered->input.size() + sourceLen;
    return std::max<uLong>(libdeflate_zlib_compress_bound(nullptr, whole), Library().deflateBound(nullptr, whole));
}

extern "C" int deflateParams(z_streamp strm, int level, int strategy)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflateParams(strm, level, strategy);
    if (gathered->owner != strm)
        return Z_STREAM_ERROR;
    if (level == Z_DEFAULT_COMPRESSION)
        level = kDefaultLevel;
    if (level < 0 || level > 9 || strategy < 0 || strategy > Z_FIXED)
        return Z_STREAM_ERROR;
    if (gathered->demoted)
        return OrOutOfMemory([&] {
            return IntoWaiting(*gathered, strm, [&] { return Library().deflateParams(&gathered->inner, level, strategy); });
        });
    if (gathered->finished)
        return level == gathered->level && strategy == gathered->strategy ? Z_OK : Z_STREAM_ERROR;
    // The whole stream is compressed at the level it has at its end.
    if (gathered->lastFlush != kNoDeflateYet && OrOutOfMemory([&] {
            Gather(*gathered, strm);
            return Z_OK;
        }) != Z_OK)
        return Z_MEM_ERROR;
    gathered->level = level;
    gathered->strategy = strategy;
    return Z_OK;
}

extern "C" int deflateTune(z_streamp strm, int good_length, int max_lazy, int nice_length, int max_chain)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflateTune(strm, good_length, max_lazy, nice_length, max_chain);
    if (gathered->owner != strm)
        return Z_STREAM_ERROR;
    if (gathered->demoted)
        return Library().deflateTune(&gathered->inner, good_length, max_lazy, nice_length, max_chain);
    return Z_OK;  // only a hint of speed against size; the whole compression has its own
}

extern "C" int deflatePending(z_streamp strm, unsigned* pending, int* bits)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflatePending(strm, pending, bits);
    if (gathered->owner != strm)
        return Z_STREAM_ERROR;
    const auto waiting = static_cast<unsigned>(gathered->output.size() - gathered->handedOut);
    if (gathered->demoted) {
        const int result = Library().deflatePending(&gathered->inner, pending, bits);
        if (result == Z_OK && pending)
            *pending += waiting;
        return result;
    }
    if (pending)
        *pending = waiting;
    if (bits)
        *bits = 0;
    return Z_OK;
}

extern "C" int deflatePrime(z_streamp strm, int bits, int value)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflatePrime(strm, bits, value);
    if (gathered->owner != strm || gathered->finished)
        return Z_STREAM_ERROR;
    if (bits < 0 || bits > 16)
        return Z_BUF_ERROR;
    // Bits go before what comes next: the stream goes on in zlib.
    const int result = OrOutOfMemory([&] { return Demote(*gathered, strm); });
    return result == Z_OK ? Library().deflatePrime(&gathered->inner, bits, value) : result;
}

extern "C" int deflateSetDictionary(z_streamp strm, const Bytef* dictionary, uInt dictLength)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflateSetDictionary(strm, dictionary, dictLength);
    if (gathered->owner != strm || !dictionary)
        return Z_STREAM_ERROR;
    if (!gathered->demoted && gathered->lastFlush != kNoDeflateYet)
        return Z_STREAM_ERROR;  // as zlib: only before the first deflate call
    int result = OrOutOfMemory([&] { return Demote(*gathered, strm); });
    if (result == Z_OK)
        result = Library().deflateSetDictionary(&gathered->inner, dictionary, dictLength);
    if (result == Z_OK)
        strm->adler = gathered->inner.adler;
    return result;
}

extern "C" int deflateGetDictionary(z_streamp strm, Bytef* dictionary, uInt* dictLength)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflateGetDictionary(strm, dictionary, dictLength);
    if (gathered->owner != strm)
        return Z_STREAM_ERROR;
    if (gathered->demoted)
        return Library().deflateGetDictionary(&gathered->inner, dictionary, dictLength);
    const size_t size = std::min(kWindow, gathered->input.size());
    if (dictionary && size > 0)
        std::memcpy(dictionary, gathered->input.data() + gathered->input.size() - size, size);
    if (dictLength)
        *dictLength = static_cast<uInt>(size);
    return Z_OK;
}

extern "C" int deflateSetHeader(z_streamp strm, gz_headerp head)
{
    Gathered* gathered = Ours(strm);
    if (!gathered)
        return Library().deflateSetHeader(strm, head);
    return Z_STREAM_ERROR;  // as zlib: a zlib stream has no gzip header
}

extern "C" int deflateCopy(z_streamp dest, z_streamp source)
{
    Gathered* gathered = Ours(source);
    if (!gathered)
        return Library().deflateCopy(dest, source);
    if (gathered->owner != source || !dest)
        return Z_STREAM_ERROR;
    Gathered* copy = nullptr;
    if (OrOutOfMemory([&] {
            copy = new Gathered(*gathered);
            return Z_OK;
        }) != Z_OK)
        return Z_MEM_ERROR;
    const int result = gathered->demoted ? Library().deflateCopy(&copy->inner, &gathered->inner) : Z_OK;
    if (result != Z_OK) {
        delete copy;
        return result;
    }
    if (OrOutOfMemory([&] {
            Remember(copy);
            return Z_OK;
        }) != Z_OK) {
        if (copy->demoted)
            Library().deflateEnd(&copy->inner);
        delete copy;
        return Z_MEM_ERROR;
    }
    *dest = *source;
    copy->owner = dest;
    dest->state = reinterpret_cast<internal_state*>(copy);
    return Z_OK;
}

WholeStreamCompression::WholeStreamCompression()
{
    Library();  // found before the first stream needs it
    ++tDepth;
}

WholeStreamCompression::~WholeStreamCompression()
{
    --tDepth;
}

unsigned long long WholeStreamCompression::StreamsGathered()
{
    return gGathered.load(std::memory_order_relaxed);
}

ScopedCompressionDeferral::ScopedCompressionDeferral(CompressionDeferral* deferral) : _previous(tDeferral)
{
    tDeferral = deferral;
}

ScopedCompressionDeferral::~ScopedCompressionDeferral()
{
    tDeferral = _previous;
}

std::vector<unsigned char> CompressWholeStream(const unsigned char* data, size_t size, int level)
{
    std::vector<unsigned char> output;
    if (!Compress(data, size, level, output))
        output.clear();
    return output;
}
