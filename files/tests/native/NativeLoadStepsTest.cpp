// NativeLoadStepsTest.cpp: what loading a native file does after the stream is read:
// page order, selections and step mode, the later program generation for newer archives.
#include "core/app/AppSettings.h"
#include "core/app/ExitException.h"
#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeHeader.h"
#include "files/native/ZipContainer.h"
#include "files/tests/OxelDocumentFixture.h"
#include "layout/format/PieceLayout.h"
#include "files/tests/native/NativeTestSupport.h"
#include "document/VListElement.h"
#include "platform/UiServices.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "text/TextParams.h"
#include "text/VText.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <sstream>

namespace {

class NativeLoadStepsTest : public ::testing::Test
{
protected:
    ProblemList _problems;
    ScopedProblemList _hook{&_problems};
    RecordingUi _recording;
    ScopedUi _ui{&_recording};
    TempFolder _folder;

    std::string Save(Doc& doc, const char* name, bool zipped = false, int version = 0)
    {
        std::string bytes = WriteNativeBytes(doc);
        if (version != 0)
            bytes = WithVersion(bytes, version);
        if (zipped) {
            std::tm when{};
            when.tm_year = 126;
            when.tm_mday = 1;
            bytes = ZipSingleEntry(name, bytes, when);
        }
        const std::string path = (_folder / name).string();
        TempFolder::Write(path, bytes);
        return path;
    }
};

struct SettingGuard
{
    std::string kept = AppSettings::_version2exe;
    ~SettingGuard() { AppSettings::_version2exe = kept; }
};

} // namespace

TEST_F(NativeLoadStepsTest, ElementsOutOfPageOrderAreSortedAndTheCommentSaysSo)
{
    Doc doc;
    doc._docComment = "kept";
    auto text = std::make_unique<VText>(&doc, TextParams(), VListElement::kFixed);
    text->_pageFrom = text->_pageTo = 2;
    doc.InsertVListElement(std::move(text));
    doc.InsertVListElement(std::make_unique<VSkip>(&doc, 500));
    const std::string path = Save(doc, "order.tvn");

    Doc loaded;
    ASSERT_EQ(loaded.LoadFromBINFile(path, false, false, false).code, 0);
    ASSERT_EQ(loaded.NumVListElements(), 2);
    EXPECT_EQ(loaded.GetVListElement(0)->GetKind(), VListElement::kSkip);
    EXPECT_EQ(loaded.GetVListElement(1)->GetKind(), VListElement::kText);
    const std::string note = " - The internal order of the document elements has been sorted by pages.";
    ASSERT_GT(loaded._docComment.size(), note.size());
    EXPECT_EQ(loaded._docComment.rfind("kept\r\n", 0), 0u);
    EXPECT_EQ(loaded._docComment.substr(loaded._docComment.size() - note.size()), note);
    EXPECT_FALSE(loaded._modified);

    // In order already: the comment stays as it was.
    Doc sorted;
    sorted._docComment = "kept";
    sorted.InsertVListElement(std::make_unique<VSkip>(&sorted, 500));
    auto later = std::make_unique<VText>(&sorted, TextParams(), VListElement::kFixed);
    later->_pageFrom = later->_pageTo = 2;
    sorted.InsertVListElement(std::move(later));
    Doc again;
    ASSERT_EQ(again.LoadFromBINFile(Save(sorted, "sorted.tvn"), false, false, false).code, 0);
    EXPECT_EQ(again._docComment, "kept");
}

TEST_F(NativeLoadStepsTest, SelectionsAndStepModeAreResetUnlessSelectionsAreKept)
{
    for (const bool keep : {false, true}) {
        Doc doc;
        BuildSampleDocument(doc);
        doc._keepSelections = keep;
        Piece* piece = doc.GetPiece(0);
        piece->SetBlockSelection(0, 0, 1, 1);
        piece->_stepMode = true;
        piece->_stepStaff = 1;
        piece->_stepBar = 2;
        Doc loaded;
        ASSERT_EQ(loaded.LoadFromBINFile(Save(doc, "steps.tvn"), false, false, false).code, 0);
        Piece* back = loaded.GetPiece(0);
        EXPECT_EQ(back->HasBlockSelection(), keep) << keep;
        EXPECT_FALSE(back->_stepMode);
        EXPECT_EQ(back->_stepStaff, 0);
        EXPECT_EQ(back->_stepBar, 0);
    }
}

