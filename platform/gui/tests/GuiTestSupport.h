// GuiTestSupport.h: what the font tests share: an offscreen application for the
// suite and the folder of the music font the setup installs.
#pragma once

#include "platform/gui/MusicFontRegistry.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>

// A suite whose tests need Qt's font machinery: one offscreen application for
// the whole suite, made only when no other test made one.
class GuiApplicationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "platform_gui_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            application = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete application;
        application = nullptr;
    }

    static inline QGuiApplication* application = nullptr;
};

// The folder with the music font (the environment's, else the setup's
// build/fonts), or nothing.
inline std::filesystem::path MusicFontFolder()
{
    namespace fs = std::filesystem;
    const char* fromEnvironment = std::getenv("TAVRIN_FONT_DIR");
    for (const fs::path& folder :
         {fs::path(fromEnvironment ? fromEnvironment : ""), fs::path(TAVRIN_SOURCE_DIR) / "build" / "fonts"})
        if (!folder.empty() && fs::exists(folder / kMusicFontFile))
            return folder;
    return {};
}
