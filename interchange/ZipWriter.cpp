// ZipWriter.cpp: minizip writing into a string.
#include "interchange/ZipWriter.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstring>

namespace {

struct MemoryArchive
{
    std::string* bytes = nullptr;
    size_t pos = 0;
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong ZCALLBACK MemRead(voidpf, voidpf, void*, uLong)
{
    return 0;
}

uLong ZCALLBACK MemWrite(voidpf, voidpf stream, const void* buf, uLong size)
{
    auto* a = static_cast<MemoryArchive*>(stream);
    if (a->pos + size > a->bytes->size())
        a->bytes->resize(a->pos + size);
    std::memcpy(a->bytes->data() + a->pos, buf, size);
    a->pos += size;
    return size;
}

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream)
{
    return static_cast<MemoryArchive*>(stream)->pos;
}

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* a = static_cast<MemoryArchive*>(stream);
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = a->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = a->bytes->size(); break;
    default: return -1;
    }
    a->pos = static_cast<size_t>(base + offset);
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

bool AddEntry(zipFile zip, const ZipEntryToWrite& entry, const std::tm& when)
{
    zip_fileinfo info{};
    info.tmz_date.tm_sec = static_cast<uInt>(when.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(when.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(when.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(when.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(when.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(when.tm_year + 1900);
    const std::string_view bytes = entry.bytes;
    if (zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              entry.deflate ? Z_DEFLATED : 0, entry.deflate ? Z_DEFAULT_COMPRESSION : 0,
                              bytes.size() >= 0xffffffffu ? 1 : 0) != ZIP_OK)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(bytes.size() - done, 1u << 30));
        ok = zipWriteInFileInZip(zip, bytes.data() + done, chunk) == ZIP_OK;
        done += chunk;
    }
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

}  // namespace

bool WriteZipInMemory(const std::vector<ZipEntryToWrite>& entries, const std::tm& when, std::string& archive)
{
    archive.clear();
    MemoryArchive memory{&archive, 0};
    zlib_filefunc64_def functions{};
    functions.zopen64_file = MemOpen;
    functions.zread_file = MemRead;
    functions.zwrite_file = MemWrite;
    functions.ztell64_file = MemTell;
    functions.zseek64_file = MemSeek;
    functions.zclose_file = MemClose;
    functions.zerror_file = MemError;
    functions.opaque = &memory;
    zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntryToWrite& entry : entries)
        if (ok)
            ok = AddEntry(zip, entry, when);
    if (zipClose(zip, nullptr) != ZIP_OK)
        ok = false;
    if (!ok)
        archive.clear();
    return ok;
}
