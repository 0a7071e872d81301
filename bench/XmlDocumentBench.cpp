// XmlDocumentBench.cpp: throughput of the XML document on a 10 MB
// MusicXML-shaped score: parse, walk every element, read every note's children
// and attributes by name, indent and write back.
// The bar: the parse must reach at least 100 MB/s (see the label).
#include "interchange/XMLDocument.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A score-partwise document of about `bytes` bytes, indented as the export
// writes it: parts of measures of notes with pitch, duration, type, beams,
// lyrics and directions, plus attributes with quotes and references.
std::string MakeScore(size_t bytes)
{
    XMLDocument doc;
    doc.AddNode(XMLDocument::NodeProcessingInstruction, "xml version=\"1.0\" encoding=\"UTF-8\"");
    doc.AddNode(XMLDocument::NodeDocumentType,
                "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 2.0 Partwise//EN\" "
                "\"http://www.musicxml.org/dtds/partwise.dtd\">");
    doc.AddElement("score-partwise");
    doc.SetAttribute(doc.GetCurrentPos(), "version", "2.0");
    doc.EnterElement();
    doc.AddElement("work");
    doc.EnterElement();
    doc.AddElement("work-title", "Fantasie & Fuge \xFC""ber B-A-C-H");
    doc.LeaveElement();
    static const char* const kSteps[] = {"C", "D", "E", "F", "G", "A", "B"};
    int part = 0;
    while (doc.GetDocText().size() < bytes) {
        ++part;
        doc.AddElement("part");
        std::string id = "P";
        id += std::to_string(part);
        doc.SetAttribute(doc.GetCurrentPos(), "id", id);
        doc.EnterElement();
        for (int m = 1; m <= 200 && doc.GetDocText().size() < bytes; ++m) {
            doc.AddElement("measure");
            doc.SetIntAttribute(doc.GetCurrentPos(), "number", m);
            doc.EnterElement();
            if (m == 1) {
                doc.AddElement("attributes");
                doc.EnterElement();
                doc.AddElementNum("divisions", 960);
                doc.AddElement("key");
                doc.AddChildElementNum("fifths", -2);
                doc.LeaveElement();
            }
            doc.AddElement("direction");
            doc.SetAttribute(doc.GetCurrentPos(), "placement", "above");
            doc.EnterElement();
            doc.AddElement("words", "dolce <espressivo>");
            doc.LeaveElement();
            for (int n = 0; n < 8; ++n) {
                doc.AddElement("note");
                doc.SetAttribute(doc.GetCurrentPos(), "default-x", std::to_string(12 + 30 * n));
                doc.EnterElement();
                doc.AddElement("pitch");
                doc.EnterElement();
                doc.AddElement("step", kSteps[(m + n) % 7]);
                if (n % 3 == 0)
                    doc.AddElementNum("alter", -1);
                doc.AddElementNum("octave", 4 + n % 2);
                doc.LeaveElement();
                doc.AddElementNum("duration", 480);
                doc.AddElementNum("voice", 1);
                doc.AddElement("type", "eighth");
                doc.AddElement("stem", n < 4 ? "up" : "down");
                doc.AddElement("beam", n % 4 == 0 ? "begin" : (n % 4 == 3 ? "end" : "continue"));
                doc.SetIntAttribute(doc.GetCurrentPos(), "number", 1);
                if (n == 0) {
                    doc.AddElement("lyric");
                    doc.SetIntAttribute(doc.GetCurrentPos(), "number", 1);
                    doc.EnterElement();
                    doc.AddElement("syllabic", "single");
                    doc.AddElement("text", "L\xE4rm");
                    doc.LeaveElement();
                }
                doc.LeaveElement();
            }
            doc.LeaveElement();
        }
        doc.LeaveElement();
    }
    IndentXMLDocument(doc, 2, ' ');
    return doc.GetDocText();
}

const std::string& Score()
{
    static const std::string score = MakeScore(10 << 20);
    return score;
}

// Every element once: down into children, across siblings, up again.
size_t WalkEveryElement(XMLDocument& doc)
{
    size_t elements = 0;
    doc.SetPosition(0, 0, 0);
    int depth = 0;
    for (;;) {
        if (doc.FindElement()) {
            ++elements;
            benchmark::DoNotOptimize(doc.GetTagName());
            if (!doc.GetElementPos(doc.GetCurrentPos()).firstChild)
                benchmark::DoNotOptimize(doc.GetData());
            else
                benchmark::DoNotOptimize(doc.GetAttributeName(0));
            doc.EnterElement();
            ++depth;
            continue;
        }
        if (depth == 0 || !doc.LeaveElement())
            break;
        --depth;
    }
    return elements;
}

