// Eexec.cpp: the eexec stream cipher.
//
// Each byte is mixed with the high byte of a 16-bit register r, and r then
// advances from the cipher byte: r = (c + r) * 52845 + 22719 (mod 65536).
// Both directions advance r from the enciphered byte, so they are exact inverses.
#include "core/lua/Eexec.h"

namespace {

constexpr uint16_t kMultiplier = 52845;
constexpr uint16_t kIncrement = 22719;

uint16_t Advance(uint16_t r, unsigned char cipherByte)
{
    return static_cast<uint16_t>((uint32_t{cipherByte} + r) * kMultiplier + kIncrement);
}

} // namespace

std::string EexecEncrypt(std::string_view plain, uint16_t key)
{
    std::string out(plain.size(), '\0');
    uint16_t r = key;
    for (size_t i = 0; i < plain.size(); ++i) {
        const auto c = static_cast<unsigned char>(static_cast<unsigned char>(plain[i]) ^ (r >> 8));
        out[i] = static_cast<char>(c);
        r = Advance(r, c);
    }
    return out;
}

std::string EexecDecrypt(std::string_view cipher, uint16_t key)
{
    std::string out(cipher.size(), '\0');
    uint16_t r = key;
    for (size_t i = 0; i < cipher.size(); ++i) {
        const auto c = static_cast<unsigned char>(cipher[i]);
        out[i] = static_cast<char>(c ^ (r >> 8));
        r = Advance(r, c);
    }
    return out;
}
