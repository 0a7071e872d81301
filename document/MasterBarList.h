// MasterBarList.h: the bars of a piece plus its end bar: numbering, keys, jump lists and play order.
#pragma once

#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "core/stream/CPoint.h"
#include "voices/DynDist.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BinaryStream;
class MasterBar;
class MasterStaff;
class Piece;
class Voice;

struct PlayOrderEntry
{
    int32_t startTime = 0;
    int16_t bar = 0;
    unsigned char flag = 0;
};

// The playback settings the play order reads.
struct PlayOrderSettings
{
    bool playRepeats = true;
    bool loop = false;              // ini "loop": only fixed jump lists are followed
    bool swing = false;
};

class MasterBarList
{
public:
    MasterBarList();
    ~MasterBarList();
    MasterBarList(const MasterBarList&) = delete;
    MasterBarList& operator=(const MasterBarList&) = delete;

    // Binds the list to its piece and creates the end bar (key C, 4/4).
    void Init(Piece* piece, std::vector<MasterStaff*>* staves, std::vector<Voice*>* voices);

    int Count() const { return static_cast<int>(_bars.size()); }
    int NumBars() const { return Count(); }
    MasterBar* GetBar(unsigned i) const           // the end bar for i == count; past it a message
    {
        return i < _bars.size() ? _bars[i].get() : GetBarBeyond(i);
    }
    MasterBar* GetBarChecked(int i) const;        // throws std::out_of_range outside the bars
    MasterBar* GetEndBar() const { return _endBar.get(); }
    MasterBar* operator[](int i) const { return GetBar(static_cast<unsigned>(i)); }
    int IndexOf(const MasterBar* bar) const;      // count for the end bar, -1 when unknown

    int FindBarCoveringNumber(int n) const;
    int FindBarByNumber(int n, int letter) const;
    int FindBarWithRehearsalMark(int m) const;
    int LastRehearsalNumber() const;
    std::pair<int, int> FindBarAtTime(int t) const;
    std::vector<Meter> CollectMeters() const;

    // -- changing the list
    // Bars appended with a key or meter of their own leave the end bar continuing the last
    // bar, with no change of its own, as a change of key or meter reaching the end does.
    void AppendBars(int count, const Meter& meter, Key key);
    void AppendBarAfterLast();
    void AppendBar();
    void AppendBarWith(unsigned char barlineType, Key key, const Meter& meter);
    void AppendBarEx(unsigned char barlineType, Key key, const Meter& meter);
    void InsertBarAtStart();
    void InsertBars(int at, int count);
    void DeleteBars(int start, int n);
    void RemoveLastBar();
    // Every bar's additions, the end bar's too, moved by the factor in staff units (PiecePartLayout.cpp).
    void ScaleAllAdditions(float factor);
    void TruncateAfter(int a);
    void DeleteAll();

    // -- derived data
    void NumberBars();
    int CountSplitBars(int a) const;
    void RecomputeStartTimes();
    bool CheckKeys() const;
    void RepairKeys();
    void CheckAndRepairKeys();
    void VerifyKeys() const;
    int FindRepeatStart(int a) const;
    void ComputeJumpLists();
    std::vector<PlayOrderEntry> BuildPlayOrder(const PlayOrderSettings& settings);
    void ApplySwing(bool startValue);
    void RenumberRehearsalMarks(int start);
    // (PieceBarOperations.cpp) Over every bar.
    void UpdateAllRehearsalTexts();
    void DeleteAllRehearsalMarks();               // marks cleared, their texts deleted, then renumbered
    void MoveAllRehearsalTexts(CPoint position);
    void DeleteAllAdditionsWithStyle(const std::string& styleName);   // the end bar's too

    void DeleteComputedJumpLists();
    void DeleteAllJumpLists();
    void AdjustJumpsForInsert(int after, int count);
    void ResetVoltas();

    // -- dumps (German fixed texts, as the trace shows them)
    std::string DumpText(int from, int to) const;
    std::string DumpJumpListsText() const;
    std::string DumpKeysText(const char* title) const;
    std::string DumpMetersText() const;

    void Serialize(BinaryStream& s);

    // -- the springs of a bar by its place in a line, with its lead and the next
    // bar's tail as fixed lengths (layout/format/BarListSprings.cpp)
    DynDist GetBarSpringAlone(int bar) const;
    DynDist GetBarSpringAtLineStart(int bar) const;
    DynDist GetBarSpringInside(int bar) const;
    DynDist GetBarSpringAtLineEnd(int bar) const;
    // The spring of a line of bars from .. end - 1 with the closing width after it
    // (into `out` when given), and the stretch at which it fills `width` (-2: too wide).
    double GetLineStretch(int from, int end, int width, DynDist* out = nullptr) const;

    Piece* _piece = nullptr;
    std::vector<std::unique_ptr<MasterBar>> _bars;
    std::unique_ptr<MasterBar> _endBar;
    std::vector<MasterStaff*>* _staves = nullptr;   // the piece's lists
    std::vector<Voice*>* _voices = nullptr;
    int _lastContentBar = -1;

private:
    void EndBarContinuesLast();
    void MarkFirstBar();
    // GetBar past the bars: the end bar, with a message past it.
    MasterBar* GetBarBeyond(unsigned i) const;
};

// GetLineStretch for many lines of one bar list, each in constant time, from running
// sums of the bars' springs (layout/format/BarListSprings.cpp). Line breaking asks for
// several lines ending at every bar. The bars' springs must not change meanwhile.
class LineStretchTable
{
public:
    explicit LineStretchTable(const MasterBarList& bars);
    double Stretch(int from, int end, int width) const;

private:
    struct Sum
    {
        int64_t d = 0, plus = 0, minus = 0, min = 0;
    };
    const MasterBarList& _bars;
    std::vector<Sum> _inside;   // [k]: the inside springs of bars 0 .. k - 1
    std::vector<DynDist> _alone, _atStart, _atEnd;
    std::vector<int32_t> _closing;   // [k]: the closing width after a line ending before bar k
};
