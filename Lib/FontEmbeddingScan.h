// FontEmbeddingScan.h: character lookups made cheap while Qt's PDF writer embeds fonts.
//
// Qt's PDF writer builds the character map of each embedded face by asking
// FreeType for the glyph of every character of the basic plane in turn, 65,536
// lookups a face, nearly all of them for characters the face does not have.
// While a FontEmbeddingScan lives, this thread's lookups that go up one
// character at a time on one face answer the characters between two mapped
// ones at once, as the face's own list of mapped characters says, and each
// mapped one with the glyph that list gave with it: one step through the list
// per mapped character is all FreeType is asked. All other lookups, and all
// lookups of other threads, go to FreeType as they come.
// No face may be closed while a scan lives: one opened at its address could
// be taken for it.
#pragma once

class FontEmbeddingScan
{
public:
    FontEmbeddingScan();
    ~FontEmbeddingScan();
    FontEmbeddingScan(const FontEmbeddingScan&) = delete;
    FontEmbeddingScan& operator=(const FontEmbeddingScan&) = delete;

    // Lookups answered without FreeType on this thread since the process began.
    static unsigned long long AnsweredAtOnce();

private:
    bool _outer = false;  // the scans nest; the outermost one ends the state
};