TEST_F(NativeLoadStepsTest, ZippedAndPlainFilesAreLaidOutOnPages)
{
    Doc doc;
    BuildSampleDocument(doc);
    for (const bool zipped : {false, true}) {
        Doc loaded;
        ASSERT_EQ(loaded.LoadFromBINFile(Save(doc, zipped ? "laid.tvk" : "laid.tvn", zipped), false, false, false).code,
                  0);
        EXPECT_GE(loaded.NumPages(), 1) << zipped;
    }
}

// A newer archive goes to the later program generation when one is set; this
// one then ends, unless the open document has changes that are not saved.
TEST_F(NativeLoadStepsTest, NewerArchiveStartsTheLaterProgram)
{
    SettingGuard guard;
    Doc source;
    BuildVersionSample(source);
    const std::string zipped = Save(source, "newer.tvk", true, 132);
    const std::string plain = Save(source, "newer.tvn", false, 132);

    AppSettings::_version2exe.clear();
    Doc open;
    EXPECT_EQ(open.LoadFromBINFile(zipped, false, false, false).code, 2);

    AppSettings::_version2exe = (_folder / "missing-program").string();
    // Plain files never start it.
    EXPECT_EQ(open.LoadFromBINFile(plain, false, false, false).code, 2);
    EXPECT_TRUE(_recording.boxes.empty());

    EXPECT_THROW(open.LoadFromBINFile(zipped, false, false, false), ovExitException);
    ASSERT_EQ(_recording.boxes.size(), 1u);
    EXPECT_NE(_recording.boxes[0].find("occured when starting Tavrin 2!"), std::string::npos) << _recording.boxes[0];

    open._docTitle = "unsaved";
    open._modified = true;
    const CommentedInt result = open.LoadFromBINFile(zipped, false, false, false);
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.comment.find("Expected 131, found 132."), std::string::npos);
    EXPECT_EQ(open._docTitle, "unsaved");
    EXPECT_TRUE(open._modified);

    AppSettings::_version2exe = "true";
    _recording.boxes.clear();
    Doc fresh;
    EXPECT_THROW(fresh.LoadFromBINFile(zipped, false, false, false), ovExitException);
    EXPECT_TRUE(_recording.boxes.empty());
}

// A titled piece opened from its file stands as it was saved: the rows of its title keep
// their room above the first system, and a text after the piece keeps its place.
TEST_F(NativeLoadStepsTest, ATitledPieceKeepsTheRoomOfItsTitleWhenItsFileIsOpened)
{
    OxelDocument read("Music\nSet title {Die Forelle}\nSet subtitle {Lied}\nSet composer {F. Schubert}\nVoice\n"
                      " Time{4/4} 1c | 1d | 1e |\nEnd\nEnd\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    Doc& doc = read.doc;
    ASSERT_EQ(doc.NumPieces(), 1);
    doc.InsertVListElement(std::make_unique<VText>(&doc, TextParams(), VListElement::kFlow));
    doc.Reformat();
    auto placesOf = [](Doc& d) {
        std::ostringstream out;
        const Piece& piece = *d.GetPiece(0);
        out << "header " << piece._header.height << "\n";
        if (const PieceLayout* layout = piece.FindLayout())
            for (const PageRecord& r : layout->_pages)
                out << "page top " << r.top << " bottom " << r.bottom << "\n";
        for (int i = 0; i < d.NumVListElements(); ++i)
            out << "element " << i << " y " << d.GetVListElement(i)->GetY() << " page "
                << d.GetVListElement(i)->_pageFrom << "\n";
        return out.str();
    };
    const std::string saved = placesOf(doc);
    ASSERT_GT(doc.GetPiece(0)->_header.height, 0) << saved;

    Doc opened;
    ASSERT_EQ(opened.LoadFromBINFile(Save(doc, "titled.tvn"), false, false, false).code, 0);
    EXPECT_EQ(placesOf(opened), saved);
    // Opened and saved again: the same bytes.
    EXPECT_TRUE(WriteNativeBytes(opened) == WriteNativeBytes(doc));
}
