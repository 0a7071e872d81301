// SlurDocTest.cpp: slurs in whole documents: shaped slurs and chains keep the user's
// shape through layout, Oxel and native saving; a slur script a document names runs
// without access to files or programs, and only from the document's own folder.
#include "notation/Slur.h"

#include "core/app/ProcessServices.h"
#include "core/lua/CLua.h"
#include "document/MasterStaff.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/tests/PieceOxelFixture.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "notation/SlurScript.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* kShaped = "Music\nVoice\n Time{4/4} Slur{points={4 10 20 10 60 -10 20 5 0}}c d )e f |"
                      " Slur{points={7 10 20 200 300 400 400 500 450 600 400 800 300 -5 10}}g a h )c |"
                      " (^c d )e f |\nEnd\nEnd\n";

void Format(Piece& p)
{
    p.SetUpdateFlags(Piece::kAllFormatting);
    p.Format();
    p.FormatToLines();
}

std::vector<const Slur*> Slurs(Piece& p)
{
    std::vector<const Slur*> out;
    for (const auto* span : p.GetVoice(0)->_spans)
        if (const auto* s = dynamic_cast<const Slur*>(span))
            out.push_back(s);
    return out;
}

// The voice blocks of a piece's Oxel text.
std::string VoiceText(Piece& p)
{
    const std::string text = PieceOxel(p);
    const size_t from = text.find("%----- Voice");
    const size_t to = text.find("End % Music");
    return from == std::string::npos || to == std::string::npos ? std::string() : text.substr(from, to - from);
}

std::vector<CPoint> Offsets(const Slur& s)
{
    std::vector<CPoint> out;
    for (size_t i = 0; i < s._points.size(); ++i)
        out.emplace_back(s._points[i].x - s._autoPoints[i].x, s._points[i].y - s._autoPoints[i].y);
    return out;
}

}  // namespace

TEST(SlurDoc, ShapedSlursKeepTheirOffsetsThroughLayoutAndOxel)
{
    PieceFromOxel read(kShaped);
    ASSERT_NE(read.piece, nullptr);
    const std::string before = VoiceText(*read.piece);
    Format(*read.piece);
    const auto slurs = Slurs(*read.piece);
    ASSERT_EQ(slurs.size(), 3u);
    // Oxel lengths are given for a staff 400 high.
    const double unit = read.Staff(0)._unit;
    EXPECT_EQ(unit, read.Staff(0)._size / 400.0);
    const auto length = [unit](int x, int y) { return CPoint(Round(x * unit), Round(-y * unit)); };
    // The single shaped slur: its drawn points are the laid-out curve plus the offsets read.
    const Slur& single = *slurs[0];
    EXPECT_GT(single._autoPoints[3].x, single._autoPoints[0].x);
    EXPECT_EQ(Offsets(single),
              (std::vector<CPoint>{length(10, 20), length(10, 60), length(-10, 20), length(5, 0)}));
    // The chain: its ends follow the notes, its joints share the way between them.
    const Slur& chain = *slurs[1];
    ASSERT_EQ(chain._count, 7);
    EXPECT_EQ(Offsets(chain).front(), length(10, 20));
    EXPECT_EQ(Offsets(chain).back(), length(-5, 10));
    const int width = chain._points[6].x - chain._points[0].x;
    EXPECT_GT(width, 0);
    const int perMille[] = {200, 400, 500, 600, 800};
    for (size_t i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chain._points[i].x, chain._points[0].x + perMille[i - 1] * width / 1000);
    }
    EXPECT_EQ(chain._points[3].y, length(0, 450).y);
    // The forced slur is laid out above.
    EXPECT_EQ(slurs[2]->_dir, 2);
    EXPECT_FALSE(slurs[2]->IsUserShaped());
    // Laid out or not, the piece writes the same slurs.
    const std::string after = VoiceText(*read.piece);
    EXPECT_EQ(after, before);
    EXPECT_NE(after.find("Slur{ points={4 10 20 10 60 -10 20 5 0 }}"), std::string::npos) << after;
    EXPECT_NE(after.find("Slur{ points={7 10 20 200 300 400 400 500 450 600 400 800 300 -5 10 }}"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("Slur{ dir=2}"), std::string::npos) << after;
}

