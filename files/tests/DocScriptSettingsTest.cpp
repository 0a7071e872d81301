// DocScriptSettingsTest.cpp: image folder lists resolved against the document's folder.
#include "files/native/DocScriptSettings.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(DocScriptSettings, FirstExistingItemOfTheList)
{
    TempFolder songs;
    TempFolder pics;
    const std::string songFolder = songs.Path().string() + "/";
    const std::string picFolder = pics.Path().string();
    const std::string list = ".\\img; " + picFolder + " ;";
    EXPECT_EQ(FindExistingPath(list, songFolder), picFolder);
    std::filesystem::create_directory(songs / "img");
    EXPECT_EQ(FindExistingPath(list, songFolder), songFolder + "img");
    EXPECT_EQ(FindExistingPath("", songFolder), "");
    EXPECT_EQ(FindExistingPath(";;/no/such/folder", songFolder), "");
}
