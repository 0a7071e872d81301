// NotationDialogFixture.cpp: the document fixture of the notation dialog tests.
#include "dialogs/tests/NotationDialogFixture.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "dialogs/MessageBoxes.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocWriter.h"
#include "core/app/App.h"
#include "document/InstrumentTable.h"
#include "testing/Golden.h"
#include "text/MusicFontManager.h"

#include <QTest>
#include <QWidget>

#include <filesystem>
#include <sstream>

const char* const kTwoBarPiece = "Music\n"
                                 "Voice\n"
                                 " Time{4/4} 4c d e f | g a b c' |\n"
                                 "End\n"
                                 "End\n";

void NotationDialogFixture::SetUp()
{
    AppFixture::SetUp();
    Start();
    // The font's measurements are cached in this test's own folder, not in
    // the folder of a test before, which is gone.
    TheMusicFontManager().SetMusicFont("Tavrin", true);
    EnsureDialogTestApp();
    SetLanguage(0);
    ui.emplace(&recording);
    InstallMessageBoxes();
    TheUndoManager().Clear();
}

void NotationDialogFixture::TearDown()
{
    TheUndoManager().Clear();
    doc.reset();
    RemoveMessageBoxes();
    ui.reset();
    AppFixture::TearDown();
}

void NotationDialogFixture::Read(const std::string& text)
{
    doc = std::make_unique<Doc>();
    const int result = ReadOxelText(*doc, text, true);
    ASSERT_GE(result, 0) << "the Oxel text did not read";
    TheUndoManager().Clear();
}

std::string NotationDialogFixture::Text()
{
    std::ostringstream out;
    WriteDocOxel(*doc, out, "test", OxelExportOptions());
    std::istringstream in(out.str());
    std::string line, text;
    while (std::getline(in, line))
        if (line.rfind("% created", 0) != 0 && line.rfind("% last modified", 0) != 0)
            text += line + "\n";
    return text;
}

void NotationDialogFixture::InstallInstruments()
{
    namespace fs = std::filesystem;
    const fs::path source = SourcePath("data/Config/instruments.lua");
    const fs::path target = ovGetApp()->GetSystemConfigPath("instruments.lua");
    fs::create_directories(target.parent_path());
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    if (TheInstrumentTable().NumInstruments() == 0)
        TheInstrumentTable().LoadFile(source.string());
}

std::string NotationDialogFixture::UndoNames()
{
    return TheUndoManager().GetUndoNames();
}

void NotationDialogFixture::Undo()
{
    TheUndoManager().Undo();
}

std::string NotationDialogFixture::FieldText(ovDialog& dialog, const std::string& name)
{
    return GetWindowText(dialog.GetItem(name));
}

void NotationDialogFixture::SetField(ovDialog& dialog, const std::string& name, const std::string& text)
{
    SetWindowText(dialog.GetItem(name), text);
}

void NotationDialogFixture::Click(ovDialog& dialog, const std::string& name)
{
    QWidget* w = WidgetOf(dialog.GetItem(name));
    ASSERT_NE(w, nullptr) << name;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

bool NotationDialogFixture::Checked(ovDialog& dialog, const std::string& name)
{
    return IsDlgButtonChecked(dialog.GetWindow().Handle(), dialog.GetId(name)) == BST_CHECKED;
}

void NotationDialogFixture::ExpectSpinSteps(const std::function<std::unique_ptr<ovDialog>()>& make,
                                            const std::vector<SpinStep>& steps)
{
    for (const SpinStep& r : steps) {
        std::unique_ptr<ovDialog> d = make();
        std::string after;
        WhileOpen([&] {
            SetField(*d, r.field, r.before);
            Click(*d, r.button);
            after = FieldText(*d, r.field);
            ClickButton("Cancel");
        });
        d->DoModal();
        EXPECT_EQ(after, r.after) << r.button << " on " << r.before;
    }
}
