#include "notation/MBarSymbol.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "notation/MusicSymbol.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(MBarSymbol, OxelText)
{
    MBarSymbol segno(nullptr, 63);
    segno.GetSymbol()->SetPosition(CPoint(0, -400));
    std::string out;
    segno.WriteTextWithUnit(out, 50);
    EXPECT_EQ(out, "SymbolMB{seg 0 8}");
    MBarSymbol free(nullptr, 167, 206);
    free.xmode = SpannedPosition::FIXED;
    free.x = 100;
    free.GetSymbol()->SetSize(1);
    out.clear();
    free.WriteTextWithUnit(out, 50);
    EXPECT_EQ(out.rfind("SymbolMB{#", 0), 0u);
    EXPECT_NE(out.find(" 2 0 size=SMALL xmode=FIXED}"), std::string::npos);
}

TEST(MBarSymbol, RecordRoundTripThroughTheMaker)
{
    RegisterNotationMakers();
    MBarSymbol coda(nullptr, 62);
    coda.x = 500;
    coda.GetSymbol()->SetPosition(CPoint(0, -600));
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    coda.Serialize(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    std::unique_ptr<MasterbarAddition> back = TheBarAdditionMaker()->Create(0);
    ASSERT_NE(back, nullptr);
    back->Serialize(r);
    auto* symbol = dynamic_cast<MBarSymbol*>(back.get());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(dynamic_cast<MusicSymbol*>(symbol->GetSymbol())->GetId(), 62);
    EXPECT_EQ(symbol->x, 500);
    EXPECT_EQ(symbol->GetPos(), CPoint(0, -600));
    EXPECT_EQ(TheBarAdditionMaker()->Create(3), nullptr);
    SetBarAdditionMaker(nullptr);
}
