// NativeRecordSupport.h: small helpers shared by the document's and the piece's native records.
#pragma once

#include "core/stream/BinaryStream.h"

#include <cstdint>
#include <stdexcept>
#include <string>

// Stream options of the native document stream (BinaryStream::_options).
enum NativeStreamOption : int {
    kOptionAppend = 1,      // the stream is appended to an open document
    kOptionUndo = 2,        // the stream is an undo snapshot
    kOptionKeepFonts = 3,   // the text styles keep their fonts as stored
};

// Whether a field that came with format `version` is transferred. Reading: the
// file has it. Writing: the stream's version asks for it (a stream without a
// version, or of the current one, writes everything; our test helpers write
// the layouts of older versions by setting it lower).
inline bool NativeHas(const BinaryStream& s, int version)
{
    return s._version < 0 || s._version >= version;
}

// An end-offset block: an int32 with the absolute position behind the block,
// written as 0 and patched by End().
class EndOffsetBlock
{
public:
    explicit EndOffsetBlock(BinaryStream& s) : _s(s)
    {
        _pos = s.GetPos();
        int32_t v = 0;
        s.Serialize(v);
        _end = v;
        if (!s._writing && (v < _pos + 4 || (s.BytesLeft() >= 0 && v - (_pos + 4) > s.BytesLeft())))
            throw std::runtime_error("block end " + std::to_string(v) + " out of range at byte "
                                     + std::to_string(_pos));
    }
    int32_t EndPosition() const { return _end; }
    // Reading: go to the stored end (skip what is left of the block).
    void SkipToEnd() { _s.Seek(_end); }
    void End()
    {
        if (!_s._writing)
            return;
        const int32_t end = _s.GetPos();
        _s.Seek(_pos);
        _s.WriteInt(end);
        _s.Seek(end);
    }

private:
    BinaryStream& _s;
    int32_t _pos = 0;
    int32_t _end = 0;
};

// A record of `size` bytes stored in such a block: written whole; read when the
// block holds it, so a block written empty (or too short to hold it) leaves the
// record as it is and is stepped over.
template <typename Record>
void SerializeRecordBlock(BinaryStream& s, Record& record, int32_t size)
{
    SizedBlock block(s);
    if (s._writing || block.Length() >= size)
        record.Serialize(s);
    block.End();
}
