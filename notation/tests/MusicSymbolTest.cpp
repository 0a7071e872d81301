// MusicSymbolTest.cpp: the music symbol held by event and bar symbols.
#include "notation/MusicSymbol.h"
#include "notation/ChordSymbol.h"
#include "notation/EventGrid.h"
#include "notation/MusicString.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <cstdlib>
#include <stdexcept>
#include <vector>

TEST(MusicSymbol, HeldSymbolRoundTripsWithItsKind)
{
    std::unique_ptr<SymbolBase> symbol = std::make_unique<MusicSymbol>(MusicSymbol::FindByName("fer"));
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    SerializeHeldMusicSymbol(w, symbol);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    std::unique_ptr<SymbolBase> back;
    SerializeHeldMusicSymbol(r, back);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetKind(), SymbolBase::kMusicSymbol);
    EXPECT_EQ(back->GetSymbolInfo(), symbol->GetSymbolInfo());
}

TEST(MusicSymbol, HeldSymbolOfAnotherKindIsRefused)
{
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    int32_t kind = SymbolBase::kChordSymbol;
    w.Serialize(kind);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    std::unique_ptr<SymbolBase> back;
    try {
        SerializeHeldMusicSymbol(r, back);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message is in the program's language.
        const std::string text = e.what();
        EXPECT_TRUE(text == "Wrong symbol detected during loading." || text == "Fehlerhaftes Symbol beim Laden gefunden.")
            << text;
    }
    EXPECT_EQ(back, nullptr);
}

TEST(MusicSymbol, DrawsItsGlyphFromTheMusicFont)
{
    // Metrics caches go to a folder of the test's own.
    TempFolder cache;
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string oldCache = old ? old : "";
    ::setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc.SetTextAlign(TA_BASELINE);
    for (const char* name : {"fer", ">", "."}) {
        MusicSymbol symbol(MusicSymbol::FindByName(name));
        dc.Note(name);
        symbol.Draw(dc, CPoint(1000, 2000), nullptr);
    }
    ::setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/music-symbol-ref.draw");
}

// Every kind of symbol answers as a music symbol exactly when it is one, as the layout asks it
// of every mark of the bars it lays out.
TEST(MusicSymbol, EachKindOfSymbolAnswersAsAMusicSymbolExactlyWhenItIsOne)
{
    std::vector<std::unique_ptr<SymbolBase>> symbols;
    symbols.push_back(std::make_unique<MusicSymbol>(3));
    symbols.push_back(std::make_unique<MusicString>());
    symbols.push_back(std::make_unique<FretNumeral>(2));
    symbols.push_back(std::make_unique<ChordSymbol>());
    symbols.push_back(std::make_unique<GridSymbol>());
    for (const std::unique_ptr<SymbolBase>& symbol : symbols) {
        SCOPED_TRACE(symbol->GetKind());
        EXPECT_EQ(AsMusicSymbol(symbol.get()), dynamic_cast<const MusicSymbol*>(symbol.get()));
    }
    EXPECT_NE(AsMusicSymbol(symbols.front().get()), nullptr);
    EXPECT_EQ(AsMusicSymbol(nullptr), nullptr);
}
