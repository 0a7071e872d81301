// AlsaSequencer.cpp: the ALSA sequencer client behind the program's MIDI devices.
#include "platform/AlsaSequencer.h"

#include "platform/AlsaLibrary.h"

#include <poll.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace {

uint32_t AlsaSteadyMs()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Bytes of a short message with this status (running status is never used).
int AlsaShortLength(uint8_t status)
{
    if (status < 0x80)
        return 0;
    if (status < 0xF0)
        return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
    if (status == 0xF1 || status == 0xF3)
        return 2;
    if (status == 0xF2)
        return 3;
    return status == 0xF0 || status == 0xF7 ? 0 : 1;   // system exclusive is not a short message
}

class AlsaClient final : public AlsaSequencer
{
public:
    static std::unique_ptr<AlsaClient> Open(std::string* error);
    ~AlsaClient() override;

    std::vector<AlsaPortInfo> Destinations() override { return Ports(true); }
    std::vector<AlsaPortInfo> Sources() override { return Ports(false); }
    int OpenOutput(int client, int port, std::string* error) override;
    bool Send(int handle, uint32_t message) override;
    void CloseOutput(int handle) override;
    int OpenInput(int client, int port, InputHandler handler, std::string* error) override;
    void CloseInput(int handle) override;
    void SetAnnounceHandler(AnnounceHandler handler) override;

private:
    AlsaClient() = default;
    std::vector<AlsaPortInfo> Ports(bool destinations);
    void Read();
    void Dispatch(const snd_seq_event_t& ev);

    snd_seq_t* _seq = nullptr;
    int _self = -1;
    int _announcePort = -1;
    snd_midi_event_t* _encoder = nullptr;
    snd_midi_event_t* _decoder = nullptr;
    std::mutex _lock;        // everything but the reading of events
    std::mutex _inputLock;   // the input handlers, so that a closed input hears nothing more
    std::map<int, InputHandler> _inputs;
    AnnounceHandler _announce;
    std::atomic<bool> _quit{false};
    std::thread _reader;
};

