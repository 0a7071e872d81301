// PageFrames.h: the systems a piece's pages take when the user fixed them, page
// by page from the first page, and whether a page keeps remembered system y positions.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

class BinaryStream;

// One system of a captured frame.
struct FrameSystem
{
    int16_t firstBar = 0;
    unsigned char numBars = 0;
    unsigned char numRows = 0;

    bool operator==(const FrameSystem&) const = default;
};

struct PageFrame
{
    int16_t _firstSystem = -1;
    unsigned char _numSystems = 0;
    unsigned char _spare = 0;
    std::vector<FrameSystem> _systems;
    bool yfix = false;

    bool operator==(const PageFrame&) const = default;
};

// What page breaking offers the frames: the piece's systems and its page records.
class PageFrameHost
{
public:
    virtual ~PageFrameHost() = default;
    virtual int NumSystems() const = 0;
    // First bar, last bar and number of rows of system i.
    virtual void GetSystem(int i, int& firstBar, int& lastBar, int& rows) const = 0;
    virtual int NumPageRecords() const = 0;
    // First and last system of page record i.
    virtual void GetPageRecord(int i, int& firstSystem, int& lastSystem) const = 0;
    virtual void AddPageRecord(int firstSystem, int lastSystem) = 0;
};

class PageFrames
{
public:
    void Clear() { _frames.clear(); }
    int NumFrames() const { return static_cast<int>(_frames.size()); }
    const PageFrame& GetFrame(int i) const { return _frames.at(static_cast<size_t>(i)); }
    PageFrame& GetFrame(int i) { return _frames.at(static_cast<size_t>(i)); }

    // n systems after the last frame's; n below 1 gives -n systems with fixed y.
    void AddFrame(int numSystems, bool yfix);
    void AddFrameFromOxel(int value) { value >= 1 ? AddFrame(value, false) : AddFrame(-value, true); }
    // Frames captured from the host's page records for every page up to `page`.
    void FixPagesUpTo(const PageFrameHost& host, int page);
    void EnsureFrame(const PageFrameHost& host, int page);
    void FixY(const PageFrameHost& host, int page);
    void UnfixY(int page);
    void FixAllY();
    void UnfixAllY();
    void UnfixYAfter(int page);
    bool IsYFixed(int page) const;
    void AddSystem(int page);
    void RemoveSystem(int page);
    // The last frame's index when `page` is the last frame or beyond; else the frames
    // after it go (and the page is returned).
    int TruncateAfter(int page);
    // Each frame in order makes its page record; the first that cannot stops, and goes
    // with every frame after it.
    void ApplyAll(PageFrameHost& host);
    bool ApplyFrame(PageFrameHost& host, int index);
    // The first system after the frames (page breaking distributes from there).
    int GetSystemsCovered() const;
    bool CaptureSystems(PageFrame& frame, const PageFrameHost& host) const;

    void Serialize(BinaryStream& s);
    // "Set pagesystems" and "Set systempositions" lines.
    void WriteOxel(std::ostream& out, const std::vector<int32_t>& systemPositions) const;
    // The table form of the piece's formatting values.
    void WriteText(std::ostream& out, int indent, const std::vector<int32_t>& systemPositions) const;
    void Dump() const;

    bool operator==(const PageFrames& other) const { return _frames == other._frames; }

private:
    std::vector<PageFrame> _frames;
};
