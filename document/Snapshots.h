// Snapshots.h: the hook through which undo takes and restores the serialised state of a document, a piece or a voice.
#pragma once

#include "platform/ScopedHook.h"

#include <string>
#include <vector>

class Doc;
class Piece;
class VListElement;
class Voice;

// The byte strings are the document's own native serialisation, written with
// the undo flag set; undo never looks inside them. The native document
// stream installs the real routines at program start.
class SnapshotService
{
public:
    virtual ~SnapshotService() = default;
    virtual std::string TakeDoc(Doc& doc) = 0;
    virtual void RestoreDoc(Doc& doc, const std::string& bytes) = 0;
    virtual std::string TakePiece(Piece& piece) = 0;
    // False when the snapshot cannot be put back (the document stays as it is).
    virtual bool RestorePiece(Doc& doc, const std::string& bytes) = 0;
    virtual std::string TakeVoice(Voice& voice) = 0;
    virtual bool RestoreVoice(Doc& doc, const std::string& bytes) = 0;
    // Undo and redo: puts `target` back on a document that stands where the
    // snapshot `current` of the same kind shows it. A service that can tell
    // the parts of its snapshots apart replaces only those that differ; by
    // default the whole `target` comes back.
    virtual void RestoreDocChanges(Doc& doc, const std::string& target, const std::string& /*current*/)
    {
        RestoreDoc(doc, target);
    }
    virtual bool RestorePieceChanges(Doc& doc, const std::string& target, const std::string& /*current*/)
    {
        return RestorePiece(doc, target);
    }
    // One element of the document's vertical list other than a piece, as its record in a document
    // stands; empty where the service keeps no such snapshots (the caller then keeps the whole
    // document).
    virtual std::string TakePageElement(VListElement& /*element*/) { return {}; }
    // Puts such a snapshot back in the place of the document's list element `index`, which must be
    // of the kind it was taken of and, as the element read back, placed free on its page (not in
    // the flow of the page's elements), and lays out the pages, no piece; false when it cannot
    // (the document stays as it is).
    virtual bool RestorePageElement(Doc& /*doc*/, int /*index*/, const std::string& /*bytes*/) { return false; }
    // Several voices of one piece, each as TakeVoice wrote it, put back in one step. A service
    // that can leaves the layout to the caller: the piece then waits for its bars to be prepared
    // again (`Piece::kPrepareBars`). By default each voice comes back by RestoreVoice. False
    // when one of them cannot be put back.
    virtual bool RestoreVoices(Doc& doc, const std::vector<std::string>& voices)
    {
        for (const std::string& bytes : voices)
            if (!RestoreVoice(doc, bytes))
                return false;
        return true;
    }
    // The same voices put back in bars first .. last only, into the voice objects that stand, which
    // keep what their last layout gave them elsewhere: for an undo whose step changed nothing else
    // of them. The piece then waits for those bars to be prepared again. False when a voice outside
    // those bars is not as its snapshot holds it, or the service cannot tell: the caller then puts
    // the voices back whole (the voices already done in bars are put back whole again).
    virtual bool RestoreVoiceBars(Doc& /*doc*/, const std::vector<std::string>& /*voices*/, int /*first*/,
                                  int /*last*/)
    {
        return false;
    }
    // A voice snapshot as TakeVoice writes it put back in the bars alone in which it differs from
    // the voice that stands, into that voice object, as RestoreVoiceBars does; `first` .. `last`
    // are those bars. For an undo step that knows its voice but not the bars its edit changed.
    // False, the voice as it was, where the service cannot tell the bars or put them back alone.
    virtual bool RestoreVoiceChangedBars(Doc& /*doc*/, const std::string& /*voice*/, int& first, int& last)
    {
        first = 0;
        last = -1;
        return false;
    }
    // Voice snapshots as TakeVoice or TakeVoiceWithBars write them, each put back as
    // RestoreVoiceChangedBars puts one back; a voice that stands as its snapshot holds it is left
    // alone. `first` .. `last` take in the bars put back (first > last: none). For an undo whose
    // told bars cannot be exchanged whole (a slur's system parts lie in them) while its voices
    // differ in fewer. False where a voice cannot be put back so: the voices done before it stay
    // put back, and the caller puts the voices back whole.
    virtual bool RestoreVoicesChangedBars(Doc& /*doc*/, const std::vector<std::string>& /*voices*/, int& first,
                                          int& last)
    {
        first = 0;
        last = -1;
        return false;
    }
    // The bars in which the voice that stands differs from a voice snapshot as TakeVoice writes
    // it, the voice left as it is: for a tool that tells the layout what its step changed. False
    // where the service cannot tell.
    virtual bool FindVoiceChangedBars(Doc& /*doc*/, const std::string& /*voice*/, int& first, int& last)
    {
        first = 0;
        last = -1;
        return false;
    }
    // A voice snapshot as TakeVoice writes it, and in `bars` beside it the record of its bars
    // first .. last alone, from which RestoreVoiceBars puts those bars back without reading the
    // whole voice; `bars` stays empty where the service keeps no such record or where the bars
    // cannot be kept apart from the rest of the voice.
    virtual std::string TakeVoiceWithBars(Voice& voice, int /*first*/, int /*last*/, std::string& bars)
    {
        bars.clear();
        return TakeVoice(voice);
    }
    // A record TakeVoiceWithBars wrote of a voice's bars before an edit inside them, made to hold
    // bars first .. last, which take in the record's own: for an edit that comes to reach further
    // bars while it is under way, whose bars outside the record are still as they were. The
    // voice comes out as it went in. False, `bars` cleared, where the record cannot be widened.
    virtual bool WidenVoiceBars(Voice& /*voice*/, std::string& bars, int /*first*/, int /*last*/)
    {
        bars.clear();
        return false;
    }
    // Whether the voice that stands, with the record `bars` TakeVoiceWithBars wrote of its bars
    // first .. last before an edit put in for those bars, is the voice the snapshot `voice` taken
    // with it holds, whole, and no event filling its bar lies in them before or after the edit:
    // that the edit since changed those bars alone, for a tool that tells the layout its bars
    // without comparing the whole voices. The voice comes out as it went in, nothing of it marked
    // for layout. False where that does not hold or the service cannot tell.
    virtual bool EditKeptToRecordedBars(Voice& /*voice*/, const std::string& /*voice snapshot*/,
                                        const std::string& /*bars*/, int /*first*/, int /*last*/)
    {
        return false;
    }
    // The record of a voice's bars first .. last alone, as TakeVoiceWithBars writes it beside the
    // voice, without the voice's snapshot: for a step that takes those bars out of the piece and
    // may put them back. Empty where the service keeps no such record or the bars cannot be kept
    // apart from the rest of the voice.
    virtual std::string TakeVoiceBarsOnly(Voice& /*voice*/, int /*first*/, int /*last*/) { return {}; }
    // Such a record put back into the voice, whose bars it names stand there empty (put in again
    // after they were taken out): their events and the objects lying wholly in them come back at
    // their places. False, the voice as it was, where the record does not fit the voice.
    virtual bool PutBackVoiceBars(Voice& /*voice*/, const std::string& /*bars*/) { return false; }
    // RestoreVoiceBars with the records TakeVoiceWithBars wrote beside the voices (an empty one
    // has its bars read from the voice's snapshot); by default the records are not used.
    virtual bool RestoreVoiceBars(Doc& doc, const std::vector<std::string>& voices,
                                  const std::vector<std::string>& /*bars*/, int first, int last)
    {
        return RestoreVoiceBars(doc, voices, first, last);
    }
};

// Without installed routines every call throws std::runtime_error, so an edit
// is refused rather than stored with an undo step that would do nothing.
SnapshotService& TheSnapshots();
void SetSnapshots(SnapshotService* service);
using ScopedSnapshots = ScopedHook<&SetSnapshots>;
