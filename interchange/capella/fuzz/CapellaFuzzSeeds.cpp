// CapellaFuzzSeeds.cpp: writes small capella files (the kinds the tests build)
// into the folder named on the command line, as seeds for capella_fuzz.
#include "interchange/capella/tests/CapellaBytes.h"

#include <fstream>
#include <string>

using namespace captest;

namespace {

void WriteSeed(const std::string& folder, const char* name, const std::string& bytes)
{
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string folder = argv[1];

    ScoreBytes plain;
    std::vector<Bytes> notes;
    for (int i = 0; i < 8; ++i)
        notes.push_back(NoteBytes(i - 7));
    plain.systems = {SystemBytes({StaffBytes(0, {VoiceBytes(notes)})})};
    WriteSeed(folder, "plain.cap", plain.Build());

    ScoreBytes song;
    LayoutBytes bass;
    bass.clef = ClefByte(2, 0, 1);
    bass.drum = false;
    song.layouts.push_back(bass);
    song.brackets = {{0, 1, true}};
    song.pageTexts = {SimpleText(0, -64, 1, FontDefinition("Times", 20000, 700), "Title")};
    ChordExtras lyric;
    lyric.verses = {{"1.", "Sun", true, false}, {"", "ny", false, true}};
    Dur triplet;
    triplet.tuplet = 3;
    song.systems = {SystemBytes({StaffBytes(0, {VoiceBytes({KeyObj(2), MeterObj(3, 4), Chord(Dur{}, {HeadBytes(0, 1)}, lyric),
                                                            Chord(triplet, {HeadBytes(1), HeadBytes(3)}), BarlineObj(3),
                                                            BarlineObj(4), RestObj(Dur{}, 3)})}),
                                 StaffBytes(1, {VoiceBytes({ClefObj(1, 2, 1), NoteBytes(0, 1)}), VoiceBytes({})})}),
                    SystemBytes({StaffBytes(1, {VoiceBytes({NoteBytes(0, 0)})})})};
    WriteSeed(folder, "song.cap", song.Build());

    Dur drawn;
    drawn.attached = EveryDrawObject();
    ScoreBytes objects;
    objects.layouts[0].drum = true;
    objects.systems = {SystemBytes({StaffBytes(0, {VoiceBytes({Chord(drawn, {HeadBytes(0)}), NoteBytes(1),
                                                               NoteBytes(2)})})})};
    WriteSeed(folder, "drawn.cap", objects.Build());
    return 0;
}
