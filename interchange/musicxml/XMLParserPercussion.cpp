// XMLParserPercussion.cpp: the MIDI keys of unpitched notes. A percussion part
// names its sounds in the part list (midi-instrument with midi-unpitched) and
// every note names its instrument; the display position of an unpitched note
// says only where it is written.
#include "interchange/musicxml/XMLParser.h"

#include "document/Drummap.h"
#include "document/MasterStaff.h"
#include "voices/Note.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

// The cursor stands inside a score-part, before its first child, and is left there.
void XMLParser::ReadMidiInstruments(const std::string& partId)
{
    const uint32_t parent = _xml.GetParentPos();
    const uint32_t current = _xml.GetCurrentPos();
    const uint32_t child = _xml.GetChildPos();
    int count = 0;
    int soleKey = -1;
    while (_xml.FindElement("midi-instrument")) {
        const std::string id = _xml.GetAttribute("id");
        if (!_xml.FindChildElement("midi-unpitched"))
            continue;
        // The file counts the keys from 1.
        const int key = std::atoi(_xml.GetChildData().c_str()) - 1;
        if (key < 0 || key > 127) {
            AddError("Ignore midi-unpitched outside 1..128.");
            continue;
        }
        if (!id.empty())
            _instrumentKeys[id] = key;
        soleKey = key;
        ++count;
    }
    // A note of a part with one instrument may leave its instrument out.
    if (count == 1)
        _partSoleKeys[partId] = soleKey;
    _xml.SetPosition(parent, current, child);
}

void XMLParser::BeginPartPercussion(const std::string& partId)
{
    const auto sole = _partSoleKeys.find(partId);
    _partSoleKey = sole == _partSoleKeys.end() ? -1 : sole->second;
    _unpitchedHeads.clear();
}

// The cursor stands on the note's first child; -1 when the note is pitched or its
// instrument gives no key.
int XMLParser::UnpitchedNoteKey()
{
    if (!_unpitched)
        return -1;
    if (_xml.FindElement("instrument")) {
        const auto found = _instrumentKeys.find(_xml.GetAttribute("id"));
        if (found != _instrumentKeys.end())
            return found->second;
    }
    return _partSoleKey;
}

void XMLParser::ApplyUnpitchedKey(Note& note)
{
    if (_unpitchedKey < 0)
        return;
    note.SetMidiKey(_unpitchedKey);
    _unpitchedHeads.push_back({_staff, note._line, note._head & 0xff, _unpitchedKey});
}

// Run when the part's staves have their final types: a drum-map staff plays each
// position and head through its map, so the map takes the file's keys. Where two
// instruments share a position and head, the first one keeps it.
void XMLParser::FinishPartPercussion()
{
    std::map<std::pair<int, int>, int> taken;   // (staff, map position and slot) -> key
    bool shared = false;
    for (const UnpitchedHead& h : _unpitchedHeads) {
        if (h.staff < 0 || h.staff >= static_cast<int>(_partStaves.size()))
            continue;
        MasterStaff* staff = _partStaves[static_cast<size_t>(h.staff)];
        Drummap* map = staff && staff->_type == 2 ? staff->_pDrummap.get() : nullptr;
        if (!map || h.line < map->lostep || h.line > map->histep)
            continue;
        const int slot = Drummap::SlotOfHeadKind(h.head);
        // A head kind without a slot sounds the position's default.
        const int place = slot < Drummap::kSlotCount ? h.line + 256 * slot : h.line - 256;
        const auto [it, added] = taken.emplace(std::make_pair(h.staff, place), h.key);
        if (!added) {
            shared = shared || it->second != h.key;
            continue;
        }
        if (slot >= Drummap::kSlotCount) {
            map->defaults[static_cast<size_t>(h.line - map->lostep)] = h.key;
            continue;
        }
        if (h.key < map->losound || h.key > map->hisound) {
            // A key the map has no room for: the sound of its place stays.
            AddWarning("%s", "A percussion key outside the drum map plays the sound of its staff position.");
            continue;
        }
        map->SetSound(h.key, h.line, slot, map->GetPlacement(h.key).flag);
    }
    if (shared)
        AddWarning("%s", "Percussion instruments share a staff position and note head; they play the first one's key.");
    _unpitchedHeads.clear();
}
