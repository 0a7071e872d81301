#include "notation/Beam.h"

#include "core/stream/BinaryStream.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Oxel(const Beam& b)
{
    OxelWriter w;
    std::string out;
    b.WriteText(out, w);
    return out;
}

}  // namespace

TEST(Beam, OxelText)
{
    Beam beam(nullptr);
    beam._locSetting = Beam::VOICE;
    EXPECT_EQ(Oxel(beam), "[");
    beam._userFlags = Beam::kUserHeights;
    beam._ye = -100;
    EXPECT_EQ(Oxel(beam), " Beam{ DYE=100}");
    beam._ya = -100;
    EXPECT_EQ(Oxel(beam), " Beam{ DY=100}");
    beam._ya = 50;
    beam._locSetting = Beam::USER;
    beam._location = Beam::BETWEEN;
    beam._userFlags |= Beam::kFanOpen | Beam::kUserSize;
    beam._noteSize = 2;
    EXPECT_EQ(Oxel(beam), " Beam{ DYA=-50 DYE=100 LOC=BETWEEN fan=open size=small}");
}

TEST(Beam, RecordKeepsUserOffsets)
{
    Beam beam(nullptr);
    beam._userFlags = Beam::kUserHeights | Beam::kRelativeHeights;
    beam._yaAuto = -800;
    beam._yeAuto = -900;
    beam._ya = -850;
    beam._ye = -900;
    beam._locSetting = Beam::USER;
    beam._location = Beam::BELOW;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    beam.Serialize(w);
    EXPECT_EQ(out.str().size(), 4u + 4 + 8 + 5 + 2 + 8);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    Beam back(nullptr);
    back.Serialize(r);
    EXPECT_EQ(back._ya, -50);
    EXPECT_EQ(back._ye, 0);
    EXPECT_EQ(back._location, Beam::BELOW);
    EXPECT_TRUE(back._pending & Beam::kRecalc);
}

TEST(Beam, Names)
{
    EXPECT_STREQ(Beam::LocationName(Beam::BETWEEN), "BETWEEN ");
    EXPECT_STREQ(Beam::LocSettingName(Beam::USER), "USER");
    Beam beam(nullptr);
    EXPECT_TRUE(beam.IsAutomatic());
    EXPECT_EQ(beam.GetStemCount(), 0);
}
