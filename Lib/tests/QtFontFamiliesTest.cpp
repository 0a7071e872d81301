// QtFontFamiliesTest.cpp: the system's font families reach the font chooser list.
#include "Lib/QtFontFamilies.h"

#include "Lib/tests/QtTestApp.h"
#include "text/TextFont.h"

#include <gtest/gtest.h>

TEST(QtFontFamilies, InstalledTextFacesAreListedOncePerCharacterSet)
{
    EnsureQtApp();
    QtFontFamilySource source;
    const std::vector<FontFamilyRecord> families = source.Families();
    ASSERT_FALSE(families.empty());
    ScopedFontFamilySource scoped(&source);
    const std::vector<FontListEntry> list = InstalledFontChooserList();
    ASSERT_FALSE(list.empty());
    bool liberation = false;
    for (size_t i = 0; i < list.size(); ++i) {
        liberation |= list[i].face.rfind("Liberation", 0) == 0;
        if (i > 0) {
            EXPECT_LT(list[i - 1].displayName, list[i].displayName);
        }
    }
    EXPECT_TRUE(liberation);   // the stand-ins for Arial, Times New Roman and Courier New
}

TEST(QtFontFamilies, AFaceInUseIsAnInstalledFamily)
{
    EnsureQtApp();
    QtFontFamilySource source;
    const std::vector<FontFamilyRecord> families = source.Families();
    ASSERT_FALSE(families.empty());
    const std::string present = families.front().face;
    EXPECT_EQ(source.FaceInUse(present), present);
    // A family the system lacks is answered with the one drawn in its place.
    const std::string substitute = source.FaceInUse("No Such Face Anywhere");
    EXPECT_NE(substitute, "No Such Face Anywhere");
    EXPECT_FALSE(substitute.empty());
}
