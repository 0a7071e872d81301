// PageFrames.cpp: fixed system frames per page: capture, apply, stream and text forms.
#include "document/PageFrames.h"

#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// The bytes of one frame record before its system entries: first system, number of
// systems, the fixed-y marker and the count of entries.
constexpr int kFrameBytes = 2 + 1 + 4 + 4;
// One system entry: first bar, number of bars, number of rows.
constexpr int kSystemEntryBytes = 2 + 1 + 1;

// A count read from the data, checked against what the data can hold.
int32_t CheckedCount(BinaryStream& s, int32_t n, int bytesEach, const char* what)
{
    const int64_t left = s.BytesLeft();
    if (n < 0 || (left >= 0 && int64_t{n} * bytesEach > left))
        s.Damaged(std::string(what) + ": count " + std::to_string(n) + " out of range");
    return n;
}

void WriteNumbers(std::ostream& out, const std::vector<PageFrame>& frames)
{
    for (size_t i = 0; i < frames.size(); ++i)
        out << (i ? "," : "") << (frames[i].yfix ? -int(frames[i]._numSystems) : int(frames[i]._numSystems));
}

void WritePositions(std::ostream& out, const std::vector<int32_t>& positions)
{
    for (size_t i = 0; i < positions.size(); ++i)
        out << (i ? "," : "") << positions[i];
}

} // namespace

void PageFrames::AddFrame(int numSystems, bool yfix)
{
    PageFrame frame;
    frame._firstSystem = static_cast<int16_t>(GetSystemsCovered());
    frame._numSystems = static_cast<unsigned char>(std::clamp(numSystems, 0, 255));
    frame.yfix = yfix;
    _frames.push_back(frame);
}

void PageFrames::FixPagesUpTo(const PageFrameHost& host, int page)
{
    for (int p = NumFrames(); p <= page && p < host.NumPageRecords(); ++p) {
        int first = 0, last = -1;
        host.GetPageRecord(p, first, last);
        PageFrame frame;
        frame._firstSystem = static_cast<int16_t>(first);
        frame._numSystems = static_cast<unsigned char>(std::clamp(last - first + 1, 0, 255));
        CaptureSystems(frame, host);
        _frames.push_back(frame);
    }
}

void PageFrames::EnsureFrame(const PageFrameHost& host, int page)
{
    if (NumFrames() < page + 1)
        FixPagesUpTo(host, page);
}

void PageFrames::FixY(const PageFrameHost& host, int page)
{
    EnsureFrame(host, page);
    if (page >= 0 && page < NumFrames())
        _frames[static_cast<size_t>(page)].yfix = true;
}

void PageFrames::UnfixY(int page)
{
    if (page >= 0 && page < NumFrames())
        _frames[static_cast<size_t>(page)].yfix = false;
}

void PageFrames::FixAllY()
{
    for (PageFrame& f : _frames)
        f.yfix = true;
}

void PageFrames::UnfixAllY()
{
    for (PageFrame& f : _frames)
        f.yfix = false;
}

void PageFrames::UnfixYAfter(int page)
{
    for (int p = std::max(page + 1, 0); p < NumFrames(); ++p)
        _frames[static_cast<size_t>(p)].yfix = false;
}

bool PageFrames::IsYFixed(int page) const
{
    return page >= 0 && page < NumFrames() && _frames[static_cast<size_t>(page)].yfix;
}

void PageFrames::AddSystem(int page)
{
    if (page >= 0 && page < NumFrames() && _frames[static_cast<size_t>(page)]._numSystems < 255)
        ++_frames[static_cast<size_t>(page)]._numSystems;
}

void PageFrames::RemoveSystem(int page)
{
    if (page >= 0 && page < NumFrames() && _frames[static_cast<size_t>(page)]._numSystems > 0)
        --_frames[static_cast<size_t>(page)]._numSystems;
}

int PageFrames::TruncateAfter(int page)
{
    if (page >= NumFrames() - 1)
        return NumFrames() - 1;
    _frames.resize(static_cast<size_t>(std::max(page + 1, 0)));
    return page;
}

