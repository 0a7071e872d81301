// Eexec.h: the byte-by-byte eexec stream cipher, used to keep stored secrets
// out of plain sight in settings files (it obscures, it does not protect).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The cipher's customary start key; stored files written with it need it to be read.
inline constexpr uint16_t kEexecStandardKey = 55665;

// Enciphers byte by byte from `key`; no leading random bytes.
std::string EexecEncrypt(std::string_view plain, uint16_t key);
// The exact inverse of EexecEncrypt with the same key.
std::string EexecDecrypt(std::string_view cipher, uint16_t key);
