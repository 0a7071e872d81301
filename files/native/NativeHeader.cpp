// NativeHeader.cpp: identifier, version fields and the version rules of native documents.
#include "files/native/NativeHeader.h"

#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"

#include <stdexcept>

std::string OutdatedVersionText(int fileVersion)
{
    return FormatBounded(kCommentCapacity,
                         _7_("Wrong, outdated file-version.\nExpected %d.xx, found %d.xx.",
                             "Falsche (veraltete) Datei-Version.\nErwartet: %d, Gelesen: %d.", "", "", "", "", ""),
                             static_cast<int>(kNativeVersion), fileVersion);
}

std::string NewerVersionText(int fileVersion)
{
    return FormatBounded(kCommentCapacity,
                         _7_("This file has been created with a more recent version of Tavrin and cannot be "
                             "loaded. Expected %d, found %d.",
                             "", "", "", "", "", ""),
                         static_cast<int>(kNativeVersion), fileVersion);
}

CommentedInt NativeHeader::Read(BinaryStream& s, bool* newer)
{
    if (newer)
        *newer = false;
    StreamRecord record(s, "file header");
    if (s.ReadInt() != kNativeIdentifier)
        s.Damaged(_7_("Invalid filetype", "", "", "", "", "", ""), s.GetPos() - 4);
    version = s.ReadShort();
    revision = s.ReadShort();
    s._version = version;
    s._subVersion = revision;
    if (version >= 100) {
        s.Serialize(compatibleWithOlder);
        for (bool& r : reserved)
            s.Serialize(r);
    }
    if (version < kNativeOldestVersion) {
        CommentedInt result(kOutdated);
        result.comment = OutdatedVersionText(version);
        return result;
    }
    if (version > kNativeVersion) {
        if (!compatibleWithOlder) {
            CommentedInt result(kNewer);
            result.comment = NewerVersionText(version);
            return result;
        }
        if (newer)
            *newer = true;
    }
    return CommentedInt(kLoaded);
}

void NativeHeader::Write(BinaryStream& s) const
{
    int32_t id = kNativeIdentifier;
    int16_t v = kNativeVersion;
    int16_t r = kNativeRevision;
    bool compatible = false;
    bool reservedFlag = true;
    s.Serialize(id);
    s.Serialize(v);
    s.Serialize(r);
    s.Serialize(compatible);
    for (int i = 0; i < 3; ++i)
        s.Serialize(reservedFlag);
}
