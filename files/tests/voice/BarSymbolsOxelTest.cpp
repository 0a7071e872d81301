// BarSymbolsOxelTest.cpp: symbols on a staff's bar and on the bar of all staves come back
// from the Oxel text the voice writer gives them.
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "files/tests/OxelDocumentFixture.h"
#include "notation/BarSymbol.h"
#include "notation/MBarSymbol.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(BarSymbolsOxel, StaffAndSystemSymbolsSurviveARoundTrip)
{
    const char* symbols[] = {"SymbolB{fer 2 3 xmode=FIXED}", "SymbolB{fer 2 3 size=SMALL xmode=FIXED}",
                             "SymbolB{fer 500 -4}", "SymbolMB{seg 0 8}"};
    for (const char* symbol : symbols) {
        OxelDocument first(std::string("Music Voice c d e f ") + symbol + " | g a b c' | End End");
        ASSERT_EQ(first.result, 0) << first.Problems();
        const std::string written = PiecesText(first.doc);
        EXPECT_EQ(CountOf(written, symbol), 1) << symbol << "\n" << written;

        OxelDocument again(written);
        ASSERT_EQ(again.result, 0) << again.Problems();
        EXPECT_EQ(PiecesText(again.doc), written) << symbol;
    }
}

TEST(BarSymbolsOxel, TheSymbolLandsOnItsBar)
{
    OxelDocument read("Music Voice c d e f | SymbolB{fer 2 3 xmode=FIXED} SymbolMB{seg 0 8} g a b c' | End End");
    ASSERT_EQ(read.result, 0) << read.Problems();
    Piece& piece = *read.doc.GetPiece(0);
    const StaffBar* second = piece.GetVoice(0)->GetStaffBar(1);
    ASSERT_NE(second, nullptr);
    int onStaff = 0;
    for (const StaffbarAddition* a : second->_additions)
        if (dynamic_cast<const BarSymbol*>(a))
            ++onStaff;
    EXPECT_EQ(onStaff, 1);
    int onBar = 0;
    for (const MasterbarAddition* a : piece.GetBarList().GetBar(1)->_additions)
        if (dynamic_cast<const MBarSymbol*>(a))
            ++onBar;
    EXPECT_EQ(onBar, 1);
}

TEST(BarSymbolsOxel, BadNamesAndValues)
{
    // An unknown table name ends the voice with the reader's error; nothing crashes.
    OxelDocument unknown("Music Voice c d e f SymbolB{nosuchsymbol 0 0} | End End");
    EXPECT_NE(unknown.Problems().find("unbekanntes Musiksymbol"), std::string::npos) << unknown.Problems();

    // A brace that does not follow the word is an error.
    OxelDocument noBrace("Music Voice c d e f SymbolB fer 0 0 | End End");
    EXPECT_NE(noBrace.Problems().find("Erwartetes Zeichen {"), std::string::npos) << noBrace.Problems();
}

}  // namespace
