// NativeHeader.h: the header of a native document stream and the rules for its file version.
#pragma once

#include "core/stream/CommentedInt.h"

#include <cstdint>
#include <string>

class BinaryStream;

inline constexpr int32_t kNativeIdentifier = 0x59190503;
inline constexpr int16_t kNativeVersion = 131;
inline constexpr int16_t kNativeOldestVersion = 101;
inline constexpr int16_t kNativeRevision = 3;

struct NativeHeader
{
    int16_t version = kNativeVersion;
    int16_t revision = kNativeRevision;
    bool compatibleWithOlder = false;   // a newer writer says older readers may read on
    bool reserved[3] = {true, true, true};

    // Result codes of the version rules.
    enum : int32_t { kLoaded = 0, kOutdated = 1, kNewer = 2 };

    // Reads identifier, version, revision and (from version 100) the four flags;
    // sets the stream's version. A wrong identifier throws "Invalid filetype".
    // Then the version rules: code 1 for a version below 101, code 2 for one
    // above 131 without the compatible flag (the texts name both versions),
    // else 0; `newer` tells a readable newer file.
    CommentedInt Read(BinaryStream& s, bool* newer = nullptr);
    // Writes the current identifier, version 131, revision 3 and the flags.
    void Write(BinaryStream& s) const;
};

// The texts of the version rules (formatted with the current and the file's version).
std::string OutdatedVersionText(int fileVersion);
std::string NewerVersionText(int fileVersion);
