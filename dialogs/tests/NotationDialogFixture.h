// NotationDialogFixture.h: a document read from Oxel text for the dialogs
// that edit documents and pieces, written back as Oxel to judge what a
// dialog changed, with the undo list emptied before each test.
#pragma once

#include "dialogs/tests/DialogTestSupport.h"

#include "Lib/Dialog.h"
#include "document/Snapshots.h"
#include "document/Doc.h"
#include "files/native/NativeSnapshots.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NotationDialogFixture : public AppFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads `text` into a new document; fails the test when it does not read.
    void Read(const std::string& text);
    // The whole document as Oxel text (the dated comment lines left out).
    std::string Text();
    // The captions of the undo list, newest first, joined by "|".
    static std::string UndoNames();
    static void Undo();
    // The program's instrument definitions where the program looks for them,
    // and read into its table.
    static void InstallInstruments();

    // The text of the named field of the open dialog, and typing into it.
    static std::string FieldText(ovDialog& dialog, const std::string& name);
    static void SetField(ovDialog& dialog, const std::string& name, const std::string& text);
    // A left click on the named button of the dialog.
    static void Click(ovDialog& dialog, const std::string& name);
    static bool Checked(ovDialog& dialog, const std::string& name);

    // A spin button's step: the field holds `before`, the button is clicked, the
    // field shows `after`; the dialog is cancelled after each case.
    struct SpinStep
    {
        const char* field;
        const char* button;
        const char* before;
        const char* after;
    };
    static void ExpectSpinSteps(const std::function<std::unique_ptr<ovDialog>()>& make,
                                const std::vector<SpinStep>& steps);

    RecordingUi recording;
    std::optional<ScopedUi> ui;
    NativeSnapshots snapshots;
    ScopedSnapshots installedSnapshots{&snapshots};
    std::unique_ptr<Doc> doc;
};

// A small document of one piece of two bars.
extern const char* const kTwoBarPiece;
