// CommandPoolFixture.h: the program's command pool on a document read from
// Oxel, in a temporary home, with English texts, message boxes recorded and
// an application for the dialogs the commands open.
#pragma once

#include "mainwindow/MainCommandPool.h"

#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "mainwindow/CommandLine.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"
#include "text/MusicFontManager.h"

#include <QApplication>

#include <memory>
#include <optional>
#include <string>

class CommandPoolFixture : public AppFixture
{
protected:
    // Reads `oxel` into the document, lays it out and makes the pool.
    void Open(const std::string& oxel)
    {
        AppFixture::SetUp();
        Start();
        TheMusicFontManager().SetMusicFont("Tavrin", true);
        // The application lives for this test only: other tests of this
        // program find no display services started.
        if (!QApplication::instance())
            app = std::make_unique<QApplication>(argc, argv);
        SetLanguage(0);
        InstallNativeSnapshots();
        ui.emplace(&recording);
        ASSERT_GE(ReadOxelText(doc, oxel, true), 0);
        doc.RebuildAllPieces();
        TheUndoManager().Clear();
        pool = std::make_unique<MainCommandPool>(doc, options);
    }
    void TearDown() override
    {
        pool.reset();
        TheUndoManager().Clear();
        ui.reset();
        // Windows a command destroyed are deleted by the message loop, which
        // these tests do not run: delete them before the application ends.
        DeleteDestroyedWindows();
        app.reset();
        AppFixture::TearDown();
    }

    int argc = 1;
    char name[32] = "mainwindow_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    RecordingUi recording;
    std::optional<ScopedUi> ui;
    Doc doc;
    CommandLineOptions options;
    std::unique_ptr<MainCommandPool> pool;
};
