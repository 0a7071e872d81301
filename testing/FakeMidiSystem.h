// FakeMidiSystem.h: MIDI devices for tests: named outputs and inputs that the test
// adds and removes, outputs that record what is sent, inputs the test plays into.
#pragma once

#include "midi/MidiDevices.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// An output port that keeps every short message as "SS D1 D2" in hex.
struct HexRecordingPort : MidiOutputPort
{
    std::vector<std::string> sent;
    void SendShort(uint32_t m) override
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02X %02X %02X", m & 0xFF, (m >> 8) & 0xFF, (m >> 16) & 0xFF);
        sent.emplace_back(text);
    }
    void AllNotesOff() override {}
};

class FakeMidiSystem : public MidiSystem
{
public:
    std::string defaultName = "Tavrin software synthesiser";
    std::vector<std::string> outputs;
    std::vector<std::string> inputs;
    int preferred = MidiDevice::kDefaultId;
    // Opening fails with this result for the device id named (for error texts).
    std::map<int, int> failOutput;
    std::map<int, int> failInput;

    // Every message sent to an output: "device:status,data1,data2" in hex-free decimals.
    std::vector<std::string> sent;
    int resets = 0;
    int openOutputs = 0;
    int openInputs = 0;

    std::string DefaultOutputName() override { return defaultName; }
    std::vector<std::string> OutputNames() override { return outputs; }
    std::vector<std::string> InputNames() override { return inputs; }
    int PreferredOutput() override { return preferred; }

    std::unique_ptr<MidiOutputPort> OpenOutput(int id, int& result, std::string& reason) override
    {
        if (auto it = failOutput.find(id); it != failOutput.end()) {
            result = it->second;
            reason = "fake failure";
            return nullptr;
        }
        result = kMidiOpened;
        return std::make_unique<Port>(*this, id);
    }

    std::unique_ptr<MidiInputConnection> OpenInput(int id, MidiInputCallback callback, int& result,
                                                   std::string& reason) override
    {
        if (auto it = failInput.find(id); it != failInput.end()) {
            result = it->second;
            reason = "fake failure";
            return nullptr;
        }
        result = kMidiOpened;
        return std::make_unique<Input>(*this, id, std::move(callback));
    }

    void SetChangeHandler(std::function<void()> changed) override { _changed = std::move(changed); }

    // The system says that devices came or went.
    void AnnounceChange()
    {
        if (_changed)
            _changed();
    }

    // A message arriving at input `id` (as the system's input thread would deliver it).
    void Play(int id, uint32_t message, uint32_t timeMs = 0)
    {
        MidiInputCallback callback;
        {
            std::lock_guard<std::mutex> g(_lock);
            if (auto it = _callbacks.find(id); it != _callbacks.end())
                callback = it->second;
        }
        if (callback)
            callback(message, timeMs);
    }

    std::vector<std::string> Sent()
    {
        std::lock_guard<std::mutex> g(_lock);
        return sent;
    }
    void ClearSent()
    {
        std::lock_guard<std::mutex> g(_lock);
        sent.clear();
    }

private:
    struct Port : MidiOutputPort
    {
        FakeMidiSystem& system;
        int id;
        Port(FakeMidiSystem& s, int i) : system(s), id(i) { ++system.openOutputs; }
        ~Port() override { --system.openOutputs; }
        void SendShort(uint32_t m) override
        {
            std::lock_guard<std::mutex> g(system._lock);
            system.sent.push_back(std::to_string(id) + ":" + std::to_string(m & 0xFF) + "," +
                                  std::to_string((m >> 8) & 0xFF) + "," + std::to_string((m >> 16) & 0xFF));
        }
        void AllNotesOff() override { ++system.resets; }
    };

    struct Input : MidiInputConnection
    {
        FakeMidiSystem& system;
        int id;
        Input(FakeMidiSystem& s, int i, MidiInputCallback cb) : system(s), id(i)
        {
            std::lock_guard<std::mutex> g(system._lock);
            system._callbacks[id] = std::move(cb);
            ++system.openInputs;
        }
        ~Input() override
        {
            std::lock_guard<std::mutex> g(system._lock);
            system._callbacks.erase(id);
            --system.openInputs;
        }
    };

    std::mutex _lock;
    std::map<int, MidiInputCallback> _callbacks;
    std::function<void()> _changed;
};
