#include "document/Ensemble.h"

#include "core/text/Language.h"
#include "document/InstrumentTable.h"
#include "testing/Golden.h"
#include "testing/OwnBug.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

InstrumentTable Strings(const TempFolder& folder)
{
    const auto path = folder.Path() / "instruments.lua";
    std::ofstream(path)
        << "version = 5\ngroups = { {'strings', 'Strings', 'Streicher', 'Strijkers', 'Strygere'} }\nlist = [[\n"
           ":strings\n"
           "|Vl||G|41|0|g|c4||1|5|Violine|Vl.|Violin|Vln.|Viool|Vl.|Violin|Vl.\n"
           "|Vc||F|43|0|C|a2||1|5|Violoncello|Vc.|Cello|Vc.|Cello|Vc.|Cello|Vc.\n"
           "|Dr||G|0|0||||1|1|Trommel|Tr.|Drum \"big\"|Dr.|Trom|Tr.|Tromme|Tr.\n"
           "|Pf||G|1|0|A2|c5||2|5|Klavier|Klav.|Piano|Pno.|Piano|Pno.|Klaver|Kl.\n"
           "|Cl||G|72|-2|d|b3||1|5|Klarinette|Klar.|Clarinet|Cl.|Klarinet|Kl.|Klarinet|Kl.\n"
           "]]\n";
    InstrumentTable table;
    table.LoadFile(path.string());
    return table;
}

const std::string kBars = " | | | | | | | | | | | |";

} // namespace

TEST(Ensemble, OxelTextOfAnEnsemble)
{
    TempFolder folder;
    const InstrumentTable table = Strings(folder);
    const Ensemble ensemble{"Duo", "[1-2]", "Vl, -Vc"};
    EXPECT_EQ(ensemble.ToOxelText(table),
              "Music Set title \"Titel\" \n"
              "Set grouping [1-2]\n"
              "Staff{name=\"Violin\" abbrev=\"Vln.\" sound=40}\n"
              "Staff{name=\"Cello\" abbrev=\"Vc.\" sound=42 h=small}\n"
              "Voice $G" + kBars + " End\n"
              "Voice $F" + kBars + " End\n"
              "End\n");
}

TEST(Ensemble, QuotesInNamesStayInsideTheValueAndPercussionGetsChannelTen)
{
    TempFolder folder;
    const InstrumentTable table = Strings(folder);
    const Ensemble ensemble{"Drum", "-", "Dr"};
    EXPECT_EQ(ensemble.ToOxelText(table),
              "Music Set title \"Titel\" \nSet grouping -\n"
              "Staff{name=\"Drum \\\"big\\\"\" abbrev=\"Dr.\" channel=10 type=singleline}\n"
              "Voice $G" + kBars + " End\nEnd\n");
    // An empty instrument list gives one staff of the first instrument.
    const std::string empty = Ensemble{"-Group", "", ""}.ToOxelText(table);
    EXPECT_NE(empty.find("Staff{name=\"Violin\""), std::string::npos);
}

TEST(Ensemble, InstrumentPieceTextForTheWizard)
{
    TempFolder folder;
    const InstrumentTable table = Strings(folder);
    SetLanguage(kEnglish);
    EXPECT_EQ(InstrumentPieceText({{"Pf", false}, {"Cl", true}}, table),
              "Music Set title \"Title\" Set grouping - \n"
              "Staff{name=\"Piano\" abbrev=\"Pno.\" sound=0 maxpitch=108 minpitch=21 group=1}\n"
              "Staff{name=\"Piano\" abbrev=\"Pno.\" sound=0 maxpitch=108 minpitch=21 group=2}\n"
              "Staff{name=\"Clarinet\" abbrev=\"Cl.\" sound=71 maxpitch=94 minpitch=50 transposition=-2}\n"
              "Voice $G | | | | End\n"
              "Voice $F | | | | End\n"
              "Voice $G | | | | End\n"
              "End\n");
    EXPECT_EQ(DefaultPieceText(), "Music Set title \"Title\" Set grouping -,~ Voice | | | | End Voice $F End End ");
}

TEST(EnsembleList, ReadsGroupsAndEnsembles)
{
    TempFolder folder;
    const auto path = folder.Path() / "ensembles.lua";
    std::ofstream(path) << "Besetzungen = { group = 'All', { group = 'Strings', { 'Quartet', '1-4,1=4', 'Vl,Vl,Va,Vc' } },"
                           " { 'Solo', 7, {} } }\n";
    EnsembleList list;
    list.LoadFile(path.string());
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetEntry(0).name, "-All");
    EXPECT_EQ(list.GetEntry(1).name, "-   Strings");
    EXPECT_EQ(list.GetEntry(2).name, "      Quartet");
    EXPECT_EQ(list.GetEntry(2).instruments, "Vl,Vl,Va,Vc");
    EXPECT_EQ(list.GetEntry(3).name, "   Solo");
    EXPECT_EQ(list.GetEntry(3).grouping, "7");
    EXPECT_EQ(list.GetEntry(3).instruments, "");
    EXPECT_OWN_BUG(list.GetEntry(4));
}

TEST(EnsembleList, ShippedEnsemblesUseShippedInstruments)
{
    InstrumentTable table;
    ASSERT_TRUE(table.LoadFile(SourcePath("data/Config/instruments.lua").string()));
    EnsembleList list;
    list.LoadFile(SourcePath("data/Config/ensembles.lua").string());
    ASSERT_GT(list.Count(), 10);
    for (const Ensemble& e : list._entries) {
        if (e.name.rfind("-", 0) == 0)
            continue;
        SCOPED_TRACE(e.name);
        std::vector<std::string> keys;
        size_t start = 0;
        for (size_t comma; (comma = e.instruments.find(',', start)) != std::string::npos; start = comma + 1)
            keys.push_back(e.instruments.substr(start, comma - start));
        keys.push_back(e.instruments.substr(start));
        for (std::string key : keys) {
            if (key[0] == '-')
                key.erase(0, 1);
            EXPECT_EQ(table.GetInstrument(table.FindIndex(key)).key, key);
        }
    }
}
