// VoiceTestSupport.h: a small piece with voices on staves, read from voice texts, and compact views of what was read.
#pragma once

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/voice/VoiceParser.h"
#include "notation/Beam.h"
#include "notation/Tuplet.h"
#include "testing/RecordingUi.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

// The place of an event in its voice's chain, -1 when it is not there.
inline int IndexOf(const Voice& v, const Event* e)
{
    int i = 0;
    for (const Event* x = v.GetFirstEvent(); x; x = x->_next, ++i)
        if (x == e)
            return i;
    return -1;
}

struct VoiceFixture
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    Piece piece{&doc};
    std::vector<Voice*> voices;
    VoiceDefaults defaults;
    OxelDefinitionMap definitions;
    std::vector<std::string> chordMacros = std::vector<std::string>(10);
    std::vector<std::string> rhythmMacros = std::vector<std::string>(10);
    std::vector<std::string> messages;
    int result = -1;
    std::string rest;   // what the reader left unread

    explicit VoiceFixture(int staffType = 0, int voiceCount = 1)
    {
        MasterStaff* staff = piece.AppendStaff();
        staff->_type = static_cast<unsigned char>(staffType);
        // Lengths of the language are given for a staff 400 high: on this staff they are
        // the document's lengths as written.
        staff->SetSizeSimple(400);
        for (int i = 0; i < voiceCount; ++i)
            voices.push_back(AddVoice(0));
    }

    Voice* AddVoice(int staffIndex)
    {
        auto* v = new Voice(&piece.GetBarList(), &piece._staves);
        v->Init(staffIndex, static_cast<int>(piece.GetStaff(staffIndex)->_voices.size()));
        v->AppendBars(piece.NumBars());
        piece._voices.push_back(v);
        piece.GetStaff(staffIndex)->_voices.push_back(v);
        return v;
    }

    Voice& V(int i = 0) { return *voices[static_cast<size_t>(i)]; }

    int Read(const std::string& text)
    {
        std::istringstream in(text);
        ParserInput input = ParserInput::Text(&in);
        {
            VoiceParser reader(&input, nullptr, &voices, &piece, definitions, chordMacros, rhythmMacros, nullptr,
                               &messages, &defaults);
            result = reader.Parse();
        }
        rest.clear();
        char c;
        while (in.get(c))
            rest += c;
        return result;
    }

    // Every message and box, one after the other.
    std::string Messages() const
    {
        std::string out;
        for (const std::string& m : messages)
            out += m + "\n";
        for (const std::string& b : recording.boxes)
            out += b + "\n";
        return out;
    }
    bool Said(const std::string& text) const { return Messages().find(text) != std::string::npos; }
};

// "bar:time value steps" for each event, separated by " | ": "0:0 4 35,37" for a
// chord, "0:960 8. p" for a rest, "0:0 1 P" for a bar rest.
inline std::string DescribeEvents(const Voice& v)
{
    std::string out;
    for (const Event* e = v.GetFirstEvent(); e; e = e->_next) {
        if (!out.empty())
            out += " | ";
        out += std::to_string(e->_ibar) + ":" + std::to_string(e->_time) + " " + e->_noteValue.GetShortText();
        if (e->_noteValue._tupletNum != 1)
            out += "/" + std::to_string(e->_noteValue._tupletNum) + ":" + std::to_string(e->_noteValue._tupletDen);
        if (e->IsGrace())
            out += "g";
        if (const auto* chord = dynamic_cast<const SONote*>(e)) {
            out += " ";
            for (int i = 0; i < chord->GetNoteCount(); ++i)
                out += (i ? "," : "") + std::to_string(chord->GetNote(i)._step);
        } else {
            out += e->IsRest() ? " p" : " P";
        }
    }
    return out;
}

inline std::vector<int> Steps(const Voice& v)
{
    std::vector<int> out;
    for (const Event* e = v.GetFirstEvent(); e; e = e->_next)
        if (const auto* chord = dynamic_cast<const SONote*>(e))
            for (int i = 0; i < chord->GetNoteCount(); ++i)
                out.push_back(chord->GetNote(i)._step);
    return out;
}

inline std::vector<const Event*> EventList(const Voice& v)
{
    std::vector<const Event*> out;
    for (const Event* e = v.GetFirstEvent(); e; e = e->_next)
        out.push_back(e);
    return out;
}

// "from-to" event indexes of each beam.
inline std::string BeamRanges(const Voice& v)
{
    std::string out;
    for (const Beam* b : v._beams)
        out += (out.empty() ? "" : " ") + std::to_string(IndexOf(v, b->_from)) + "-" + std::to_string(IndexOf(v, b->_to));
    return out;
}

// How often `part` stands in `text`.
inline size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Reads `with`, a voice text whose block holds the unknown name BOGUS, and `without`, the same text
// without it, each into a voice of its own: both end alike with the same events (and the same
// `view` of the voice, when given), and the unknown name is reported once and nothing else is.
inline void ExpectOnlyTheUnknownNameWarns(const std::string& with, const std::string& without,
                                          const std::function<std::string(const Voice&)>& view = {})
{
    SCOPED_TRACE(with);
    VoiceFixture a, b;
    EXPECT_EQ(a.Read(with), b.Read(without));
    EXPECT_EQ(DescribeEvents(a.V()), DescribeEvents(b.V()));
    if (view) {
        EXPECT_EQ(view(a.V()), view(b.V()));
    }
    EXPECT_EQ(Count(a.Messages(), "Unknown parameter-name 'BOGUS'"), 1u) << a.Messages();
    EXPECT_EQ(a.messages.size(), b.messages.size() + 1) << a.Messages();
}
