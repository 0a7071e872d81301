// TextStyleManagerTest.cpp: style slots, Font-IDs per scale, lookup, adding,
// duplicating, purging and the chooser list.
#include "text/TextStyleManager.h"

#include "core/app/App.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "text/tests/TextTestSupport.h"

namespace {

class TextStyleManagerTest : public TextTest
{
protected:
    TextStyleManager styles;
};

} // namespace

TEST_F(TextStyleManagerTest, LookupByKeyAndNames)
{
    EXPECT_EQ(styles.FindStyleRef("Title"), TextStyleRef(8, 0));
    EXPECT_EQ(styles.FindStyleRef("Titel"), TextStyleRef(8, 0));
    EXPECT_EQ(styles.FindStyleRef("titel"), TextStyleRef(-1, -1));   // German names match exactly
    EXPECT_EQ(styles.FindStyleRef("No such style"), TextStyleRef(-1, -1));
    EXPECT_EQ(styles.FindSlotByName("composer"), 10);
    EXPECT_EQ(styles.FindSlotByName("KOMPONIST"), 10);
    EXPECT_EQ(styles.FindSlotByName("movement TITLE"), 13);
    EXPECT_TRUE(styles.HasStyle("Lyrics 2"));
    EXPECT_FALSE(styles.HasStyle("Lyrics 9"));
}

TEST_F(TextStyleManagerTest, AddStyleMakesKeysUnique)
{
    std::string name = "Title";
    EXPECT_EQ(styles.AddStyle(name, "", 3, true), TextStyleRef(37, 0));
    EXPECT_EQ(name, "Title-1");
    EXPECT_EQ(styles.GetSlot(37)->_key, "TITLE-1");
    std::string again = "Title";
    styles.AddStyle(again, "", 3, true);
    EXPECT_EQ(again, "Title-2");
    EXPECT_EQ(styles.GetSlot(38)->_key, "TITLE-2");
    EXPECT_FALSE(styles.GetSlot(38)->_builtIn);
    EXPECT_EQ(styles.GetSlot(38)->_fontIDs.size(), 1u);
}

TEST_F(TextStyleManagerTest, DuplicateSlotNamesTheCopy)
{
    const TextStyleRef ref = styles.DuplicateSlot(TextStyleRef(8, 0));
    const TextStyleSlot& copy = *styles.GetSlot(ref.slot);
    EXPECT_EQ(copy._nameDe, "Titel-1");
    EXPECT_EQ(copy._nameEn, "Title-1");
    EXPECT_EQ(copy._key, "TITLE-1");
    EXPECT_EQ(copy._description, "-1");
    EXPECT_FALSE(copy._builtIn);
    EXPECT_EQ(styles.FindSlotByKey("TITLE-1"), -1);   // the index is rebuilt later
    styles.RebuildNameIndex();
    EXPECT_EQ(styles.FindSlotByKey("TITLE-1"), ref.slot);
}

TEST_F(TextStyleManagerTest, ScalesGiveOneFontPerStaffSize)
{
    EXPECT_EQ(styles.Scales(), std::vector<int32_t>{700});
    EXPECT_EQ(styles.AddScale(700), 0);
    const int small = styles.AddScale(525);
    EXPECT_EQ(small, 1);
    const TextStyleSlot& plain = *styles.GetSlot(14);   // scaled
    ASSERT_EQ(plain._fontIDs.size(), 2u);
    EXPECT_EQ(TheTextFontManager().GetFontHeight(plain._fontIDs[1]), 263);   // 351 x 0.75
    EXPECT_TRUE(plain._changed);
    EXPECT_EQ(styles.GetFontID(TextStyleRef(14, 1)), plain._fontIDs[1]);
}

TEST_F(TextStyleManagerTest, BadScalesAndFontIDsAreAnsweredUsably)
{
    const int first = styles.GetSlot(14)->_fontIDs[0];
    EXPECT_EQ(styles.GetFontID(TextStyleRef(14, -1)), first);
    EXPECT_EQ(styles.GetFontID(TextStyleRef(14, 5)), first);
    styles.GetSlot(14)->_fontIDs[0] = 250;
    const size_t before = TheProblemList().Count();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(styles.GetFontID(TextStyleRef(14, 0)), 0);
    // Some of the first three went to message boxes, the later ones to the problem list.
    EXPECT_GE(TheProblemList().Count(), before + 2);
    EXPECT_THROW(styles.GetFontID(TextStyleRef(99, 0)), std::out_of_range);
}

