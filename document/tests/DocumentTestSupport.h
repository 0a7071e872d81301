// DocumentTestSupport.h: bytes of a record through the binary stream, written or read at a chosen version.
#pragma once

#include "core/stream/BinaryStream.h"

#include <sstream>
#include <string>

template <class Record>
std::string WriteBytes(Record& record)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._version = BinaryStream::kCurrentVersion;
    record.Serialize(s);
    return out.str();
}

// Reads `record` from bytes as data of `version`; returns the bytes left unread.
template <class Record>
int ReadBytes(Record& record, const std::string& bytes, int version = BinaryStream::kCurrentVersion)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = static_cast<int16_t>(version);
    record.Serialize(s);
    return static_cast<int>(bytes.size()) - s.GetPos();
}
