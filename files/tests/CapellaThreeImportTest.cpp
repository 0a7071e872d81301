// CapellaThreeImportTest.cpp: capella files handed to the program's own reader:
// the format check and its messages.
#include "files/oxel/ScriptImport.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

TEST(CapellaThreeImport, OtherFormatsAreRefusedWithTheirVersion)
{
    TempFolder dir;
    struct Case
    {
        std::string bytes;
        int code;
        std::string message;
    };
    const std::string old = "Diese Datei hat nicht das aktuelle capella3-Format.";
    for (const Case& c : {
             Case{std::string("\x89\xe2\xb3\x74xxxx", 8), 1, old + "\n(sie hat das veraltete capella-2.0-Format)"},
             Case{std::string("\x8a\xe2\xb3\x74xxxx", 8), 1, old + "\n(sie hat das veraltete capella-2.1-Format)"},
             Case{std::string("\x8b\xe2\xb3\x74xxxx", 8), 1, old + "\n(sie hat das veraltete capella-2.2-Format)"},
             Case{"something else", 1, "Diese Datei hat kein capella-Format."},
         }) {
        TempFolder::Write(dir / "a.cap", c.bytes);
        std::string temp = "stale";
        const CommentedInt result = ImportCapella3File((dir / "a.cap").string(), temp, false);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.comment, c.message);
        EXPECT_TRUE(temp.empty());
    }
}

TEST(CapellaThreeImport, ACurrentFileIsNotTakenForAConversion)
{
    TempFolder dir;
    TempFolder::Write(dir / "a.cap", "cap3-v:1 and more");
    std::string temp;
    const CommentedInt result = ImportCapella3File((dir / "a.cap").string(), temp, false);
    EXPECT_NE(result.code, 0);
    EXPECT_FALSE(result.comment.empty());
    EXPECT_TRUE(temp.empty());
}
