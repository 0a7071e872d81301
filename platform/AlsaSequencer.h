// AlsaSequencer.h: the program's one client of the ALSA sequencer: the ports of
// the other clients to play to and to listen to, an output port per open output
// subscribed to its destination, an input port per open input with the messages
// read on a thread of its own, and the system's announcements of ports coming
// and going.
//
// Messages are 4-byte short messages, status in the lowest byte. The reader
// thread and the announcement handler run off the GUI thread: their handlers
// only hand the data on (a ring, a posted message).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AlsaPortInfo
{
    int client = 0;
    int port = 0;
    std::string name;   // "client name: port name"
    bool synthesizer = false;   // the port says it makes sound
    bool midiThrough = false;   // the kernel's pass-through client
};

class AlsaSequencer
{
public:
    // Called on the reader thread with the message and milliseconds of a steady clock.
    using InputHandler = std::function<void(uint32_t message, uint32_t timeMs)>;
    using AnnounceHandler = std::function<void()>;

    // Whether a sequencer device exists at all ("/dev/snd/seq").
    static bool DeviceExists();

    // The program's client, opened at first use; null with the reason when the
    // sequencer cannot be opened.
    static AlsaSequencer* Get(std::string* error = nullptr);

    virtual ~AlsaSequencer() = default;

    // Ports of other clients that take messages (outputs) and that send them (inputs),
    // in the order of client and port numbers.
    virtual std::vector<AlsaPortInfo> Destinations() = 0;
    virtual std::vector<AlsaPortInfo> Sources() = 0;

    // A port of our client subscribed to the destination; -1 with the reason on failure.
    virtual int OpenOutput(int client, int port, std::string* error) = 0;
    virtual bool Send(int handle, uint32_t message) = 0;
    virtual void CloseOutput(int handle) = 0;

    // A port of our client that the source is subscribed to; its messages reach `handler`.
    virtual int OpenInput(int client, int port, InputHandler handler, std::string* error) = 0;
    virtual void CloseInput(int handle) = 0;

    // Called on the reader thread whenever a client or port appears or goes.
    virtual void SetAnnounceHandler(AnnounceHandler handler) = 0;
};