void PageFrames::ApplyAll(PageFrameHost& host)
{
    for (int i = 0; i < NumFrames(); ++i)
        if (!ApplyFrame(host, i))
            break;
}

bool PageFrames::ApplyFrame(PageFrameHost& host, int index)
{
    if (index < 0 || index >= NumFrames())
        return false;
    const PageFrame& frame = _frames[static_cast<size_t>(index)];
    const int last = frame._firstSystem + frame._numSystems - 1;
    if (last < host.NumSystems()) {
        host.AddPageRecord(frame._firstSystem, last);
        return true;
    }
    _frames.resize(static_cast<size_t>(index));
    return false;
}

int PageFrames::GetSystemsCovered() const
{
    if (_frames.empty())
        return 0;
    return _frames.back()._firstSystem + _frames.back()._numSystems;
}

bool PageFrames::CaptureSystems(PageFrame& frame, const PageFrameHost& host) const
{
    const int count = host.NumSystems();
    if (frame._firstSystem >= count)
        return false;
    frame._numSystems = static_cast<unsigned char>(std::min<int>(frame._numSystems, count - frame._firstSystem));
    frame._systems.clear();
    for (int i = frame._firstSystem; i < frame._firstSystem + frame._numSystems; ++i) {
        int first = 0, last = 0, rows = 0;
        host.GetSystem(i, first, last, rows);
        FrameSystem system;
        system.firstBar = static_cast<int16_t>(first);
        system.numBars = static_cast<unsigned char>(std::clamp(last - first + 1, 0, 255));
        system.numRows = static_cast<unsigned char>(std::clamp(rows, 0, 255));
        frame._systems.push_back(system);
    }
    return true;
}

void PageFrames::Serialize(BinaryStream& s)
{
    int32_t n = NumFrames();
    s.Serialize(n);
    // A frame without system entries takes 2 + 1 + 4 + 4 bytes: no frame is ever shorter.
    if (!s._writing)
        _frames.assign(static_cast<size_t>(CheckedCount(s, n, kFrameBytes, "page frames")), PageFrame());
    for (PageFrame& f : _frames) {
        s.Serialize(f._firstSystem);
        s.Serialize(f._numSystems);
        s.Serialize(f.yfix);
        int32_t systems = static_cast<int32_t>(f._systems.size());
        s.Serialize(systems);
        if (!s._writing)
            f._systems.assign(static_cast<size_t>(CheckedCount(s, systems, kSystemEntryBytes, "frame systems")), FrameSystem());
        for (FrameSystem& e : f._systems) {
            s.Serialize(e.firstBar);
            s.Serialize(e.numBars);
            s.Serialize(e.numRows);
        }
    }
}

void PageFrames::WriteOxel(std::ostream& out, const std::vector<int32_t>& systemPositions) const
{
    if (_frames.empty())
        return;
    out << "Set pagesystems ";
    WriteNumbers(out, _frames);
    out << "\n";
    if (!systemPositions.empty()) {
        out << "Set systempositions ";
        WritePositions(out, systemPositions);
        out << "\n";
    }
}

void PageFrames::WriteText(std::ostream& out, int indent, const std::vector<int32_t>& systemPositions) const
{
    const std::string blanks(static_cast<size_t>(std::max(indent, 0)), ' ');
    out << blanks << "framesystems={";
    WriteNumbers(out, _frames);
    out << "},\n";
    out << blanks << "systempositions = {";
    WritePositions(out, systemPositions);
    out << "},\n";
}

void PageFrames::Dump() const
{
    if (_frames.empty()) {
        Trace("Keine Frames fixiert\n");
        return;
    }
    Trace(" Fixierte Frames:\n");
    for (int i = 0; i < NumFrames(); ++i) {
        const PageFrame& f = _frames[static_cast<size_t>(i)];
        Trace("%2d: ab %2d, %2d Systeme (yfix=%d)\n", i, f._firstSystem, f._numSystems, f.yfix ? 1 : 0);
    }
}
