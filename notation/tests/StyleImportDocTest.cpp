// StyleImportDocTest.cpp: loading a style collection into a document as one undo step.
#include "document/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "files/native/NativeSnapshots.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "text/TextParams.h"
#include "text/TextStyleImport.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(DocTextStyles, LoadingAStyleFileIsOneUndoStep)
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    NativeSnapshots snapshots;
    ScopedSnapshots installed{&snapshots};
    TheUndoManager().Clear();
    Doc doc;
    TextStyleManager& styles = *doc._pTextStyles;
    std::string name = "Lied";
    styles.AddStyle(name, "", 3, false);
    const int lied = styles.SlotCount() - 1;
    doc.AddVText(TextParams::TextParamsForStyle(&styles, TextStyleRef(lied, 0)), false);
    const int before = styles.SlotCount();

    TextStyleManager collection;
    std::string same = "Lied", added = "Neu";
    collection.AddStyle(same, "", 3, false);
    collection.AddStyle(added, "", 3, false);
    collection.GetSlot(collection.SlotCount() - 2)->_font.bold = true;
    TempFolder folder;
    const std::string path = (folder.Path() / "styles.tss").string();
    {
        std::ofstream file(path, std::ios::binary);
        BinaryStream w;
        w.OpenWrite(&file);
        collection.SaveCollection(w);
        w.Close();
    }

    // A file that cannot be read changes nothing and leaves no step.
    EXPECT_EQ(doc.ImportTextStyles((folder.Path() / "missing.tss").string()), kStyleFileUnreadable);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);

    ASSERT_EQ(doc.ImportTextStyles(path), 0);
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    const std::string caption = TheUndoManager().GetUndoNames();
    EXPECT_TRUE(caption == "Load textstyles" || caption == "Textstile laden") << caption;
    EXPECT_EQ(doc._pTextStyles->SlotCount(), before + 1);
    const int found = doc._pTextStyles->FindSlotByName("Lied");
    ASSERT_GE(found, 0);
    EXPECT_TRUE(doc._pTextStyles->GetSlot(found)->_font.bold);
    for (int i = 0; i < doc._pTextStyles->SlotCount(); ++i)
        EXPECT_FALSE(doc._pTextStyles->GetSlot(i)->_changed) << i;

    TheUndoManager().Undo();
    EXPECT_EQ(doc._pTextStyles->SlotCount(), before);
    EXPECT_FALSE(doc._pTextStyles->GetSlot(doc._pTextStyles->FindSlotByName("Lied"))->_font.bold);
    TheUndoManager().Clear();
}
