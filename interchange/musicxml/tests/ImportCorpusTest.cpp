// ImportCorpusTest.cpp: every MusicXML file of the shared corpus imports
// without crash or hang, and what the document holds matches what the XML
// says: parts, staves, measures, note heads (chord members and grace notes
// included) and rests, file by file. Skipped when the corpus is absent.
//
// The large orchestral scores take seconds each in an unoptimised sanitizer
// build; they run only in builds with NDEBUG (release and release with debug
// information), the others run everywhere.
#include "interchange/musicxml/MusicXMLImport.h"
#include "interchange/musicxml/XMLParser.h"

#include "core/files/FileUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Uncompressed size above which a file runs only in optimised builds.
constexpr std::size_t kLargeFileBytes = 3u << 20;

struct Counts
{
    int parts = 0;
    int staves = 0;
    int measures = 0;   // the most measures of a part
    int heads = 0;
    int rests = 0;   // visible ones: a rest the file hides is imported hidden
};

// Counts straight from the XML text, without the importer.
Counts CountXml(const std::string& text)
{
    Counts c;
    XMLDocument xml(text);
    // Attributes are read while the cursor stands on an element.
    xml.FindElement();
    const uint32_t root = xml.NextInDocument(0);
    if (root == 0 || xml.GetTagNameAt(root) != "score-partwise")
        return c;
    auto children = [&](uint32_t parent, const char* name) {
        std::vector<uint32_t> out;
        for (uint32_t p = xml.GetElementPos(parent).firstChild; p; p = xml.GetElementPos(p).next)
            if (xml.GetTagNameAt(p) == name)
                out.push_back(p);
        return out;
    };
    auto firstChild = [&](uint32_t parent, const char* name) -> uint32_t {
        for (uint32_t p = xml.GetElementPos(parent).firstChild; p; p = xml.GetElementPos(p).next)
            if (xml.GetTagNameAt(p) == name)
                return p;
        return 0;
    };
    for (uint32_t part : children(root, "part")) {
        ++c.parts;
        int staves = 1;
        const std::vector<uint32_t> measures = children(part, "measure");
        c.measures = std::max(c.measures, static_cast<int>(measures.size()));
        for (uint32_t measure : measures) {
            for (uint32_t attributes : children(measure, "attributes"))
                if (const uint32_t s = firstChild(attributes, "staves"))
                    staves = std::max(staves, std::atoi(xml.GetDataAt(s).c_str()));
            for (uint32_t note : children(measure, "note")) {
                if (const uint32_t s = firstChild(note, "staff"))
                    staves = std::max(staves, std::atoi(xml.GetDataAt(s).c_str()));
                if (firstChild(note, "rest"))
                    c.rests += xml.GetAttributeAt(note, "print-object") != "no";
                else
                    ++c.heads;
            }
        }
        c.staves += staves;
    }
    return c;
}

// Counts of the imported piece. Rests the importer adds to fill gaps in a
// voice are invisible, as are the rests the file hides.
Counts CountPiece(const Piece& piece, int parts)
{
    Counts c;
    c.parts = parts;
    c.staves = piece.NumStaves();
    c.measures = piece.NumBars();
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (Event* e = piece.GetVoice(v)->GetFirstEvent(); e; e = e->_next) {
            if (auto* chord = dynamic_cast<SONote*>(e))
                c.heads += chord->GetNoteCount();
            else if (e->IsRest() && !e->IsInvisible())
                ++c.rests;
        }
    return c;
}

// Files that end with a fatal error by design, and why.
const char* const kFatalByDesign[][2] = {
    {"lilypond-musicxml-testsuite/xmlFiles/32ad-Notations5.musicxml", "not well-formed: an unclosed measure"},
};

