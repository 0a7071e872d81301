// MidiWaker.cpp: the MIDI queues' pumps queued on the Qt event loop.
#include "Lib/MidiWaker.h"

#include "midi/MidiGuiQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

class QtMidiWaker final : public MidiQueueWaker
{
public:
    void Wake(std::function<void()> pump) override
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(app, [pump = std::move(pump)] { pump(); }, Qt::QueuedConnection);
    }
};

}  // namespace

void InstallGuiMidiWaker()
{
    static QtMidiWaker waker;
    if (!TheMidiQueueWaker())
        SetMidiQueueWaker(&waker);
}
