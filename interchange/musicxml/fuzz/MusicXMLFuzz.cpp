// MusicXMLFuzz.cpp: libFuzzer target for the MusicXML import: arbitrary bytes
// as a score, imported into a fresh document.
//
// Besides "no crash, no hang, no sanitizer report", it checks what the import
// promises: it ends done, cancelled or with a fatal error (whose message is
// set), a finished import leaves its piece in the document with as many
// voice bars as the piece has bars, and a fatal error leaves no piece.
#include "commands/ModelServices.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "interchange/musicxml/XMLParser.h"
#include "voices/Voice.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(int line)
{
    std::fprintf(stderr, "MusicXMLFuzz.cpp:%d: check failed\n", line);
    std::abort();
}

#define Check(condition) ((condition) ? (void)0 : Fail(__LINE__))

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InstallModelServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Doc doc;
    XMLParser parser(text.c_str(), &doc);
    int result = -1;
    try {
        result = parser.Import();
    } catch (const XMLParser::ParserException&) {
        Check(!parser.GetFatalMessage().empty());
        Check(doc.NumPieces() == 0);
        return 0;
    }
    Check(result == 0 || result == 1);
    if (result == 1) {
        Check(doc.NumPieces() == 0);
        return 0;
    }
    Check(doc.NumPieces() == 1);
    const Piece* piece = doc.GetPiece(0);
    Check(piece->NumStaves() <= Piece::kMaxStaves);
    for (int v = 0; v < piece->NumVoices(); ++v)
        Check(piece->GetVoice(v)->GetBarCount() == piece->NumBars());
    return 0;
}
