// PieceOxelFixture.h: a document read from Oxel text for piece-operation tests, its first piece,
// and the piece written back as Oxel.
#pragma once

#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "files/tests/OxelDocumentFixture.h"
#include "document/VListElement.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A document read from Oxel text that must read to its end, and its first piece.
struct PieceFromOxel : OxelDocument
{
    Piece* piece = nullptr;

    explicit PieceFromOxel(const std::string& text) : OxelDocument(text)
    {
        EXPECT_EQ(result, DocParser::kReadToEnd) << text;
        piece = doc.NumPieces() > 0 ? doc.GetPiece(0) : nullptr;
    }
    Piece& P(int i = 0) { return *doc.GetPiece(i); }
    MasterStaff& Staff(int i) { return *piece->GetStaff(i); }
};

// A document text of one piece: one staff named `name` with one voice holding `notes`.
inline std::string OneStaffPiece(const char* name, const char* notes)
{
    return std::string("Music\nStaff{name=\"") + name + "\"}\nVoice\n" + notes + "\nEnd\nEnd\n";
}

// Moves the piece's element to another place of the vertical list, the piece list unchanged.
inline void MoveInVList(Doc& doc, const Piece* piece, int to)
{
    const int from = doc.FindVListIndexOfPiece(piece);
    VListPtr element = std::move(doc._vlist[static_cast<size_t>(from)]);
    doc._vlist.erase(doc._vlist.begin() + from);
    doc._vlist.insert(doc._vlist.begin() + to, std::move(element));
}

inline std::string PieceOxel(Piece& piece)
{
    std::ostringstream out;
    WritePieceOxel(piece, out, OxelExportOptions(), false);
    return out.str();
}

// The lines of the voice blocks of an Oxel text (between "Voice"/"AddVoice" and "End"), each block
// ended by "|". With `withSettings` a block also opens at a voice line with settings ("Voice{...}")
// and closes at the first line starting with "End".
inline std::string VoiceLines(const std::string& oxel, bool withSettings = false)
{
    const auto starts = [withSettings](const std::string& line, const char* word) {
        return withSettings ? line.rfind(word, 0) == 0 : line == word;
    };
    std::istringstream in(oxel);
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        if (starts(line, "Voice") || starts(line, "AddVoice")) {
            inside = true;
            continue;
        }
        if (inside && starts(line, "End")) {
            inside = false;
            out += "|\n";
            continue;
        }
        if (inside)
            out += line + "\n";
    }
    return out;
}

// The written notes of a voice as (step, alteration) pairs, chord by chord.
inline std::vector<std::vector<std::pair<int, int>>> WrittenNotes(const Voice& voice)
{
    std::vector<std::vector<std::pair<int, int>>> all;
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next) {
        auto* chord = dynamic_cast<SONote*>(e);
        if (!chord)
            continue;
        std::vector<std::pair<int, int>> notes;
        for (int i = 0; i < chord->GetNoteCount(); ++i)
            notes.emplace_back(chord->GetNote(i)._step, chord->GetNote(i)._alter);
        all.push_back(notes);
    }
    return all;
}
