// ZipChecksum.h: the checksum of a zip entry's unpacked bytes (CRC-32 of the
// zip and gzip formats), computed by the processor's carry-less multiply where
// it has one: an unpacked score of tens of megabytes is summed every time it
// is read.
#pragma once

#include <cstddef>
#include <cstdint>

// Continues the checksum `crc` (0 for none yet) over `size` bytes at `data`.
uint32_t ZipChecksum(uint32_t crc, const unsigned char* data, std::size_t size);

// The same, a byte at a time through a table: the reference the fast sum is
// held against, and what it falls back on.
uint32_t ZipChecksumByTable(uint32_t crc, const unsigned char* data, std::size_t size);
