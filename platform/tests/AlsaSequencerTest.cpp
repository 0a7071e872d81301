// AlsaSequencerTest.cpp: the ALSA client where the machine has a sequencer: our
// output port subscribed to our own input port carries messages through the
// kernel. Machines without "/dev/snd/seq" skip it.
#include "platform/AlsaSequencer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(AlsaSequencer, SaysWhyWithoutASequencer)
{
    if (AlsaSequencer::DeviceExists())
        GTEST_SKIP() << "this machine has a MIDI sequencer";
    std::string error;
    EXPECT_EQ(AlsaSequencer::Get(&error), nullptr);
    EXPECT_EQ(error, "No MIDI sequencer is installed (\"/dev/snd/seq\" is missing).");
}

TEST(AlsaSequencer, MessagesGoThroughTheKernelToAnInputPort)
{
    if (!AlsaSequencer::DeviceExists())
        GTEST_SKIP() << "no /dev/snd/seq on this machine";
    std::string error;
    AlsaSequencer* seq = AlsaSequencer::Get(&error);
    ASSERT_NE(seq, nullptr) << error;
    // "Midi Through" echoes what it gets: our output to it, its output to our input.
    const std::vector<AlsaPortInfo> destinations = seq->Destinations();
    const std::vector<AlsaPortInfo> sources = seq->Sources();
    auto through = [](const std::vector<AlsaPortInfo>& ports) -> const AlsaPortInfo* {
        for (const AlsaPortInfo& p : ports)
            if (p.midiThrough)
                return &p;
        return nullptr;
    };
    const AlsaPortInfo* to = through(destinations);
    const AlsaPortInfo* from = through(sources);
    if (!to || !from)
        GTEST_SKIP() << "no Midi Through client (snd-seq-dummy)";
    std::atomic<uint32_t> heard{0};
    const int in = seq->OpenInput(from->client, from->port, [&](uint32_t m, uint32_t) { heard = m; }, &error);
    ASSERT_GE(in, 0) << error;
    const int out = seq->OpenOutput(to->client, to->port, &error);
    ASSERT_GE(out, 0) << error;
    const uint32_t noteOn = 0x93 | (61u << 8) | (77u << 16);
    EXPECT_TRUE(seq->Send(out, noteOn));
    for (int i = 0; i < 200 && heard == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(heard.load(), noteOn);
    EXPECT_FALSE(seq->Send(out, 0xF0));   // system exclusive is no short message
    seq->CloseOutput(out);
    seq->CloseInput(in);
}
