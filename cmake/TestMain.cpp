// TestMain.cpp: the entry point of every test program. It sets the
// environment the tests rely on, so a test program behaves the same when run
// by CTest and when started by hand.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Tests never need a display: Qt draws offscreen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The music font fetched by the setup script.
    ::setenv("TAVRIN_FONT_DIR", TAVRIN_FONT_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
