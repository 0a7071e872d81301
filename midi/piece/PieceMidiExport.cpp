// PieceMidiExport.cpp: a piece turned into a MIDI song and written as a Standard MIDI File.
#include "midi/piece/PieceMidiExport.h"

#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "midi/MidiFile.h"
#include "midi/MidiSong.h"
#include "notation/TieGroup.h"
#include "voices/Voice.h"

namespace {

// What a formatting run leaves on the heads that playing reads: the keys the
// accidentals in force give, and the tie marks. The heads of a percussion staff
// carry their sound, not a pitch: no accidental changes it.
void GiveHeadsTheirSound(Piece& piece)
{
    for (int i = 0; i < piece.NumStaves(); ++i) {
        MasterStaff* staff = piece.GetStaff(i);
        if (staff->_type == 1 || staff->_type == 2)
            continue;
        for (int bar = 0; bar < piece.NumBars(); ++bar)
            staff->SetAlterationsByContext(bar);
    }
    for (int i = 0; i < piece.NumStaves(); ++i)
        for (Voice* v : piece.GetStaff(i)->_voices)
            for (TieGroup* t : v->_tieGroups)
                t->Update();
}

}  // namespace

bool BuildPieceSong(Piece& piece, MidiSong& song, bool markers, std::string* error)
{
    if (piece.TestUpdateFlags(Piece::kPrepareBars))
        piece.Format();
    GiveHeadsTheirSound(piece);
    if (piece.BuildMidiTracks(song, markers, true) != 0) {
        if (error)
            *error = _7_("The piece could not be prepared for playing.",
                         "Das St\xFC" "ck konnte nicht zum Abspielen vorbereitet werden.", "", "", "", "", "");
        return false;
    }
    return true;
}

bool ExportPieceAsMidiFile(Piece& piece, const std::filesystem::path& path, int format, int division,
                           std::string* error)
{
    MidiSong song;
    if (!BuildPieceSong(piece, song, false, error))
        return false;
    return SaveSongAsMidiFile(song, path, format, division, error);
}

namespace {

int ExportDivision()
{
    return AppSettings::_smfResolution > 0 ? AppSettings::_smfResolution : 960;
}

}  // namespace

bool SavePieceMidiCopy(Piece& piece, const std::string& path, std::string* error)
{
    return ExportPieceAsMidiFile(piece, path, AppSettings::_midiExportFormat0 ? 0 : 1, ExportDivision(), error);
}

bool ExportDocumentAsMidiFile(Doc& doc, const std::filesystem::path& path, std::string* error)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece && doc.NumPieces() > 0)
        piece = doc.GetPiece(0);
    if (!piece) {
        if (error)
            *error = _7_("The document holds no piece to export.", "Das Dokument enth\xE4lt kein St\xFC" "ck zum Exportieren.",
                         "", "", "", "", "");
        return false;
    }
    return ExportPieceAsMidiFile(*piece, path, AppSettings::_midiExportFormat0 ? 0 : 1, ExportDivision(), error);
}
