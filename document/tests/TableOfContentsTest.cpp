#include "document/TableOfContents.h"

#include "core/text/Language.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

TEST(TableOfContents, DefaultTitleNumberingAndGermanOrder)
{
    SetLanguage(kEnglish);
    const TocText toc = BuildTocText({"~~~Zebra,  3", "~~~\xc4pfel,  1", "~~~apfel,  2", "~~~Birne,  4"}, true, true, "");
    EXPECT_EQ(toc.text, "TABLE OF CONTENT\\\\1. ~~~\xc4pfel,  1\\\\2. ~~~apfel,  2\\\\3. ~~~Birne,  4\\\\"
                        "4. ~~~Zebra,  3\\\\");
    EXPECT_TRUE(toc.styleName.empty());
}

TEST(TableOfContents, ScriptGivesTitleAndStyle)
{
    const TocText toc = BuildTocText({"a"}, false, false, "TOCTitle = 'Contents' TOCStyle = 'Heading'");
    EXPECT_EQ(toc.text, "Contentsa\\\\");
    EXPECT_EQ(toc.styleName, "Heading");
}

TEST(TableOfContents, DocumentScriptRunsWithoutOsOrIo)
{
    RecordingUi ui;
    SetUiServices(&ui);
    SetLanguage(kEnglish);
    for (const char* script : {"os.execute('true') TOCTitle = 'x'", "io.open('/tmp/x', 'w') TOCTitle = 'x'",
                               "loadstring('TOCTitle = 1')()", "dofile('/etc/passwd')"}) {
        SCOPED_TRACE(script);
        const TocText toc = BuildTocText({}, false, false, script);
        EXPECT_EQ(toc.text, "TABLE OF CONTENT\\\\");
    }
    SetUiServices(nullptr);
}
