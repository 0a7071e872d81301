// Snapshots.cpp: the installed snapshot routines and the refusing default.
#include "document/Snapshots.h"

#include <stdexcept>

namespace {

class NoSnapshots : public SnapshotService
{
public:
    std::string TakeDoc(Doc&) override { Refuse(); }
    void RestoreDoc(Doc&, const std::string&) override { Refuse(); }
    std::string TakePiece(Piece&) override { Refuse(); }
    bool RestorePiece(Doc&, const std::string&) override { Refuse(); }
    std::string TakeVoice(Voice&) override { Refuse(); }
    bool RestoreVoice(Doc&, const std::string&) override { Refuse(); }

private:
    [[noreturn]] static void Refuse() { throw std::runtime_error("Undo snapshots are not available"); }
};

NoSnapshots SnapshotstheDefault;
SnapshotService* theService = &SnapshotstheDefault;

} // namespace

SnapshotService& TheSnapshots() { return *theService; }

void SetSnapshots(SnapshotService* service) { theService = service ? service : &SnapshotstheDefault; }
