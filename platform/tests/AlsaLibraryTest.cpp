// AlsaLibraryTest.cpp: ALSA's library is loaded at its first use, not with the
// program, and the sound card behind it opens or says why not.
#include "platform/AlsaLibrary.h"
#include "platform/SoundPlayer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool LibraryIsLoaded()
{
    void* handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST(AlsaLibraryDeathTest, IsLoadedAtItsFirstUseNotWithTheProgram)
{
    // In a process of its own that runs this test alone, so that no other test
    // has used the library before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (LibraryIsLoaded())
                std::exit(1);
            if (!Alsa().loaded)
                std::exit(2);
            std::exit(LibraryIsLoaded() ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

TEST(AlsaLibrary, TheDefaultDeviceOpensOrSaysWhy)
{
    ASSERT_TRUE(Alsa().loaded);
    WavSound format;
    format.channels = 1;
    format.rate = 44100;
    format.bitsPerSample = 16;
    std::string error;
    const std::unique_ptr<PcmOutput> output = MakeAlsaDevice()->Open(format, &error);
    if (output)
        EXPECT_TRUE(error.empty()) << error;
    else
        EXPECT_FALSE(error.empty());
}

} // namespace
