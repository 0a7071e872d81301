// ProgramDialogFixture.h: the fixture of the program dialogs' tests: a
// program in a temporary home, English texts, message boxes recorded, and
// the controls of a dialog reached by name as a user would use them.
#pragma once

#include "dialogs/MessageBoxes.h"
#include "dialogs/tests/DialogTestSupport.h"

#include "Lib/Dialog.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "core/text/Language.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QTest>

#include <optional>
#include <string>

class ProgramDialogFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
        EnsureDialogTestApp();
        SetLanguage(0);
        ui.emplace(&recording);
        InstallMessageBoxes();
    }
    void TearDown() override
    {
        RemoveMessageBoxes();
        ui.reset();
        AppFixture::TearDown();
    }
    static QWidget* Item(ovDialog& d, const std::string& name) { return WidgetOf(d.GetItem(name)); }
    static void Click(ovDialog& d, const std::string& name)
    {
        QTest::mouseClick(Item(d, name), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    // The radio `index` of the group whose first radio is `first`.
    static void ClickRadio(ovDialog& d, const std::string& first, int index)
    {
        QWidget* radio = WidgetOf(GetDlgItem(d.GetWindow().Handle(), d.GetId(first) + index));
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    static bool Checked(ovDialog& d, const std::string& name, int offset = 0)
    {
        return IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId(name) + offset) == BST_CHECKED;
    }
    // Replaces the edit's text by typing.
    static void Type(ovDialog& d, const std::string& name, const char* text)
    {
        QWidget* edit = Item(d, name);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    RecordingUi recording;
    std::optional<ScopedUi> ui;
};
