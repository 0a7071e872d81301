// DeferredPdfStreams.h: a PDF writer's output held whole, its page streams compressed beside
// the drawing.
//
// Qt's PDF writer compresses a page's content when the next page begins, and the drawing
// waits for it. Given to a QPdfWriter as its device, a DeferredPdfStreams keeps every byte the
// writer writes. A stream that ends while one of its deferrals is open (around the writer's
// newPage, which writes only the page just drawn) goes to a worker thread, and the writer
// writes a placeholder of a few bytes in its place; the writer follows each page stream with
// the object that holds its length. WriteTo waits for the worker, puts each compressed stream
// where its placeholder stands, writes its length into that object, moves the offsets of the
// cross-reference table (and the table's own at the end) by what the streams added before
// them, and writes the file: the bytes the writer would have written itself.
#pragma once

#include "Lib/WholeStreamCompression.h"

#include <QIODevice>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DeferredPdfStreams : public QIODevice, public CompressionDeferral
{
public:
    DeferredPdfStreams();  // open for writing
    ~DeferredPdfStreams() override;
    DeferredPdfStreams(const DeferredPdfStreams&) = delete;
    DeferredPdfStreams& operator=(const DeferredPdfStreams&) = delete;

    std::vector<unsigned char> Defer(std::vector<unsigned char> input, int level) override;

    // The finished PDF's bytes; false (and `pdf` empty) when a placeholder, its length or the
    // cross-reference table does not stand where the writer puts them, or a stream could not
    // be compressed.
    bool Assemble(std::string& pdf);
    // Assemble, written to `path` (a model path); false when either fails.
    bool WriteTo(const std::string& path);
    size_t StreamsDeferred() const { return _jobs.size(); }

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    struct Job
    {
        std::vector<unsigned char> input;
        int level = 0;
        std::vector<unsigned char> output;
        bool done = false;
        size_t at = std::string::npos;  // the placeholder's place in _bytes, once written
    };
    void Work();
    void WaitForAll();

    std::string _bytes;         // as the writer wrote them, placeholders in place
    size_t _placed = 0;         // jobs whose placeholder has been written
    std::mutex _mutex;          // guards the jobs' outputs and done flags, _next and _stop
    std::condition_variable _wake, _finished;
    std::deque<Job> _jobs;      // a deque keeps the worker's job where it is while more come
    size_t _next = 0;           // the worker's next job
    bool _stop = false;
    std::thread _worker;        // started with the first stream deferred
    bool _noWorker = false;     // none could be started
};