std::unique_ptr<AlsaClient> AlsaClient::Open(std::string* error)
{
    if (!Alsa().loaded) {
        if (error)
            *error = kAlsaLibraryMissing;
        return nullptr;
    }
    std::unique_ptr<AlsaClient> c(new AlsaClient);
    int rc = Alsa().seqOpen(&c->_seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    if (rc < 0) {
        c->_seq = nullptr;
        if (error)
            *error = std::string("The MIDI sequencer cannot be opened: ") + Alsa().strerror(rc);
        return nullptr;
    }
    Alsa().seqSetClientName(c->_seq, "Tavrin");
    c->_self = Alsa().seqClientId(c->_seq);
    Alsa().midiEventNew(16, &c->_encoder);
    Alsa().midiEventNew(16, &c->_decoder);
    if (c->_decoder)
        Alsa().midiEventNoStatus(c->_decoder, 1);
    c->_announcePort = Alsa().seqCreateSimplePort(c->_seq, "Announcements",
                                                  SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                  SND_SEQ_PORT_TYPE_APPLICATION);
    if (c->_announcePort >= 0)
        Alsa().seqConnectFrom(c->_seq, c->_announcePort, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
    c->_reader = std::thread([p = c.get()] { p->Read(); });
    return c;
}

AlsaClient::~AlsaClient()
{
    _quit = true;
    if (_reader.joinable())
        _reader.join();
    if (_encoder)
        Alsa().midiEventFree(_encoder);
    if (_decoder)
        Alsa().midiEventFree(_decoder);
    if (_seq)
        Alsa().seqClose(_seq);
}

std::vector<AlsaPortInfo> AlsaClient::Ports(bool destinations)
{
    std::vector<AlsaPortInfo> ports;
    const unsigned need = destinations ? (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)
                                       : (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
    std::lock_guard<std::mutex> g(_lock);
    snd_seq_client_info_t* cinfo;
    snd_seq_port_info_t* pinfo;
    // What ALSA's alloca macros do, with the sizes from the loaded library.
    std::vector<unsigned char> clientInfo(Alsa().seqClientInfoSizeof());
    std::vector<unsigned char> portInfo(Alsa().seqPortInfoSizeof());
    cinfo = reinterpret_cast<snd_seq_client_info_t*>(clientInfo.data());
    pinfo = reinterpret_cast<snd_seq_port_info_t*>(portInfo.data());
    Alsa().seqClientInfoSetClient(cinfo, -1);
    while (Alsa().seqQueryNextClient(_seq, cinfo) >= 0) {
        const int client = Alsa().seqClientInfoGetClient(cinfo);
        if (client == _self || client == SND_SEQ_CLIENT_SYSTEM)
            continue;
        const std::string clientName = Alsa().seqClientInfoGetName(cinfo);
        Alsa().seqPortInfoSetClient(pinfo, client);
        Alsa().seqPortInfoSetPort(pinfo, -1);
        while (Alsa().seqQueryNextPort(_seq, pinfo) >= 0) {
            const unsigned caps = Alsa().seqPortInfoGetCapability(pinfo);
            if ((caps & need) != need || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            const unsigned type = Alsa().seqPortInfoGetType(pinfo);
            AlsaPortInfo info;
            info.client = client;
            info.port = Alsa().seqPortInfoGetPort(pinfo);
            info.name = clientName + ": " + Alsa().seqPortInfoGetName(pinfo);
            info.synthesizer = (type & (SND_SEQ_PORT_TYPE_SYNTHESIZER | SND_SEQ_PORT_TYPE_SYNTH)) != 0;
            info.midiThrough = clientName == "Midi Through";
            ports.push_back(std::move(info));
        }
    }
    return ports;
}

int AlsaClient::OpenOutput(int client, int port, std::string* error)
{
    std::lock_guard<std::mutex> g(_lock);
    const int handle = Alsa().seqCreateSimplePort(_seq, "Output", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                  SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (handle < 0) {
        if (error)
            *error = Alsa().strerror(handle);
        return -1;
    }
    const int rc = Alsa().seqConnectTo(_seq, handle, client, port);
    if (rc < 0) {
        Alsa().seqDeleteSimplePort(_seq, handle);
        if (error)
            *error = Alsa().strerror(rc);
        return -1;
    }
    return handle;
}

bool AlsaClient::Send(int handle, uint32_t message)
{
    const uint8_t bytes[3] = {static_cast<uint8_t>(message), static_cast<uint8_t>(message >> 8),
                              static_cast<uint8_t>(message >> 16)};
    const int length = AlsaShortLength(bytes[0]);
    if (length == 0 || !_encoder)
        return false;
    std::lock_guard<std::mutex> g(_lock);
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    Alsa().midiEventResetEncode(_encoder);
    if (Alsa().midiEventEncode(_encoder, bytes, length, &ev) != length || ev.type == SND_SEQ_EVENT_NONE)
        return false;
    snd_seq_ev_set_source(&ev, handle);
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    return Alsa().seqEventOutputDirect(_seq, &ev) >= 0;
}

void AlsaClient::CloseOutput(int handle)
{
    std::lock_guard<std::mutex> g(_lock);
    Alsa().seqDeleteSimplePort(_seq, handle);
}

int AlsaClient::OpenInput(int client, int port, InputHandler handler, std::string* error)
{
    std::lock_guard<std::mutex> g(_lock);
    const int handle = Alsa().seqCreateSimplePort(_seq, "Input", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                  SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (handle < 0) {
        if (error)
            *error = Alsa().strerror(handle);
        return -1;
    }
    {
        std::lock_guard<std::mutex> h(_inputLock);
        _inputs[handle] = std::move(handler);
    }
    const int rc = Alsa().seqConnectFrom(_seq, handle, client, port);
    if (rc < 0) {
        {
            std::lock_guard<std::mutex> h(_inputLock);
            _inputs.erase(handle);
        }
        Alsa().seqDeleteSimplePort(_seq, handle);
        if (error)
            *error = Alsa().strerror(rc);
        return -1;
    }
    return handle;
}

void AlsaClient::CloseInput(int handle)
{
    {
        std::lock_guard<std::mutex> h(_inputLock);
        _inputs.erase(handle);
    }
    std::lock_guard<std::mutex> g(_lock);
    Alsa().seqDeleteSimplePort(_seq, handle);
}

void AlsaClient::SetAnnounceHandler(AnnounceHandler handler)
{
    std::lock_guard<std::mutex> h(_inputLock);
    _announce = std::move(handler);
}

void AlsaClient::Read()
{
    const int count = Alsa().seqPollDescriptorsCount(_seq, POLLIN);
    std::vector<pollfd> fds(static_cast<size_t>(std::max(count, 1)));
    Alsa().seqPollDescriptors(_seq, fds.data(), static_cast<unsigned>(fds.size()), POLLIN);
    while (!_quit) {
        // A short wait so that the program's end is seen without a wake-up pipe.
        if (poll(fds.data(), fds.size(), 100) <= 0)
            continue;
        snd_seq_event_t* ev = nullptr;
        int rc;
        while ((rc = Alsa().seqEventInput(_seq, &ev)) >= 0 || rc == -ENOSPC) {
            if (rc >= 0 && ev)
                Dispatch(*ev);
        }
    }
}

void AlsaClient::Dispatch(const snd_seq_event_t& ev)
{
    std::lock_guard<std::mutex> h(_inputLock);
    if (ev.dest.port == _announcePort) {
        switch (ev.type) {
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_CLIENT_EXIT:
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_EXIT:
            if (_announce)
                _announce();
            break;
        default: break;
        }
        return;
    }
    auto it = _inputs.find(ev.dest.port);
    if (it == _inputs.end() || !_decoder)
        return;
    unsigned char bytes[16];
    Alsa().midiEventResetDecode(_decoder);
    const long n = Alsa().midiEventDecode(_decoder, bytes, sizeof bytes, &ev);
    if (n <= 0 || n > 3 || bytes[0] < 0x80)
        return;   // system exclusive and what is no MIDI message are not read
    uint32_t message = bytes[0];
    for (long i = 1; i < n; ++i)
        message |= uint32_t(bytes[i]) << (8 * i);
    it->second(message, AlsaSteadyMs());
}

std::mutex gAlsaOpenLock;
std::unique_ptr<AlsaClient> gAlsaClient;
bool gAlsaTried = false;
std::string gAlsaError;

}  // namespace

bool AlsaSequencer::DeviceExists()
{
    std::error_code ec;
    return std::filesystem::exists("/dev/snd/seq", ec);
}

AlsaSequencer* AlsaSequencer::Get(std::string* error)
{
    std::lock_guard<std::mutex> g(gAlsaOpenLock);
    if (!gAlsaTried) {
        gAlsaTried = true;
        if (!DeviceExists())
            gAlsaError = "No MIDI sequencer is installed (\"/dev/snd/seq\" is missing).";
        else
            gAlsaClient = AlsaClient::Open(&gAlsaError);
    }
    if (!gAlsaClient && error)
        *error = gAlsaError;
    return gAlsaClient.get();
}
