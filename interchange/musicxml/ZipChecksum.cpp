// ZipChecksum.cpp: CRC-32 (reflected, polynomial 0xEDB88320) by folding 64
// bytes at a time with carry-less multiplies, the rest through a table.
#include "interchange/musicxml/ZipChecksum.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr std::array<uint32_t, 256> kTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// The running remainder (not inverted) over the bytes.
uint32_t TableRemainder(uint32_t r, const unsigned char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        r = kTable[(r ^ data[i]) & 0xFF] ^ (r >> 8);
    return r;
}

#if defined(__x86_64__)
// One 128-bit lane folded forward onto the next.
__attribute__((target("pclmul,sse4.1"))) inline __m128i FoldOnto(__m128i x, __m128i next, __m128i k)
{
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), next), low);
}

// The remainder over `size` bytes, `size` at least 64 and a multiple of 16:
// four 128-bit lanes folded forward 512 bits at a time, folded into one, then
// reduced to 32 bits (Barrett).
__attribute__((target("pclmul,sse4.1"))) uint32_t FoldedRemainder(uint32_t r, const unsigned char* data,
                                                                   std::size_t size)
{
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596LL, 0x0154442bd4LL);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009eLL, 0x01751997d0LL);
    const __m128i k5k0 = _mm_set_epi64x(0, 0x0163cd6124LL);
    const __m128i poly = _mm_set_epi64x(0x01f7011641LL, 0x01db710641LL);
    const auto load = [](const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };

    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(r)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    size -= 64;
    while (size >= 64) {
        x1 = FoldOnto(x1, load(data), k1k2);
        x2 = FoldOnto(x2, load(data + 16), k1k2);
        x3 = FoldOnto(x3, load(data + 32), k1k2);
        x4 = FoldOnto(x4, load(data + 48), k1k2);
        data += 64;
        size -= 64;
    }
    x1 = FoldOnto(x1, x2, k3k4);
    x1 = FoldOnto(x1, x3, k3k4);
    x1 = FoldOnto(x1, x4, k3k4);
    while (size >= 16) {
        x1 = FoldOnto(x1, load(data), k3k4);
        data += 16;
        size -= 16;
    }
    // 128 bits to 64.
    const __m128i mask = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, mask), k5k0, 0x00), _mm_srli_si128(x, 4));
    // Barrett reduction to 32 bits.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, mask), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask), poly, 0x00);
    x = _mm_xor_si128(x, t);
    return static_cast<uint32_t>(_mm_extract_epi32(x, 1));
}

bool HasCarrylessMultiply()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}
#endif

} // namespace

uint32_t ZipChecksumByTable(uint32_t crc, const unsigned char* data, std::size_t size)
{
    return ~TableRemainder(~crc, data, size);
}

uint32_t ZipChecksum(uint32_t crc, const unsigned char* data, std::size_t size)
{
    uint32_t r = ~crc;
#if defined(__x86_64__)
    if (size >= 64 && HasCarrylessMultiply()) {
        const std::size_t folded = size & ~static_cast<std::size_t>(15);
        r = FoldedRemainder(r, data, folded);
        data += folded;
        size -= folded;
    }
#endif
    return ~TableRemainder(r, data, size);
}
