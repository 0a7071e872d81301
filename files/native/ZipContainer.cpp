// ZipContainer.cpp: minizip over a buffer in memory, so archives never need a temporary file.
#include "files/native/ZipContainer.h"

#include "interchange/ZipWriter.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

struct MemoryFile
{
    std::string_view input;
    size_t pos = 0;
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* f = static_cast<MemoryFile*>(stream);
    const std::string_view src = f->input;
    if (f->pos >= src.size())
        return 0;
    const size_t n = std::min<size_t>(size, src.size() - f->pos);
    std::memcpy(buf, src.data() + f->pos, n);
    f->pos += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;   // archives are only read here
}

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream)
{
    return static_cast<MemoryFile*>(stream)->pos;
}

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* f = static_cast<MemoryFile*>(stream);
    const size_t size = f->input.size();
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = f->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = size; break;
    default: return -1;
    }
    const uint64_t target = base + offset;
    if (target > size)
        return -1;
    f->pos = static_cast<size_t>(target);
    return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK MemError(voidpf, voidpf)
{
    return 0;
}

zlib_filefunc64_def MemoryFunctions(MemoryFile* file)
{
    zlib_filefunc64_def def{};
    def.zopen64_file = MemOpen;
    def.zread_file = MemRead;
    def.zwrite_file = MemWrite;
    def.ztell64_file = MemTell;
    def.zseek64_file = MemSeek;
    def.zclose_file = MemClose;
    def.zerror_file = MemError;
    def.opaque = file;
    return def;
}

}  // namespace

bool IsZipArchive(std::string_view bytes)
{
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

bool UnzipSingleEntry(std::string_view archive, std::string& entry, size_t maxSize)
{
    entry.clear();
    MemoryFile file;
    file.input = archive;
    zlib_filefunc64_def functions = MemoryFunctions(&file);
    unzFile zip = unzOpen2_64("memory", &functions);
    if (!zip)
        return false;
    bool ok = false;
    unz_global_info64 global{};
    unz_file_info64 info{};
    if (unzGetGlobalInfo64(zip, &global) == UNZ_OK && global.number_entry == 1 &&
        unzGoToFirstFile(zip) == UNZ_OK &&
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        info.uncompressed_size <= maxSize && unzOpenCurrentFile(zip) == UNZ_OK) {
        entry.reserve(static_cast<size_t>(info.uncompressed_size));
        char buffer[65536];
        int n;
        ok = true;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
            if (entry.size() + static_cast<size_t>(n) > info.uncompressed_size) {
                ok = false;   // more than the entry says it holds
                break;
            }
            entry.append(buffer, static_cast<size_t>(n));
        }
        if (n < 0 || entry.size() != info.uncompressed_size)
            ok = false;
        if (unzCloseCurrentFile(zip) != UNZ_OK)   // the CRC is checked here
            ok = false;
    }
    unzClose(zip);
    if (!ok)
        entry.clear();
    return ok;
}

std::string ZipSingleEntry(const std::string& entryName, std::string_view bytes, const std::tm& when)
{
    std::string out;
    if (!WriteZipInMemory({{entryName, bytes, true}}, when, out))
        throw std::runtime_error("Error while compressing data");
    return out;
}
