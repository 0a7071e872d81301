// ActivePieceIndexTest.cpp: a native file whose stored active-piece index lies outside its
// pieces loads with the first piece active and says so; writing repairs such an index too.
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/tests/PieceOxelFixture.h"
#include "files/native/NativeDocument.h"
#include "core/diag/ProblemList.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

const std::string kPiece = "Music\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n";

// The bytes with the active-piece index of the trailer set to `index`.
std::string WithActiveIndex(std::string bytes, int32_t index)
{
    const size_t mark = bytes.rfind("TRAI");
    EXPECT_NE(mark, std::string::npos);
    if (mark == std::string::npos || mark + 8 > bytes.size())
        return bytes;
    const auto u = static_cast<uint32_t>(index);
    for (int i = 0; i < 4; ++i)
        bytes[mark + 4 + static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return bytes;
}

}  // namespace

TEST(ActivePieceIndex, AStoredIndexBeyondThePiecesLoadsAsTheFirstWithANote)
{
    PieceFromOxel f(kPiece + kPiece);
    RecordingUi& ui = f.recording;
    ui.boxes.clear();
    f.doc.SetActivePiece(1);
    const std::string bytes = WriteNativeBytes(f.doc);

    // The index as written reads back as it was, without a note.
    {
        Doc loaded;
        ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
        EXPECT_EQ(loaded.GetActivePieceIndex(), 1);
        EXPECT_TRUE(ui.boxes.empty());
    }
    for (const int32_t stored : {5, 2, -7}) {
        SCOPED_TRACE(stored);
        ui.boxes.clear();
        const size_t before = TheProblemList().Count();
        Doc loaded;
        ASSERT_EQ(ReadNativeBytes(loaded, WithActiveIndex(bytes, stored), NativeReadOptions()).code, 0);
        EXPECT_EQ(loaded.GetActivePieceIndex(), 0);
        EXPECT_TRUE(loaded.GetPiece(0)->_isActive);
        // One note, from the real read only.
        ASSERT_EQ(TheProblemList().Count(), before + 1);
        EXPECT_NE(TheProblemList().Newest().find("Problem beim Laden abgefangen: Korrigiere Index\ndes aktiven St\xfc"
                                                 "cks von " + std::to_string(stored) + " auf 0"),
                  std::string::npos)
            << TheProblemList().Newest();
    }
}

TEST(ActivePieceIndex, WritingAnIndexOutsideThePiecesStoresTheFirst)
{
    PieceFromOxel f(kPiece + kPiece);
    RecordingUi& ui = f.recording;
    ui.boxes.clear();
    f.doc._activePiece.index = 9;
    const std::string bytes = WriteNativeBytes(f.doc);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Problem beim Speichern abgefangen. Korrigiere Index des aktiven St\xfc" "cks!"),
              std::string::npos);
    const size_t mark = bytes.rfind("TRAI");
    ASSERT_NE(mark, std::string::npos);
    ASSERT_LE(mark + 8, bytes.size());
    EXPECT_EQ(bytes.substr(mark + 4, 4), std::string(4, '\0'));
    // Read back, the first piece is active and nothing more is said.
    ui.boxes.clear();
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
    EXPECT_EQ(loaded.GetActivePieceIndex(), 0);
    EXPECT_TRUE(ui.boxes.empty());
}
