// NoteImportSupport.h: small MusicXML scores built in the tests, imported into a fresh document,
// and the look-ups the note and notation tests share.
#pragma once

#include "document/Doc.h"
#include "document/Piece.h"
#include "interchange/musicxml/XMLParser.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace importtest {

// One part "P1" whose measures are given as XML text; the first measure
// starts with the attributes (divisions, key, time, staves, clefs).
inline std::string Score(const std::vector<std::string>& measures, int divisions = 1, int fifths = 0,
                         const std::string& time = "4/4", int staves = 1, const std::string& identification = "")
{
    const std::string beats = time.substr(0, time.find('/'));
    const std::string beatType = time.substr(time.find('/') + 1);
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\">\n" + identification +
                    "<part-list><score-part id=\"P1\"><part-name>Music</part-name></score-part></part-list>\n"
                    "<part id=\"P1\">\n";
    for (size_t i = 0; i < measures.size(); ++i) {
        s += "<measure number=\"" + std::to_string(i + 1) + "\">\n";
        if (i == 0) {
            s += "<attributes><divisions>" + std::to_string(divisions) + "</divisions><key><fifths>" +
                 std::to_string(fifths) + "</fifths></key><time><beats>" + beats + "</beats><beat-type>" + beatType +
                 "</beat-type></time>";
            if (staves > 1)
                s += "<staves>" + std::to_string(staves) + "</staves>";
            s += "<clef number=\"1\"><sign>G</sign><line>2</line></clef>";
            if (staves > 1)
                s += "<clef number=\"2\"><sign>F</sign><line>4</line></clef>";
            s += "</attributes>\n";
        }
        s += measures[i] + "\n</measure>\n";
    }
    return s + "</part>\n</score-partwise>\n";
}

// A pitched note: step, octave, duration and type, with optional extra children
// placed after the type (in schema order the caller chooses).
inline std::string N(const std::string& step, int octave, int duration, const std::string& type,
                     const std::string& extra = "", int voice = 1, int alter = 0)
{
    std::string s = "<note><pitch><step>" + step + "</step>";
    if (alter != 0)
        s += "<alter>" + std::to_string(alter) + "</alter>";
    s += "<octave>" + std::to_string(octave) + "</octave></pitch><duration>" + std::to_string(duration) +
         "</duration><voice>" + std::to_string(voice) + "</voice><type>" + type + "</type>" + extra + "</note>";
    return s;
}

struct Imported
{
    std::string text;
    std::unique_ptr<Doc> doc;
    std::unique_ptr<XMLParser> parser;
    Piece* piece = nullptr;
    int result = -1;
    bool fatal = false;

    // Events of voice v (0-based in the piece), in chain order.
    std::vector<Event*> Events(int v = 0) const
    {
        std::vector<Event*> out;
        if (!piece || v >= piece->NumVoices())
            return out;
        for (Event* e = piece->GetVoice(v)->GetFirstEvent(); e; e = e->_next)
            out.push_back(e);
        return out;
    }
    // The visible events of voice v (gap rests left out).
    std::vector<Event*> Visible(int v = 0) const
    {
        std::vector<Event*> out;
        for (Event* e : Events(v))
            if (!e->IsInvisible())
                out.push_back(e);
        return out;
    }
    Voice* GetVoice(int v = 0) const { return piece && v < piece->NumVoices() ? piece->GetVoice(v) : nullptr; }
    bool HasMessage(const std::vector<std::string>& list, const std::string& part) const
    {
        for (const std::string& m : list)
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }
    bool HasError(const std::string& part) const { return HasMessage(parser->GetErrors(), part); }
    bool HasWarning(const std::string& part) const { return HasMessage(parser->GetWarnings(), part); }
    bool HasToDo(const std::string& part) const { return HasMessage(parser->GetToDo(), part); }
};

inline std::unique_ptr<Imported> ImportText(std::string text)
{
    auto r = std::make_unique<Imported>();
    r->text = std::move(text);
    r->doc = std::make_unique<Doc>();
    r->parser = std::make_unique<XMLParser>(r->text.c_str(), r->doc.get());
    try {
        r->result = r->parser->Import();
    } catch (const XMLParser::ParserException&) {
        r->fatal = true;
    }
    r->piece = r->parser->GetPiece();
    return r;
}

inline std::string DataPath(const std::string& name)
{
    // From the source folder the build names, not from __FILE__: a compiler cache
    // may rewrite that into a path relative to the build folder.
    return (std::filesystem::path(TAVRIN_SOURCE_DIR) / "interchange" / "musicxml" / "tests" / "data" / name).string();
}

inline std::string ReadData(const std::string& name)
{
    std::ifstream in(DataPath(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace importtest
