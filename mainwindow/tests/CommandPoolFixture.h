// CommandPoolFixture.h: the program's command pool on a document read from
// Oxel, in a temporary home, with English texts, message boxes recorded and
// an application for the dialogs the commands open.
#pragma once

#include "mainwindow/MainCommandPool.h"

#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "dialogs/MessageBoxes.h"
#include "document/Doc.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocWriter.h"
#include "mainwindow/CommandLine.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"
#include "text/MusicFontManager.h"

#include <QApplication>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

class CommandPoolFixture : public AppFixture
{
protected:
    // Reads `oxel` into the document, lays it out and makes the pool; with
    // `messageBoxes` the program's own message boxes answer the commands.
    void Open(const std::string& oxel, bool messageBoxes = false)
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
        if (messageBoxes) {
            InstallMessageBoxes();
            boxes = true;
        }
        ASSERT_GE(ReadOxelText(doc, oxel, true), 0);
        doc.RebuildAllPieces();
        TheUndoManager().Clear();
        pool = std::make_unique<MainCommandPool>(doc, options);
    }
    void TearDown() override
    {
        pool.reset();
        TheUndoManager().Clear();
        if (boxes)
            RemoveMessageBoxes();
        ui.reset();
        // Windows a command destroyed are deleted by the message loop, which
        // these tests do not run: delete them before the application ends.
        DeleteDestroyedWindows();
        app.reset();
        AppFixture::TearDown();
    }
    // The document as Oxel without its dated lines; without `staffPositions`
    // also without the layout's staff positions (a comment).
    std::string Text(bool staffPositions = true)
    {
        std::ostringstream out;
        WriteDocOxel(doc, out, "test", OxelExportOptions());
        std::string text, line;
        std::istringstream in(out.str());
        while (std::getline(in, line))
            if (line.rfind("% created", 0) != 0 && line.rfind("% last modified", 0) != 0 &&
                (staffPositions || line.rfind("% y/dy/dyMode", 0) != 0))
                text += line + "\n";
        return text;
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
    bool boxes = false;
};
