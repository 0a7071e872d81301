// SlurBytes.h: a slur's typed record written to bytes and read back, for the slur tests.
#pragma once

#include "core/stream/BinaryStream.h"
#include "notation/SpannedObject.h"
#include "notation/Slur.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

// The record with its kind in front, its points relative or absolute.
inline std::string Typed(Slur& slur, bool relative)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._options[0] = relative ? 1 : 0;
    slur.SerializeTyped(s);
    return out.str();
}

// Reads such a record back; the whole record is read.
inline std::unique_ptr<Slur> ReadTyped(const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    EXPECT_EQ(s.ReadInt(), SpannedObject::kSlur);
    auto slur = std::make_unique<Slur>(nullptr, 0, 0);
    slur->DeserializeTyped(s);
    EXPECT_EQ(s.GetPos(), static_cast<int64_t>(bytes.size()));
    return slur;
}
