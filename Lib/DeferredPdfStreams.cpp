// DeferredPdfStreams.cpp: the PDF writer's page streams compressed on a worker thread and put in
// place when the file is complete.
#include "Lib/DeferredPdfStreams.h"

#include "core/files/FileUtils.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <string_view>
#include <utility>

namespace {

// A placeholder: a byte no PDF writer's stream output starts with, then the job's number.
constexpr std::string_view kPlaceholderHead = "\x01tavrin-deferred-stream-";
constexpr size_t kNumberDigits = 8;
constexpr size_t kPlaceholderSize = kPlaceholderHead.size() + kNumberDigits;

std::string Placeholder(size_t job)
{
    char number[kNumberDigits + 1];
    std::snprintf(number, sizeof number, "%08zx", job);
    return std::string(kPlaceholderHead) + number;
}

// Reads the decimal number at `pos`; `end` is where its digits stop.
bool ReadNumber(std::string_view text, size_t pos, size_t& end, unsigned long long& value)
{
    end = pos;
    value = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - pos < 19)
        value = value * 10 + static_cast<unsigned>(text[end++] - '0');
    return end > pos;
}

bool Follows(std::string_view text, size_t pos, std::string_view what)
{
    return pos <= text.size() && text.substr(pos, what.size()) == what;
}

// One change of the writer's bytes: `size` bytes at `at` become `with`.
struct Edit
{
    size_t at = 0, size = 0;
    std::string_view with;
};

}  // namespace

DeferredPdfStreams::DeferredPdfStreams()
{
    open(QIODevice::WriteOnly);
}

DeferredPdfStreams::~DeferredPdfStreams()
{
    {
        const std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_worker.joinable())
        _worker.join();
}

std::vector<unsigned char> DeferredPdfStreams::Defer(std::vector<unsigned char> input, int level)
{
    size_t number = 0;
    {
        const std::lock_guard lock(_mutex);
        number = _jobs.size();
        Job& job = _jobs.emplace_back();
        job.input = std::move(input);
        job.level = level;
    }
    if (!_worker.joinable() && !_noWorker) {
        try {
            _worker = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            _noWorker = true;  // no thread to be had: the streams are compressed here
        }
    }
    if (_noWorker) {
        const std::lock_guard lock(_mutex);
        Job& job = _jobs[number];
        job.output = CompressWholeStream(job.input.data(), job.input.size(), job.level);
        job.input = {};
        job.done = true;
        _next = _jobs.size();
    }
    _wake.notify_one();
    const std::string placeholder = Placeholder(number);
    return std::vector<unsigned char>(placeholder.begin(), placeholder.end());
}

void DeferredPdfStreams::Work()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || _next < _jobs.size(); });
        if (_next == _jobs.size())
            return;  // stopped with nothing left
        Job& job = _jobs[_next++];
        lock.unlock();
        std::vector<unsigned char> output;
        try {
            output = CompressWholeStream(job.input.data(), job.input.size(), job.level);
        } catch (const std::bad_alloc&) {
            output.clear();  // no output: the file is not written
        }
        lock.lock();
        job.output = std::move(output);
        job.input = {};
        job.done = true;
        _finished.notify_all();
    }
}

void DeferredPdfStreams::WaitForAll()
{
    std::unique_lock lock(_mutex);
    _finished.wait(lock, [&] { return std::all_of(_jobs.begin(), _jobs.end(), [](const Job& j) { return j.done; }); });
}

qint64 DeferredPdfStreams::readData(char*, qint64)
{
    return -1;  // written only
}

qint64 DeferredPdfStreams::writeData(const char* data, qint64 size)
{
    const auto length = static_cast<size_t>(size);
    // The writer hands a stream's output over in one write: a placeholder comes whole.
    if (length == kPlaceholderSize && _placed < _jobs.size()
        && std::string_view(data, length) == Placeholder(_placed))
        _jobs[_placed++].at = _bytes.size();
    _bytes.append(data, length);
    return size;
}

