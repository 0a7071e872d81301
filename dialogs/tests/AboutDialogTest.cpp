// Tests of the about dialog: the version text, and the system information
// offered only when Shift was held at the opening.
#include "dialogs/AboutDialog.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/tests/DialogTestSupport.h"

#include "core/text/Language.h"
#include "testing/RecordingUi.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(AboutDialogTest, TheVersionLosesItsTrailingZerosButKeepsOneDigit)
{
    struct Row
    {
        int major, minor;
        const char* text;
    } rows[] = {{1, 10, "1.1"}, {1, 0, "1.0"}, {2, 100, "2.1"}, {1, 12, "1.12"}, {3, 5, "3.5"}};
    for (const Row& r : rows)
        EXPECT_EQ(DlgAbout::VersionText(r.major, r.minor), r.text) << r.major << "." << r.minor;
}

TEST(AboutDialogTest, ShiftOffersTheSystemInformationAndTheDialogStaysOpen)
{
    EnsureDialogTestApp();
    // Every label in the interface's language: no German words in the English dialog.
    struct Language
    {
        int index;
        const char* version;
        const char* build;
        const char* information;
    };
    const Language languages[] = {
        {kEnglish, "Program version:", "Build number:", "System information"},
        {kGerman, "Programmversion:", "Build-Nummer:", "Systeminformationen"},
    };
    for (const Language& language : languages)
    for (bool shift : {false, true}) {
        SCOPED_TRACE(language.version);
        SetLanguage(language.index);
        RecordingUi recording;
        recording.shift = shift;
        ScopedUi ui(&recording);
        DlgAbout d;
        bool hasButton = !shift;
        bool openAfterSys = false;
        QString texts;
        WhileOpen([&] {
            QWidget* dialog = DialogWidget(d);
            texts = StaticTexts(dialog);
            hasButton = ButtonOf(dialog, language.information) != nullptr;
            if (hasButton) {
                ClickButton(language.information);
                openAfterSys = DialogWidget(d) && DialogWidget(d)->isVisible();
            }
            // After the information button the focus stays on it, so Return would
            // press it again: OK is clicked instead.
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(hasButton, shift);
        EXPECT_TRUE(texts.contains(language.version)) << texts.toStdString();
        EXPECT_TRUE(texts.contains(language.build));
        if (language.index == kEnglish) {
            EXPECT_FALSE(texts.contains("Programmversion") || texts.contains("Build-Nummer")) << texts.toStdString();
        }
        if (shift) {
            EXPECT_TRUE(openAfterSys);
            ASSERT_EQ(recording.boxes.size(), 1u);
            const std::string& box = recording.boxes[0];
            EXPECT_EQ(box.rfind("Tavrin: " + std::string(40, '=') + "\n" + language.information + ":\n", 0), 0u)
                << box;
            EXPECT_NE(box.find("\nadmin    = "), std::string::npos);
            EXPECT_NE(box.find("\nlua = Lua 5.1\n"), std::string::npos);
        } else {
            EXPECT_TRUE(recording.boxes.empty());
        }
    }
    SetLanguage(kGerman);
}

} // namespace