void BM_XmlParse(benchmark::State& state)
{
    const std::string& text = Score();
    XMLDocument doc;
    for (auto _ : state) {
        const bool wellFormed = doc.SetDocText(std::string_view(text));
        benchmark::DoNotOptimize(wellFormed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
    state.counters["elements"] = static_cast<double>(doc.GetElementCount());
    state.SetLabel("target >= 100 MB/s");
}
BENCHMARK(BM_XmlParse)->Unit(benchmark::kMillisecond);

void BM_XmlWalkEveryElement(benchmark::State& state)
{
    XMLDocument doc(Score());
    size_t elements = 0;
    for (auto _ : state)
        elements = WalkEveryElement(doc);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.GetDocText().size());
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_XmlWalkEveryElement)->Unit(benchmark::kMillisecond);

void BM_XmlIndent(benchmark::State& state)
{
    XMLDocument source(Score());
    for (auto _ : state) {
        state.PauseTiming();
        XMLDocument doc = source;
        state.ResumeTiming();
        IndentXMLDocument(doc, 2, ' ');
        benchmark::DoNotOptimize(doc.GetDocText().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source.GetDocText().size());
}
BENCHMARK(BM_XmlIndent)->Unit(benchmark::kMillisecond);

void BM_XmlWriteFile(benchmark::State& state)
{
    XMLDocument doc(Score());
    const std::string path =
        (std::filesystem::temp_directory_path() / ("xml-bench-" + std::to_string(::getpid()) + ".xml")).string();
    for (auto _ : state) {
        const bool saved = doc.Save(path);
        benchmark::DoNotOptimize(saved);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.GetDocText().size());
}
BENCHMARK(BM_XmlWriteFile)->Unit(benchmark::kMillisecond);

// Every note read as an importer reads it: its children asked for by name
// from the note's start again and again (some of them absent), its
// attributes by name, its numbers and texts.
size_t ReadEveryNoteByName(XMLDocument& doc)
{
    size_t found = 0;
    doc.SetPosition(0, 0, 0);
    doc.FindElement("score-partwise");
    doc.EnterElement();
    while (doc.FindElement("part")) {
        doc.EnterElement();
        while (doc.FindElement("measure")) {
            benchmark::DoNotOptimize(doc.GetAttribute("number"));
            doc.EnterElement();
            while (doc.FindElement("note")) {
                const uint32_t note = doc.GetCurrentPos();
                const uint32_t parent = doc.GetParentPos();
                benchmark::DoNotOptimize(doc.GetAttribute("print-object"));
                benchmark::DoNotOptimize(doc.GetAttribute("default-x"));
                benchmark::DoNotOptimize(doc.GetAttribute("default-y"));
                for (const char* name : {"pitch", "duration", "voice", "type", "time-modification", "stem",
                                         "staff", "beam", "notations", "lyric", "accidental"}) {
                    doc.SetPosition(note, 0, 0);
                    if (doc.FindElement(name)) {
                        ++found;
                        if (!doc.GetElementPos(doc.GetCurrentPos()).firstChild)
                            benchmark::DoNotOptimize(doc.GetData());
                    }
                }
                doc.SetPosition(parent, note, 0);
            }
            doc.LeaveElement();
        }
        doc.LeaveElement();
    }
    return found;
}

void BM_XmlReadNotesByName(benchmark::State& state)
{
    XMLDocument doc(Score());
    size_t found = 0;
    for (auto _ : state)
        found = ReadEveryNoteByName(doc);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.GetDocText().size());
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_XmlReadNotesByName)->Unit(benchmark::kMillisecond);

// The three steps in one: parse, walk, write back.
void BM_XmlParseWalkWrite(benchmark::State& state)
{
    const std::string& text = Score();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("xml-bench-all-" + std::to_string(::getpid()) + ".xml")).string();
    for (auto _ : state) {
        XMLDocument doc(text);
        benchmark::DoNotOptimize(WalkEveryElement(doc));
        benchmark::DoNotOptimize(doc.Save(path));
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_XmlParseWalkWrite)->Unit(benchmark::kMillisecond);

} // namespace