TEST(SlurDoc, NativeSavingKeepsShapesAndChains)
{
    PieceFromOxel read(kShaped);
    ASSERT_NE(read.piece, nullptr);
    Format(*read.piece);
    const std::string bytes = WriteNativeBytes(read.doc);
    Doc second;
    const CommentedInt result = ReadNativeBytes(second, bytes, NativeReadOptions());
    ASSERT_EQ(result.code, 0) << result.comment;
    ASSERT_EQ(second.NumPieces(), 1);
    Format(*second.GetPiece(0));
    const auto a = Slurs(*read.piece);
    const auto b = Slurs(*second.GetPiece(0));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i]->_count, a[i]->_count);
        EXPECT_EQ(b[i]->_points, a[i]->_points);
        EXPECT_EQ(b[i]->_autoPoints, a[i]->_autoPoints);
        EXPECT_EQ(b[i]->IsUserShaped(), a[i]->IsUserShaped());
        EXPECT_EQ(b[i]->_dir, a[i]->_dir);
        EXPECT_FALSE(b[i]->_posMode & Slur::kJustRead);
    }
    EXPECT_EQ(VoiceText(*second.GetPiece(0)), VoiceText(*read.piece));
}

TEST(SlurDoc, ADocumentsSlurScriptCannotReachFilesOrPrograms)
{
    TempFolder folder;
    const auto marker = folder / "marker";
    TempFolder::Write(folder / "shape.lua",
                      "local ok1 = pcall(function() os.execute('touch " + marker.string() + "') end)\n"
                      "local ok2 = pcall(function() io.open('" + marker.string() + "', 'w') end)\n"
                      "local ok3 = pcall(function() dofile('/etc/passwd') end)\n"
                      "local ok4 = pcall(function() require('os') end)\n"
                      "local ok5 = pcall(function() loadfile('/etc/passwd') end)\n"
                      "local ok6 = pcall(function() loadstring('return 1') end)\n"
                      "local n = 0\n"
                      "for _, ok in ipairs({ok1, ok2, ok3, ok4, ok5, ok6}) do if ok then n = n + 1 end end\n"
                      "return ax + n, ay, ax + 100, ay - 200, ex - 100, ey - 200, ex, ey, ''\n");
    const auto document = folder / "slurs.oxel";
    TempFolder::Write(document, "SlurConstructionScript shape.lua\n"
                                "Music\nVoice\n Time{4/4} Slur{variant=1}c d )e f | (g a )h c |\nEnd\nEnd\n");
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    ASSERT_EQ(ReadOxelFile(doc, document.string()), DocParser::kReadToEnd);
    ASSERT_TRUE(SlurScriptLoaded()) << SlurScriptError();
    Format(*doc.GetPiece(0));
    const auto slurs = Slurs(*doc.GetPiece(0));
    ASSERT_EQ(slurs.size(), 2u);
    // The script shaped the first slur, and none of its calls outside reached anything.
    const Slur& scripted = *slurs[0];
    EXPECT_EQ(scripted._autoPoints[1].x, scripted._autoPoints[0].x + 100);
    EXPECT_EQ(scripted._autoPoints[1].y, scripted._autoPoints[0].y - 200);
    EXPECT_EQ(scripted._autoPoints[3].x - scripted._autoPoints[2].x, 100);
    EXPECT_FALSE(std::filesystem::exists(marker));
    const Slur& standard = *slurs[1];   // variant 0: the built-in curve
    EXPECT_NE(standard._autoPoints[1].y - standard._autoPoints[0].y, -200);
    TheSlurScript.Close();
}

TEST(SlurDoc, ADocumentLoadsNoSlurScriptFromOutsideItsFolder)
{
    TempFolder elsewhere;
    TempFolder::Write(elsewhere / "shape.lua", "return 0, 0, 0, 0, 0, 0, 0, 0, ''\n");
    TempFolder folder;
    const auto document = folder / "slurs.oxel";
    for (const std::string& name : {(elsewhere / "shape.lua").string(), std::string("../") +
                                        elsewhere.Path().filename().string() + "/shape.lua"}) {
        SCOPED_TRACE(name);
        TheSlurScript.Close();
        TempFolder::Write(document, "SlurConstructionScript " + name + "\nMusic\nVoice\n c d e f |\nEnd\nEnd\n");
        RecordingUi recording;
        ScopedUi ui{&recording};
        Doc doc;
        EXPECT_EQ(ReadOxelFile(doc, document.string()), DocParser::kReadToEnd);
        EXPECT_FALSE(SlurScriptLoaded());
    }
}
