// MarkLog.h: the positions of the marks one writing stream writes, so that a
// reader of its bytes can find records inside them without reading them.
#pragma once

#include <cstdint>
#include <vector>

class BinaryStream;

struct WrittenMark
{
    uint32_t tag = 0;   // the four characters, the first in the low byte
    int32_t pos = 0;    // the stream position where the mark begins
};

// While a log lives, every mark that its stream writes is appended to it.
// Logs nest: the newest one listens, the one before it listens again once it
// is gone. One thread writes (the model's thread rule), so one chain serves.
class MarkLog
{
public:
    explicit MarkLog(const BinaryStream& stream) : _stream(&stream), _previous(Current()) { Current() = this; }
    ~MarkLog() { Current() = _previous; }
    MarkLog(const MarkLog&) = delete;
    MarkLog& operator=(const MarkLog&) = delete;

    const std::vector<WrittenMark>& Marks() const { return _marks; }

    static constexpr uint32_t Tag(const char* four)
    {
        return static_cast<uint32_t>(static_cast<unsigned char>(four[0]))
               | static_cast<uint32_t>(static_cast<unsigned char>(four[1])) << 8
               | static_cast<uint32_t>(static_cast<unsigned char>(four[2])) << 16
               | static_cast<uint32_t>(static_cast<unsigned char>(four[3])) << 24;
    }

    // The listening log (null when none): BinaryStream::SerializeMark reports here.
    static MarkLog*& Current();
    void Note(const BinaryStream& stream, const char* four, int32_t pos)
    {
        if (&stream == _stream)
            _marks.push_back(WrittenMark{Tag(four), pos});
    }

private:
    const BinaryStream* _stream;
    MarkLog* _previous;
    std::vector<WrittenMark> _marks;
};
