// OxelWriter.h: the state of one Oxel text being written, shared by the writers of a voice and its events.
#pragma once

#include "core/MusicTerms/NoteValue.h"

#include <cstdint>
#include <string>
#include <vector>

class OxelWriter
{
public:
    OxelWriter() = default;

    OxelWriter& operator<<(const std::string& s) { _out += s; return *this; }
    OxelWriter& operator<<(const char* s) { _out += s; return *this; }
    OxelWriter& operator<<(char c) { _out += c; return *this; }
    OxelWriter& operator<<(int v) { _out += std::to_string(v); return *this; }
    const std::string& Text() const { return _out; }

    void ResetNoteValue() { _noteValue = NoteValue(NVUndefined, 0, 1, 1); }

    std::string _out;                                  // the text written so far
    NoteValue _noteValue{NVUndefined, 0, 1, 1};        // nominal 0: none, the next event writes its value
    int _noteSize = 0;
    uint32_t _color = 0;
    int _clef = -1;                                    // last clef written, -1 none
    int _refStep = 28;                                 // reference step for octave marks
    bool _omitPlay = false;                            // leave playback offsets out
    bool _tiesPerHead = false;                         // write ties per head
    bool _skipNextBarline = false;                     // a two-bar repeat spans the next barline
    bool _exportSeparateLyrics = false;
    bool _selectionOnly = false;                       // only the bars of the piece's first selected block
    std::vector<const void*> _openSpans;               // spans opened and not yet closed, oldest first
    bool _longForms = false;                           // ties written with all their attributes
};

// "44", "22", "1", "2", "4" ... "128" for nominal 1 to 10, "?" for 0, then a "." per dot.
std::string OxelValueText(const NoteValue& value);
