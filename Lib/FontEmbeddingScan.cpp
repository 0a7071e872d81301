// FontEmbeddingScan.cpp: FreeType's character lookup, shortened for ascending runs.
//
// The program itself defines FT_Get_Char_Index: a definition in the executable
// comes before the shared library's for every caller, Qt included, and the
// library's own is found with RTLD_NEXT. Outside a scan it is only passed on.
#include "Lib/FontEmbeddingScan.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

using CharIndexFunction = FT_UInt (*)(FT_Face, FT_ULong);

CharIndexFunction LibraryCharIndex()
{
    static const CharIndexFunction function = [] {
        auto* found = reinterpret_cast<CharIndexFunction>(::dlsym(RTLD_NEXT, "FT_Get_Char_Index"));
        if (!found) {
            std::fprintf(stderr, "Tavrin: FreeType's character lookup was not found (%s)\n", ::dlerror());
            std::abort();
        }
        return found;
    }();
    return function;
}

// What this thread knows of the face it last looked up: every character above
// `last` and below `next` has no glyph in `charmap`, and `next` has `nextGlyph`.
// A character answered from the gap leaves it as it is: the characters of the
// gap are unmapped in whatever order they are asked for.
// `face` is null outside a scan, so a face found equal to it is in one.
struct Scan
{
    int depth = 0;
    FT_Face face = nullptr;
    FT_CharMap charmap = nullptr;
    FT_ULong last = 0;
    FT_ULong next = 0;
    FT_UInt nextGlyph = 0;
    unsigned long long answered = 0;
};

thread_local Scan tScan;

// Notes the gap after `code` up to the next mapped character and its glyph.
void NoteGapAfter(Scan& scan, FT_Face face, FT_ULong code)
{
    FT_UInt nextGlyph = 0;
    const FT_ULong next = FT_Get_Next_Char(face, code, &nextGlyph);
    scan.face = face;
    scan.charmap = face->charmap;
    scan.last = code;
    scan.next = nextGlyph == 0 ? ~FT_ULong{0} : next;
    scan.nextGlyph = nextGlyph;
}

// Looks the character up and notes the gap up to the next mapped one.
[[gnu::noinline]] FT_UInt LookUpAndNoteGap(Scan& scan, FT_Face face, FT_ULong code)
{
    const FT_UInt glyph = LibraryCharIndex()(face, code);
    NoteGapAfter(scan, face, code);
    return glyph;
}

// The next mapped character, asked for: its glyph came with the gap before it,
// so one step to the following mapped character is all FreeType is asked.
[[gnu::noinline]] FT_UInt AnswerNextAndNoteGap(Scan& scan, FT_Face face, FT_ULong code)
{
    const FT_UInt glyph = scan.nextGlyph;
    NoteGapAfter(scan, face, code);
    ++scan.answered;
    return glyph;
}

// Any lookup the scan does not answer.
[[gnu::noinline]] FT_UInt LookUp(Scan& scan, FT_Face face, FT_ULong code)
{
    if (scan.depth == 0 || !face || !face->charmap)
        return LibraryCharIndex()(face, code);
    return LookUpAndNoteGap(scan, face, code);
}

} // namespace

// Called for every character of the plane: the answers from the gap take no
// call, every other one is a tail call.
extern "C" FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong charcode)
{
    Scan& scan = tScan;
    if (face && face == scan.face && face->charmap == scan.charmap) {
        if (charcode > scan.last && charcode < scan.next) {
            ++scan.answered;
            return 0;
        }
        if (charcode == scan.next)
            return AnswerNextAndNoteGap(scan, face, charcode);
    }
    return LookUp(scan, face, charcode);
}

FontEmbeddingScan::FontEmbeddingScan()
{
    LibraryCharIndex();  // found before the first lookup needs it
    Scan& scan = tScan;
    _outer = scan.depth == 0;
    ++scan.depth;
    if (_outer)
        scan.face = nullptr;
}

FontEmbeddingScan::~FontEmbeddingScan()
{
    Scan& scan = tScan;
    --scan.depth;
    if (_outer) {
        // Faces may be closed after the scan, and a new one opened at the same address.
        scan.face = nullptr;
        scan.charmap = nullptr;
    }
}

unsigned long long FontEmbeddingScan::AnsweredAtOnce()
{
    return tScan.answered;
}
