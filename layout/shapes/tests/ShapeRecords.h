// ShapeRecords.h: a shape's binary record written and read back, and its Oxel extra, for the
// shape tests.
#pragma once

#include "core/stream/BinaryStream.h"
#include "layout/shapes/ShapeBase.h"

#include <sstream>
#include <string>

inline std::string Write(ShapeBase& shape)
{
    std::string bytes;
    BinaryStream s;
    s.OpenWriteMemory(&bytes);
    s._writing = true;
    s._version = BinaryStream::kCurrentVersion;
    shape.Serialize(s);
    return bytes;
}

inline void Read(ShapeBase& shape, const std::string& bytes, int16_t version = BinaryStream::kCurrentVersion)
{
    BinaryStream s;
    s.OpenReadMemory(bytes);
    s._version = version;
    shape.Serialize(s);
}

inline std::string Extra(const ShapeBase& shape)
{
    std::ostringstream out;
    shape.WriteExtra(out);
    return out.str();
}
