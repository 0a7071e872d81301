#include "document/InstrumentTable.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "testing/Golden.h"
#include "testing/OwnBug.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

InstrumentTable LoadText(const TempFolder& folder, const std::string& list, const std::string& version = "5")
{
    const auto path = folder.Path() / "instruments.lua";
    std::ofstream(path) << "version = " << version << "\ngroups = { {'strings', 'Strings', 'Streicher', 'Strijkers', 'Strygere'} }\n"
                        << "list = [[\n" << list << "\n]]\n";
    InstrumentTable table;
    table.LoadFile(path.string());
    return table;
}

} // namespace

TEST(InstrumentTable, InstrumentLineFields)
{
    TempFolder folder;
    const InstrumentTable table = LoadText(
        folder,
        ":strings\n"
        "|Vl||G|41|0|g|c4||1|5|Violine|Vl.|Violin|Vln.|Viool|Vl.|Violin|Vl.\n"
        "- a comment\n"
        "|Dr||N|0|0||||1|5|Schlagzeug|Schlz.|Drums|Dr.|Drums|Dr.|Trommer|Tr.\n"
        "|Pc||G|0|0||||1|1|Becken|Bck.|Cymbal|Cym.|Bekken|Bk.|Bækken|Bk.\n"
        "|Gt||TAB|25|-12|E|h2||1|6|Gitarre|Git.|Guitar|Gtr.|Gitaar|Git.|Guitar|Gt.\n"
        "|Tp||G|57|-2||||1|5|Trompete {Trompeten}|Trp.|Trumpet {Trumpets}|Tpt.|Trompet|Tr.|Trompet|Tr.\n"
        "|Sl||G|1|0||||1|5|A\\B|x|C\\D|y|E|z|F|w\n");
    ASSERT_EQ(table.NumInstruments(), 6);
    ASSERT_EQ(table.NumGroups(), 2);
    EXPECT_EQ(table.GetGroup(0).key, "favorites");
    EXPECT_EQ(table.GetGroup(1).instruments.size(), 6u);

    const InstrumentDef& vl = table.GetInstrument(0);
    EXPECT_EQ(vl.key, "Vl");
    EXPECT_EQ(vl.clef, 1);
    EXPECT_EQ(vl.program, 40);
    EXPECT_EQ(vl.transposition.GetChromaticStep(), 0);
    EXPECT_EQ(vl.minPitch, 55);
    EXPECT_EQ(vl.maxPitch, 96);
    EXPECT_EQ(vl.staves, 1);
    EXPECT_EQ(vl.lines, 5);
    EXPECT_EQ(vl.staffType, 0);
    EXPECT_EQ(vl.names[kSwedish], "Violin");

    EXPECT_EQ(table.GetInstrument(1).staffType, 2);
    EXPECT_EQ(table.GetInstrument(1).clef, 14);
    EXPECT_EQ(table.GetInstrument(1).program, -1);
    EXPECT_EQ(table.GetInstrument(2).staffType, 1);
    EXPECT_EQ(table.GetInstrument(3).staffType, 3);
    EXPECT_EQ(table.GetInstrument(3).transposition.GetChromaticStep(), -12);
    EXPECT_EQ(table.GetInstrument(4).names[kGerman], "Trompete");
    EXPECT_EQ(table.GetInstrument(4).groupNames[kGerman], "Trompeten");
    EXPECT_EQ(table.GetInstrument(5).names[kGerman], "A\\\\B");
}

TEST(InstrumentTable, UnknownKeysAndFavourites)
{
    TempFolder folder;
    InstrumentTable table = LoadText(folder, ":strings\n|Vl||G|41|0|g|c4||1|5|V|V|V|V|V|V|V|V\n"
                                             "|Va||A|42|0|c|e3||1|5|A|A|A|A|A|A|A|A\n");
    const size_t before = TheProblemList().Count();
    EXPECT_EQ(table.GetByKey("nothing").key, "Vl");
    EXPECT_EQ(TheProblemList().Count(), before + 1);
    table.AddFavoriteByKey("Va");
    table.AddFavorite(1);
    EXPECT_EQ(table.GetGroup(0).instruments, std::vector<int>{1});
    EXPECT_OWN_BUG(table.GetInstrument(2));
    EXPECT_THROW(InstrumentTable().GetByKey("Vl"), std::out_of_range);
}

TEST(InstrumentTable, BrokenLinesAreSkippedAndReported)
{
    TempFolder folder;
    const size_t before = TheProblemList().Count();
    const InstrumentTable table = LoadText(folder, "|Vl||G|41|0|g|c4||1|5|V|V|V|V|V|V|V|V\n"
                                                   ":nogroup\n|Vl||G|41|0|g|c4||1|5|V|V|V|V|V|V|V|V\n"
                                                   ":strings\n|short|line\n");
    EXPECT_EQ(table.NumInstruments(), 0);
    EXPECT_EQ(TheProblemList().Count(), before + 4);
}

TEST(InstrumentTable, MissingFileAndWrongVersion)
{
    RecordingUi ui;
    SetUiServices(&ui);
    SetLanguage(kEnglish);
    TempFolder folder;
    InstrumentTable table;
    EXPECT_FALSE(table.LoadFile((folder.Path() / "none.lua").string()));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Couldn't load instrument-definitions."), std::string::npos);
    LoadText(folder, "", "4");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].find("Wrong version of instrument-definitions."), std::string::npos);
    SetUiServices(nullptr);
}

TEST(InstrumentTable, NoteNames)
{
    EXPECT_EQ(FindNoteByName("C3"), 0);
    EXPECT_EQ(FindNoteByName("C"), 36);
    EXPECT_EQ(FindNoteByName("c"), 48);
    EXPECT_EQ(FindNoteByName("c1"), 60);
    EXPECT_EQ(FindNoteByName("g6"), 127);
    EXPECT_EQ(FindNoteByName("H3"), 11);
    EXPECT_EQ(FindNoteByName("B3"), 10);
    EXPECT_EQ(FindNoteByName("f#"), 54);
    const size_t before = TheProblemList().Count();
    EXPECT_EQ(FindNoteByName("x9"), 127);
    EXPECT_EQ(TheProblemList().Count(), before + 1);
}

TEST(InstrumentTable, ShippedTableLoads)
{
    InstrumentTable table;
    const size_t before = TheProblemList().Count();
    ASSERT_TRUE(table.LoadFile(SourcePath("data/Config/instruments.lua").string()));
    EXPECT_EQ(TheProblemList().Count(), before);
    EXPECT_GT(table.NumInstruments(), 40);
    EXPECT_EQ(table.GetGroup(0).key, "favorites");
    for (const char* key : {"Fl", "Ob", "Cl", "Hn", "Trp", "Pno", "PnoL", "Vl", "Va", "Vc", "Kb", "Drs", "GitTab"})
        EXPECT_EQ(table.GetInstrument(table.FindIndex(key)).key, key);
    EXPECT_EQ(table.GetByKey("Cl").transposition.GetChromaticStep(), -2);
    EXPECT_EQ(table.GetByKey("Drs").staffType, 2);
    EXPECT_EQ(table.GetByKey("Pno").staves, 2);
    EXPECT_EQ(table.GetByKey("Pno").clef2, 2);
}
