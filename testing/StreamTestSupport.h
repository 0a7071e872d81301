// StreamTestSupport.h: a record's bytes through the binary stream, and the record read back from bytes.
#pragma once

#include "core/stream/BinaryStream.h"

#include <sstream>
#include <string>

// The bytes of a record's binary form.
template <class Record>
std::string Serialized(Record record)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    record.Serialize(s);
    return out.str();
}

// A record read from bytes (as data of the running program: every field read).
template <class Record>
Record Deserialized(const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    Record record;
    record.Serialize(s);
    return record;
}