bool DeferredPdfStreams::Assemble(std::string& pdf)
{
    pdf.clear();
    WaitForAll();
    const std::string_view old(_bytes);
    const std::string placeholderLength = std::to_string(kPlaceholderSize);
    std::vector<Edit> edits;
    std::vector<std::string> lengths;
    lengths.reserve(_jobs.size());
    for (const Job& job : _jobs) {
        if (job.at == std::string::npos || job.output.empty())
            return false;
        // "stream\n" PLACEHOLDER "\nendstream\nendobj\n" "N 0 obj\n" LENGTH "\nendobj\n"
        size_t pos = job.at + kPlaceholderSize;
        constexpr std::string_view kEnd = "\nendstream\nendobj\n";
        size_t end = 0;
        unsigned long long object = 0;
        if (!Follows(old, pos, kEnd) || !ReadNumber(old, pos + kEnd.size(), end, object) || !Follows(old, end, " 0 obj\n"))
            return false;
        pos = end + 7;
        if (!Follows(old, pos, placeholderLength) || !Follows(old, pos + placeholderLength.size(), "\nendobj\n"))
            return false;
        edits.push_back({job.at, kPlaceholderSize,
                         std::string_view(reinterpret_cast<const char*>(job.output.data()), job.output.size())});
        lengths.push_back(std::to_string(job.output.size()));
        edits.push_back({pos, placeholderLength.size(), lengths.back()});
    }
    // Where an offset of the writer's bytes lands: moved by every edit before it.
    std::vector<std::pair<size_t, long long>> shifts;  // an edit's place, the shift after it
    long long shift = 0;
    for (const Edit& edit : edits) {
        shift += static_cast<long long>(edit.with.size()) - static_cast<long long>(edit.size);
        shifts.emplace_back(edit.at, shift);
    }
    const auto moved = [&](size_t offset) {
        const auto after = std::lower_bound(shifts.begin(), shifts.end(), offset,
                                            [](const auto& s, size_t o) { return s.first < o; });
        return static_cast<long long>(offset) + (after == shifts.begin() ? 0 : std::prev(after)->second);
    };
    // "xref\n0 N\n" and N entries of 20 bytes, "%010d 00000 n \n"; "startxref\nOFFSET\n" at the end.
    constexpr std::string_view kStart = "startxref\n";
    const size_t start = old.rfind(kStart);
    size_t end = 0;
    unsigned long long table = 0, count = 0;
    if (start == std::string_view::npos || !ReadNumber(old, start + kStart.size(), end, table)
        || (!edits.empty() && table <= edits.back().at) || !Follows(old, table, "xref\n0 ")
        || !ReadNumber(old, table + 7, end, count) || !Follows(old, end, "\n"))
        return false;
    const size_t entries = end + 1;
    if (entries + count * 20 > start)
        return false;
    std::vector<std::string> offsets;
    offsets.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = entries + i * 20;
        unsigned long long offset = 0;
        if (!ReadNumber(old, at, end, offset) || end != at + 10)
            return false;
        if (!Follows(old, at + 10, " 00000 n "))
            continue;  // the free entry
        char digits[24];
        std::snprintf(digits, sizeof digits, "%010lld", moved(offset));
        offsets.emplace_back(digits);
        if (offsets.back().size() != 10)
            return false;
        edits.push_back({at, 10, offsets.back()});
    }
    if (!ReadNumber(old, start + kStart.size(), end, table))
        return false;
    offsets.push_back(std::to_string(moved(table)));
    edits.push_back({start + kStart.size(), end - (start + kStart.size()), offsets.back()});
    pdf.reserve(static_cast<size_t>(static_cast<long long>(old.size()) + shift + 16));
    size_t from = 0;
    for (const Edit& edit : edits) {
        pdf.append(old.substr(from, edit.at - from));
        pdf.append(edit.with);
        from = edit.at + edit.size;
    }
    pdf.append(old.substr(from));
    return true;
}

bool DeferredPdfStreams::WriteTo(const std::string& path)
{
    std::string pdf;
    if (!Assemble(pdf))
        return false;
    QFile file(QString::fromStdString(ToDiskPath(path).string()));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(pdf.data(), static_cast<qint64>(pdf.size())) == static_cast<qint64>(pdf.size());
}