// Counts that differ by design, by file name: which count and why.
struct CountException
{
    const char* file;
    bool rests;
    bool parts;   // parts left out, with their staves, notes and rests
    const char* why;
};
const CountException kCountExceptions[] = {
    {"lilypond-musicxml-testsuite/xmlFiles/02a-Rests-Durations.xml", true, false,
     "rests shorter than a 128th have no note value in the model; each is reported and left out"},
    {"lilypond-musicxml-testsuite/xmlFiles/41h-TooManyParts.xml", false, true,
     "parts the part list does not name have no staves; each is reported and left out"},
};

const CountException* CountExceptionFor(const std::string& name)
{
    for (const CountException& e : kCountExceptions)
        if (name == e.file)
            return &e;
    return nullptr;
}

bool IsFatalByDesign(const std::string& name)
{
    for (const auto& row : kFatalByDesign)
        if (name == row[0])
            return true;
    return false;
}

bool ReadText(const fs::path& file, std::string& text, std::string& why)
{
    if (file.extension() != ".mxl")
        return ReadMusicXMLText(file.string(), text, &why);
    const std::string temp = MakeTempFilePath("xml");
    const bool ok = ReadCompressedMusicXML(file.string(), temp, &why) == 0 && ReadMusicXMLText(temp, text, &why);
    RemoveFile(temp);
    return ok;
}

std::vector<fs::path> CorpusFiles(const fs::path& corpus)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".xml" || ext == ".musicxml" || ext == ".mxl"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(ImportCorpus, EveryFileImportsAndKeepsItsCounts)
{
    const fs::path corpus = TAVRIN_CORPUS_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    int imported = 0, fragments = 0, skippedLarge = 0;
    for (const fs::path& file : CorpusFiles(corpus)) {
        const std::string name = fs::relative(file, corpus).string();
        SCOPED_TRACE(name);
        std::string text, why;
        ASSERT_TRUE(ReadText(file, text, why)) << why;
#ifndef NDEBUG
        if (text.size() > kLargeFileBytes) {
            ++skippedLarge;
            continue;
        }
#endif
        const Counts expected = CountXml(text);
        Doc doc;
        XMLParser parser(text.c_str(), &doc);
        int result = -1;
        bool fatal = false;
        try {
            result = parser.Import();
        } catch (const XMLParser::ParserException&) {
            fatal = true;
        }
        if (expected.parts == 0) {
            // Reference fragments (a note, an attributes element) and other
            // roots end with a clear fatal error, never with a crash.
            EXPECT_TRUE(fatal);
            EXPECT_FALSE(parser.GetFatalMessage().empty());
            ++fragments;
            continue;
        }
        EXPECT_EQ(fatal, IsFatalByDesign(name)) << parser.GetFatalMessage();
        if (fatal)
            continue;
        ++imported;
        ASSERT_EQ(result, 0);
        // A note the model cannot hold is left out alone; no measure is lost for it.
        for (const std::string& w : parser.GetWarnings())
            EXPECT_EQ(w.find("Exception in ParseMeasure!"), std::string::npos) << name << ": " << w;
        ASSERT_NE(parser.GetPiece(), nullptr);
        const Counts got = CountPiece(*parser.GetPiece(), static_cast<int>(parser.GetParts().size()));
        const CountException* exception = CountExceptionFor(name);
        if (exception && exception->parts) {
            EXPECT_LT(got.parts, expected.parts) << exception->why;
            EXPECT_LT(got.staves, expected.staves) << exception->why;
            EXPECT_LE(got.heads, expected.heads) << exception->why;
            EXPECT_LE(got.rests, expected.rests) << exception->why;
            EXPECT_GT(got.parts, 0);
            continue;
        }
        EXPECT_EQ(got.parts, expected.parts);
        EXPECT_EQ(got.staves, expected.staves);
        EXPECT_EQ(got.measures, expected.measures);
        EXPECT_EQ(got.heads, expected.heads);
        if (exception && exception->rests)
            EXPECT_LT(got.rests, expected.rests) << exception->why;
        else
            EXPECT_EQ(got.rests, expected.rests);
    }
    EXPECT_GT(imported, 0);
    RecordProperty("imported", imported);
    RecordProperty("fragments", fragments);
    RecordProperty("skippedLarge", skippedLarge);
}
