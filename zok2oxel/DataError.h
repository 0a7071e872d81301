// DataError.h: the exception for damaged ZOK data, with the byte value that was expected.
#pragma once

#include <stdexcept>
#include <string>

namespace QMB {

// `code` is the byte value the reader expected (a marker), 0 for a bad length
// and 255 for a missing 0xFF 0xFF marker. `abort` is set by the reader; the
// note decoder clears it for damage that only costs the rest of one voice.
// `what()` says in words what was wrong and where.
class DataError : public std::runtime_error
{
public:
    DataError(int code, const std::string& text, bool abort = true)
        : std::runtime_error(text), _code(code), _abort(abort) {}

    int Code() const { return _code; }
    bool Abort() const { return _abort; }
    void SetAbort(bool abort) { _abort = abort; }

private:
    int _code = 0;
    bool _abort = true;
};

} // namespace QMB
