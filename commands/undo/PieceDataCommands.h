// PieceDataCommands.h: undo of edits of a piece's layout state (its data record), for one piece or for all.
#pragma once

#include "commands/undo/WrapCommand.h"

#include <memory>
#include <vector>

struct PieceData;

// The piece is found again by its index at Undo and Redo time. With the reformat
// flag the piece is laid out again after its record is written back.
class PieceDataCommand : public WrapCommand
{
public:
    PieceDataCommand(Piece* piece, const char* caption, bool reformat);
    ~PieceDataCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 384; }
    void TakeAfterSnapshot() override;
    virtual bool Restore(const PieceData& data);

private:
    int _pieceIndex = -1;
    bool _reformat;
    Piece* _piece;                    // not owned; used for the after copy only
    std::unique_ptr<PieceData> _beforeData;
    std::unique_ptr<PieceData> _afterData;
};

// One record per piece of the document, in piece order. The number of pieces must
// not change between construction and the after copy.
class PieceDataVecCommand : public WrapCommand
{
public:
    PieceDataVecCommand(Doc* doc, const char* caption, bool reformat);
    ~PieceDataVecCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 384 * _count; }
    void TakeAfterSnapshot() override;
    virtual bool Restore(const std::vector<std::unique_ptr<PieceData>>& data);

private:
    int _count = 0;
    bool _reformat;
    std::vector<std::unique_ptr<PieceData>> _beforeData;
    std::vector<std::unique_ptr<PieceData>> _afterData;
};