TEST_F(TextStyleManagerTest, PurgeKeepsSlotZeroAndBuiltIns)
{
    std::string a = "User A", b = "User B";
    styles.AddStyle(a, "", 3, false);
    styles.AddStyle(b, "", 3, false);
    styles.NumberSlots();
    styles.ResetUseCounts();
    styles.GetSlot(38)->_useCount = 2;
    EXPECT_EQ(styles.CountUserSlots(), 2);
    EXPECT_EQ(styles.CountUnusedUserSlots(), 1);
    styles.PurgeUnusedSlots();
    ASSERT_EQ(styles.SlotCount(), 38);
    EXPECT_EQ(styles.GetSlot(37)->_nameDe, "User B");
    std::vector<int> table(39, -1);
    styles.BuildRemapTable(table);
    EXPECT_EQ(table[38], 37);
    EXPECT_EQ(table[37], -1);
    EXPECT_EQ(styles.FindSlotByKey("USER B"), 37);

    // Slot 0 survives even when it is neither used nor built in.
    styles.GetSlot(0)->_builtIn = false;
    styles.ResetUseCounts();
    styles.PurgeUnusedSlots();
    EXPECT_EQ(styles.GetSlot(0)->_key, "DEFAULTPAR");
}

TEST_F(TextStyleManagerTest, AddSlotRefusesAnExistingKey)
{
    auto slot = std::make_unique<TextStyleSlot>(nullptr);
    slot->_key = "TITLE";
    EXPECT_EQ(styles.AddSlot(slot), -1);
    ASSERT_NE(slot, nullptr);
    slot->_key = "NEWKEY";
    EXPECT_EQ(styles.AddSlot(slot), 37);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(styles.GetSlot(37)->_pManager, &styles);
}

TEST_F(TextStyleManagerTest, CopyAttributesAndTheChangeOfSwitches)
{
    TextStyleSlot& s = *styles.GetSlot(14);
    s.RememberAttributes();
    TextStyleSlot other(*styles.GetSlot(16));   // Times 13 bold
    s.CopyAttributes(other);
    EXPECT_EQ(s._key, "DEFAULT");
    EXPECT_TRUE(s._font.bold);
    EXPECT_EQ(s._boldChange, 1);
    EXPECT_EQ(s._italicChange, 0);
    TextStyleSlot copy(s);
    EXPECT_TRUE(copy == s);
    EXPECT_EQ(copy._boldChange, 0);
    copy._frame.hmargin = 5;
    EXPECT_FALSE(copy == s);
}

TEST_F(TextStyleManagerTest, DisplayNameFollowsTheLanguage)
{
    const int saved = GetLanguage();
    SetLanguage(kGerman);
    EXPECT_EQ(styles.GetSlot(8)->GetDisplayName(), "Titel");
    SetLanguage(kEnglish);
    EXPECT_EQ(styles.GetSlot(8)->GetDisplayName(), "Title");
    styles.GetSlot(8)->SetDisplayName("Main title");
    EXPECT_EQ(styles.GetSlot(8)->_nameEn, "Main title");
    SetLanguage(saved);
}

TEST_F(TextStyleManagerTest, ChooserList)
{
    std::string user = "My text";
    styles.AddStyle(user, "", 3, true);
    const std::vector<TextStyleRef> rows = styles.BuildChooserList();
    std::vector<int> slots;
    for (const TextStyleRef& r : rows)
        slots.push_back(r.slot < 0 ? -100 - r.scale : r.slot);
    const bool extended = ovGetApp()->_extendedFunctions;
    std::vector<int> expected = {-100, 8, 9, 10, 11, 12, 22};
    if (extended)
        expected.push_back(23);
    for (int v : {-101, 14, 15, 16, 17, 18, 19, 20, 21, 37, -102, 0, 1, 2, 3, 4, 5, 6, 7, -103, 25, 26, 27, 28, 32, 29})
        expected.push_back(v);
    EXPECT_EQ(slots, expected);

    TextStyleList list;
    list.Fill(TextStyleRef(15, 0), styles);
    ASSERT_EQ(list._names.size(), rows.size());
    EXPECT_EQ(list._names[0], "-");
    EXPECT_EQ(list._entries[list._selection].slot, 15);
    EXPECT_EQ(list._rowOfStyle.size(), rows.size() - 4);
}

TEST_F(TextStyleManagerTest, CopiedManagerOwnsItsSlots)
{
    TextStyleManager copy(styles);
    EXPECT_EQ(copy.SlotCount(), 37);
    EXPECT_EQ(copy.GetSlot(3)->_pManager, &copy);
    EXPECT_TRUE(*copy.GetSlot(3) == *styles.GetSlot(3));
    EXPECT_TRUE(copy.NameIndexEmpty());
}

TEST_F(TextStyleManagerTest, ScaleFont)
{
    const TextStyleRef chord(25, 0);
    const int before = styles.GetSlot(25)->_font.height;
    styles.ScaleFont(chord, 1.1);
    EXPECT_EQ(styles.GetSlot(25)->_font.height, static_cast<int>(before * 1.1 + 0.5));
    EXPECT_EQ(TheTextFontManager().GetFontHeight(styles.GetFontID(chord)), styles.GetSlot(25)->_font.height);
}
