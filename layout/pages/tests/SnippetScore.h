// SnippetScore.h: the example markup of the MusicXML reference's element pages made into
// whole scores. Each example is one element: a note with an accent, a direction, a measure,
// a child of the attributes, a credit, now and then a whole score. The score built round it
// puts the element where the format wants it and gives it what it refers to: divisions and
// a time signature its durations fit, the staves and parts its numbers and ids name, a clef
// its pitches read in, the notes a direction or a chord symbol stands before, and the
// partner of a slur, tuplet, beam or line that it starts.
#pragma once

#include <string>

struct SnippetScore
{
    std::string document;   // a score-partwise document, UTF-8 as the snippet
    std::string refused;    // why the snippet makes no score; empty when it does
};

// The score round one snippet's markup (the text of its file).
SnippetScore WrapSnippet(const std::string& snippet);
