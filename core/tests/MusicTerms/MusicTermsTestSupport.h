// MusicTermsTestSupport.h: helpers shared by the music value tests.
#pragma once

#include "core/BinaryStream.h"
#include "core/Language.h"
#include "core/MusicTerms/Interval.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// Sets the program language for one scope and restores it afterwards.
class LanguageScope
{
public:
    explicit LanguageScope(int language) : _saved(GetLanguage()) { SetLanguage(language); }
    ~LanguageScope() { SetLanguage(_saved); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    int _saved;
};

inline void ExpectInterval(const Interval& i, int steps, int alteration, int direction)
{
    EXPECT_EQ(i.Steps(), steps);
    EXPECT_EQ(i.Alteration(), alteration);
    EXPECT_EQ(i.Direction(), direction);
}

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
