// Golden.h: comparing a test's text output with a reference file kept beside
// the test. TAVRIN_UPDATE_GOLDEN=1 rewrites the reference instead, for review
// in the diff.
#pragma once

#include <filesystem>
#include <string>

// Fails the current test when `text` differs from the contents of `refPath`,
// printing the first differing line with two lines of context on each side.
// A relative `refPath` is taken from the source folder.
void ExpectMatchesGolden(const std::string& text, const std::filesystem::path& refPath);

// The path of a source file or folder in the tree ("voices/tests/data/x.oxel").
std::filesystem::path SourcePath(const std::filesystem::path& relative);

// The shared corpus of public MusicXML and MIDI files, or an empty path when
// it does not lie beside the clone (tests that want it then GTEST_SKIP()).
std::filesystem::path CorpusPath();
