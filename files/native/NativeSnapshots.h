// NativeSnapshots.h: undo snapshots of a document, a piece or a voice as native stream bytes.
#pragma once

#include "document/Snapshots.h"

#include <cstdint>
#include <unordered_map>

// The snapshot routines over the native stream, written with the undo flag.
// Restoring reads the whole snapshot before anything is replaced: a damaged
// snapshot throws (or returns false) and leaves the document as it was.
class NativeSnapshots : public SnapshotService
{
public:
    std::string TakeDoc(Doc& doc) override;
    void RestoreDoc(Doc& doc, const std::string& bytes) override;
    // Document and piece snapshots end with a table of where their elements,
    // pieces and voices lie (SnapshotParts.h).
    // Placement code (0 in the flow, 1 free piece, 2 attached piece), piece
    // index, for code 0 the index in the vertical list, then the piece data.
    // Every code is put back in the old piece's places.
    std::string TakePiece(Piece& piece) override;
    bool RestorePiece(Doc& doc, const std::string& bytes) override;
    // Only the elements, pieces and voices whose bytes differ between the two
    // snapshots are read and replaced; the whole snapshot when anything else differs.
    void RestoreDocChanges(Doc& doc, const std::string& target, const std::string& current) override;
    bool RestorePieceChanges(Doc& doc, const std::string& target, const std::string& current) override;
    // The element's kind, then its record as the document writes it.
    std::string TakePageElement(VListElement& element) override;
    bool RestorePageElement(Doc& doc, int index, const std::string& bytes) override;
    // Piece index, then the piece's voice chunk.
    std::string TakeVoice(Voice& voice) override;
    bool RestoreVoice(Doc& doc, const std::string& bytes) override;
    // The voices are read one after the other, all of one piece; the piece is not laid out.
    bool RestoreVoices(Doc& doc, const std::vector<std::string>& voices) override;
    bool RestoreVoiceBars(Doc& doc, const std::vector<std::string>& voices, int first, int last) override;
    std::string TakeVoiceWithBars(Voice& voice, int first, int last, std::string& bars) override;
    std::string TakeVoiceBarsOnly(Voice& voice, int first, int last) override;
    bool PutBackVoiceBars(Voice& voice, const std::string& bars) override;
    bool WidenVoiceBars(Voice& voice, std::string& bars, int first, int last) override;
    bool EditKeptToRecordedBars(Voice& voice, const std::string& bytes, const std::string& bars, int first,
                                int last) override;
    bool RestoreVoiceChangedBars(Doc& doc, const std::string& voice, int& first, int& last) override;
    bool FindVoiceChangedBars(Doc& doc, const std::string& voice, int& first, int& last) override;
    bool RestoreVoicesChangedBars(Doc& doc, const std::vector<std::string>& voices, int& first, int& last) override;
    bool RestoreVoiceBars(Doc& doc, const std::vector<std::string>& voices, const std::vector<std::string>& bars,
                          int first, int last) override;

private:
    // Whether `voice`, written as a snapshot writes its record, is bytes begin .. end of the
    // snapshot `bytes`: the check that an edit changed nothing of the voice but what its step
    // kept apart.
    bool WritesAs(Voice& voice, const std::string& bytes, int32_t begin, int32_t end);
    // The size of the last snapshot of the voice at that address: a staff's voices differ by a
    // megabyte, and a hint left by the small one would have the large one's buffer grown (zeroed
    // and copied) step by step.
    size_t& VoiceHint(const Voice& voice);

    // The size of the last snapshot of each kind: the next one of that kind is
    // written into a string of about that capacity instead of growing it step by step.
    size_t _docHint = 0, _pieceHint = 0, _barsHint = 0;
    std::unordered_map<const Voice*, size_t> _voiceHints;   // the address only as a key
};

// Installs the native snapshot routines for undo (program start; tests use
// ScopedSnapshots with their own NativeSnapshots instead).
void InstallNativeSnapshots();
