// FieldSnapshots.h: snapshot routines for tests: a few fields of the document and its pieces through BinaryStream.
#pragma once

#include "document/Snapshots.h"

#include <memory>

class Doc;

class FieldSnapshots : public SnapshotService
{
public:
    std::string TakeDoc(Doc& doc) override;
    void RestoreDoc(Doc& doc, const std::string& bytes) override;
    std::string TakePiece(Piece& piece) override;
    bool RestorePiece(Doc& doc, const std::string& bytes) override;
    std::string TakeVoice(Voice&) override { return "voice"; }
    bool RestoreVoice(Doc&, const std::string&) override { return voiceRestores; }

    bool voiceRestores = true;
    int docRestores = 0;
    int pieceRestores = 0;
};

// A document with `pieces` pieces of 1, 2, 3 ... bars, the first active.
std::unique_ptr<Doc> MakeDoc(int pieces);
