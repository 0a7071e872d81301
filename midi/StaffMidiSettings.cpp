// StaffMidiSettings.cpp: the stored form of a staff's MIDI settings, and the General MIDI program names.
#include "midi/StaffMidiSettings.h"
#include "midi/GMPrograms.h"

#include "core/stream/BinaryStream.h"

#include <iterator>

namespace {

const char* const kGMProgramTexts[128] = {
    "Piano", "BritePiano", "HammerPiano", "HonkeyTonk", "NewTines", "DigiPiano", "Harpsicord", "Clav",
    "Celesta", "Glocken", "MusicBox", "Vibes", "Marimba", "Xylophon", "Tubular", "Santur",
    "FullOrgan", "PercOrgan", "BX-3Organ", "ChurchPipe", "Positive", "Musette", "Harmonica", "Tango",
    "ClassicGtr", "A.Guitar", "JazzGuitar", "CleanGtr", "MuteGuitar", "OverDrive", "DistGuitar", "RockMonics",
    "JazzBass", "DeepBass", "PickBass", "FretLess", "SlapBass1", "SlapBass2", "SynthBass1", "SynthBass2",
    "Violin", "Viola", "Cello", "ContraBass", "TremoloStr", "Pizzicato", "Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2", "Choir Aahs", "Voice Oohs",
    "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "MutedTrumpet", "FrenchHorn", "Brass", "SynBrass1", "SynBrass2",
    "SopranoSax", "AltoSax", "TenorSax", "BariSax", "SweetOboe", "EnglishHorn", "BasoonOboe", "Clarinet",
    "Piccolo", "Flute", "Recorder", "PanFlute", "Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "SquareWave", "SawWave", "SynCalinope", "SynChiff", "Charang", "AirChorus", "Rezzo4ths", "Bass&Lead",
    "Fantasia", "WarmPad", "PolyPad", "GhostPad", "BowedGlas", "MetalPad", "HaloPad", "Sweep",
    "IceRain", "SoundTrack", "Crystal", "Atmosphere", "Brightness", "Goblin", "EchoDrop", "StarTheme",
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Scotland", "Fiddle", "Shanai",
    "MetalBell", "Agogo", "SteelDrums", "Woodblock", "Taiko", "Tom", "SynthTom", "RevCymbal",
    "FretNoise", "NoiseChiff", "Seashore", "Birds", "Telephone", "Helicopter", "Stadium!!", "GunShot",
};

}  // namespace

void StaffMidiSettings::Serialize(BinaryStream& s)
{
    s.Serialize(channel);
    s.Serialize(bank);
    s.Serialize(sound);
    s.Serialize(volume);
    s.Serialize(pan);
    s.Serialize(reverb);
    s.Serialize(chorus);
    s.Serialize(shift);
    s.Serialize(mute);
    s.Serialize(extra);
}

const std::vector<std::string>& GMProgramNames()
{
    static const std::vector<std::string> names(std::begin(kGMProgramTexts), std::end(kGMProgramTexts));
    return names;
}

int FindGMProgram(const std::string& text, const std::vector<std::string>& table)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == text)
            return static_cast<int>(i);
    return 127;
}
