#include "notation/TrillWave.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/MoverSettings.h"
#include "notation/MusicSymbol.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"
#include "voices/EventAdditionFactory.h"
#include "voices/SONote.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// Music-font metrics caches in a folder of the test's own.
struct TrillWaveFontCache
{
    TempFolder folder;
    std::string old;
    TrillWaveFontCache()
    {
        const char* v = std::getenv("XDG_CACHE_HOME");
        old = v ? v : "";
        ::setenv("XDG_CACHE_HOME", folder.Path().c_str(), 1);
    }
    ~TrillWaveFontCache() { ::setenv("XDG_CACHE_HOME", old.c_str(), 1); }
};

int Tr()
{
    return MusicSymbol::FindByName("tr");
}

}  // namespace

TEST(TrillWave, FitsWholeWavesAndAtLeastTwo)
{
    TrillWaveFontCache cache;
    TrillWave wave(Tr());
    EXPECT_EQ(wave.GetAdditionType(), 2);
    EXPECT_EQ(wave.xmode, SpannedPosition::LINKED);
    const int shortest = wave.FitWave(0);
    EXPECT_EQ(wave._waveCount, 2);
    const int longer = wave.FitWave(3000);
    EXPECT_GT(wave._waveCount, 2);
    const int period = (longer - shortest) / (wave._waveCount - 2);
    EXPECT_GT(period, 0);
    EXPECT_LE(std::abs(longer - 3000), period / 2 + 1);   // the nearest whole number of waves
    MoverSettings end(1, 0);
    wave.MoveTo(1500, 0, end);
    EXPECT_EQ(wave._x2, wave.FitWave(1500));
}

TEST(TrillWave, OxelShortAndLongForms)
{
    TrillWaveFontCache cache;
    TrillWave wave(Tr());
    std::string out;
    wave.WriteText(out);
    EXPECT_EQ(out, "itr ");
    wave._x2 = 1200;
    wave.x = 30;
    out.clear();
    wave.WriteText(out);
    EXPECT_EQ(out, "i{tr dx=30 x2=1200}");
}

TEST(TrillWave, RecordRoundTrip)
{
    TrillWaveFontCache cache;
    TrillWave wave(Tr());
    wave._x2 = 900;
    wave._waveCount = 5;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    wave.Serialize(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    // The event record's reader makes a trill wave for addition type 2.
    SONote owner(nullptr);
    auto made = CreateEventAddition(wave.GetAdditionType(), owner);
    auto* trill = dynamic_cast<TrillWave*>(made.get());
    ASSERT_NE(trill, nullptr);
    TrillWave& back = *trill;
    back.Serialize(r);
    EXPECT_EQ(back._x2, 900);
    EXPECT_EQ(back._waveCount, 5);
    EXPECT_EQ(back.GetSymbolInfo(), Tr());
    EXPECT_EQ(r.BytesLeft(), 0);
}

TEST(TrillWave, DrawingTheSignAndTheWaves)
{
    TrillWaveFontCache cache;
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    TrillWave wave(Tr());
    wave._x2 = static_cast<int16_t>(wave.FitWave(1500));
    dc.Note("tr and its waves");
    wave.Draw(dc, CPoint(1000, 500));
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/trill-ref.draw");
}
