// TestSupport.h: shared helpers of the converter tests: a fresh temporary folder, reading and
// converting built songs, and cutting the music of the first voice out of the Oxel text.
#pragma once

#include "zok2oxel/ConverterOptions.h"
#include "zok2oxel/Song.h"
#include "zok2oxel/ZokOxelWriter.h"
#include "zok2oxel/tests/ZokBuilder.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace zoktest {

// The converter takes its paths as text, so the folder hands out strings.
class SongFolder : public TempFolder
{
public:
    std::string operator/(const std::string& name) const { return (Path() / name).string(); }
};

inline void WriteFile(const std::string& path, const std::string& bytes) { TempFolder::Write(path, bytes); }
inline std::string ReadFile(const std::string& path) { return TempFolder::Read(path); }

inline bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Reads a built song; the read must succeed.
inline void ReadSong(const SongBuilder& builder, QMB::Song& song, std::string* console = nullptr)
{
    std::ostringstream out, err;
    const int result = song.Read(builder.Build(), out, err);
    ASSERT_EQ(result, QMB::kReadOk) << err.str();
    if (console)
        *console = out.str() + err.str();
}

struct Converted
{
    QMB::OxelOutput output;
    std::string console;
    const std::string& Main() const { return output.main; }
};

inline Converted Convert(const SongBuilder& builder, const ConverterOptions& options = {},
                         const std::string& inputPath = "/songs/song.zok")
{
    Converted result;
    QMB::Song song;
    std::string console;
    ReadSong(builder, song, &console);
    std::ostringstream out;
    const QMB::OxelTarget target{inputPath, "/out/"};
    QMB::WriteOxelFile(song, target, result.output, options, out);
    result.console = console + out.str();
    return result;
}

// The first voice's bars: from behind the first "%------Takt" comment line to
// the voice's " End".
inline std::string MusicOf(const std::string& oxel)
{
    const size_t comment = oxel.find("%------Takt");
    if (comment == std::string::npos)
        return "<no bars>";
    const size_t start = oxel.find("\r\n", comment) + 2;
    const size_t end = oxel.find(" End\r\n", start);
    return oxel.substr(start, end - start);
}

// One voice (G clef unless given) and one bar holding these notes.
inline SongBuilder OneBar(const std::vector<NoteSpec>& notes, int clef = 0)
{
    SongBuilder song;
    song.barCount = 1;
    VoiceSpec voice;
    voice.clef = clef;
    song.voices = {voice};
    std::vector<std::string> data;
    for (const NoteSpec& note : notes)
        data.push_back(note.Bytes());
    song.bars = {{Bar(data)}};
    return song;
}

} // namespace zoktest
