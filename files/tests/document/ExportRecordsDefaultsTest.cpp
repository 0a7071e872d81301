// ExportRecordsDefaultsTest.cpp: the first values of the web export and part extraction records.
#include "core/text/Language.h"
#include "document/HTMLExportSettings.h"
#include "document/PartExtractionData.h"

#include <gtest/gtest.h>

TEST(ExportRecordsDefaults, WebExportSettings)
{
    SetLanguage(0);
    const HTMLExportSettings s;
    EXPECT_EQ(s.textColor, 0u);
    EXPECT_EQ(s.bkColor, 224u | (216u << 8) | (208u << 16));
    EXPECT_FALSE(s.sansSerif);
    EXPECT_EQ(s.smallScale, 20);
    EXPECT_EQ(s.largeScale, 100);
    EXPECT_EQ(s.pagesPerRow, 4);
    EXPECT_EQ(s.backlink, "");
    EXPECT_EQ(s.title, "\\j");
    EXPECT_EQ(s.subtitle, "<p>Click on the page(s) to enlarge</p>");
    EXPECT_EQ(s.pageTitle, "\\j (page\\p)");
    EXPECT_EQ(s.midiPlay, 0);
    EXPECT_FALSE(s.downloadMidi);
    EXPECT_FALSE(s.downloadTavrin);
    EXPECT_FALSE(s.downloadGrafic);
}

TEST(ExportRecordsDefaults, WebExportPageTitleByLanguage)
{
    const char* words[] = {"page", "Seite", "Pagina", "side"};
    for (int language = 0; language < 4; ++language) {
        SetLanguage(language);
        const HTMLExportSettings s;
        EXPECT_EQ(s.pageTitle, std::string("\\j (") + words[language] + "\\p)") << language;
    }
    SetLanguage(0);
}

TEST(ExportRecordsDefaults, PartDefinition)
{
    SetLanguage(0);
    PartDefinition d;
    EXPECT_TRUE(d.selection.empty());
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.staffCount, -1);
    EXPECT_EQ(d.state, 0);
    EXPECT_EQ(d.text, "");
    EXPECT_TRUE(d.useSubfolder);
    EXPECT_EQ(d.subfolder, "Parts");
    SetLanguage(1);
    EXPECT_EQ(PartDefinition().subfolder, "Einzelstimmen");
    SetLanguage(0);

    // One chosen part, or mode 1, makes a single part.
    const struct
    {
        std::vector<int32_t> selection;
        int mode;
        bool single;
    } cases[] = {{{}, 0, false}, {{2}, 0, true}, {{1, 2}, 0, false}, {{1, 2}, 1, true}, {{}, 1, true}, {{3}, 2, true}};
    for (const auto& c : cases) {
        PartDefinition p;
        p.selection = c.selection;
        p.mode = c.mode;
        EXPECT_EQ(p.IsSinglePart(), c.single) << c.selection.size() << " " << c.mode;
    }
}
