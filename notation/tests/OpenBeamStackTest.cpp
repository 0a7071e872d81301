// OpenBeamStackTest.cpp: the readers' stack of open beams: pushing, starting, extending, popping,
// giving up, and what each step leaves on the events.
#include "notation/OpenBeamStack.h"

#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Eighths : VoicePiece
{
    std::vector<SONote*> e;
    Eighths()
    {
        for (int i = 0; i < 6; ++i)
            e.push_back(Chord(0, kEighthValue));
    }
    int Index(const Event* x) const
    {
        for (size_t i = 0; i < e.size(); ++i)
            if (e[i] == x)
                return static_cast<int>(i);
        return -1;
    }
};

// Runs a script of steps on a stack over the fixture's events:
//   P push with a beam, p push without one, G push with a beam marked as inside a grace group,
//   B<n> begin at event n, X<n> extend to event n, E the innermost entry ends,
//   O pop, C cancel, A cancel all, L clear, M the stack moves into a new one.
// Answers the stack, innermost last, as "status:first-last[b][g]" entries, then each event's
// user marks and beam membership.
std::string RunSteps(const std::string& script, int* refused = nullptr, int* cancelled = nullptr)
{
    Eighths f;
    OpenBeamStack stack;
    std::vector<std::unique_ptr<Beam>> popped;
    for (size_t i = 0; i < script.size(); ++i) {
        const char op = script[i];
        auto arg = [&]() { return script[++i] - '0'; };
        switch (op) {
        case 'P':
        case 'p':
        case 'G': {
            auto beam = op != 'p' ? std::make_unique<Beam>(f.voice) : nullptr;
            if (!stack.Push(std::move(beam), NoteValue(NVEighth, 1, 1, 1), op == 'G') && refused)
                ++*refused;
            break;
        }
        case 'B': stack.Begin(f.e[static_cast<size_t>(arg())]); break;
        case 'X': stack.Extend(f.e[static_cast<size_t>(arg())]); break;
        case 'E':
            if (OpenBeam* top = stack.Top())
                top->status = OpenBeam::kEnding;
            break;
        case 'O': {
            OpenBeam entry = stack.Pop();
            if (entry.beam)
                popped.push_back(std::move(entry.beam));
            break;
        }
        case 'C': stack.Cancel(); break;
        case 'A': {
            const int n = stack.CancelAll();
            if (cancelled)
                *cancelled = n;
            break;
        }
        case 'L': stack.Clear(); break;
        case 'M': {
            OpenBeamStack moved(std::move(stack));
            stack = std::move(moved);
            break;
        }
        case ' ': break;
        default: ADD_FAILURE() << "unknown step " << op;
        }
    }
    // The entries, innermost last: walk a copy by popping it.
    std::vector<std::string> entries;
    while (!stack.Empty()) {
        const OpenBeam* top = stack.Top();
        std::string s = std::to_string(top->status) + ":" + std::to_string(f.Index(top->first)) + "-" +
                        std::to_string(f.Index(top->last));
        if (top->beam)
            s += "b" + std::to_string(f.Index(top->beam->_from));
        if (top->inGraceGroup)
            s += "g";
        if (top->savedValue != NoteValue(NVEighth, 1, 1, 1))
            s += "?";
        entries.insert(entries.begin(), s);
        stack.Pop();
    }
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i)
        out += (i ? " " : "") + entries[i];
    out += "] user";
    for (const SONote* e : f.e)
        out += " " + std::to_string(e->_beamUser);
    out += " member";
    for (const SONote* e : f.e)
        out += " " + std::to_string(e->_beamMember + e->_beamStart * 2 + e->_beamEnd * 4);
    out += " popped " + std::to_string(popped.size());
    return out;
}

}  // namespace

TEST(OpenBeamStack, Steps)
{
    const struct
    {
        const char* script;
        const char* expected;
    } cases[] = {
        {"", "[] user 0 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        // Opened, waiting for its first event; the beam is kept with the entry.
        {"P", "[1:-1--1b-1] user 0 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        // The first event starts it: first and last event, the user's start mark, the beam's first event.
        {"P B1", "[2:1-1b1] user 0 1 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        {"p B1", "[2:1-1] user 0 1 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        {"P B1 X2 X3", "[2:1-3b1] user 0 1 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        // Extending needs a running beam; beginning needs an entry.
        {"P X2", "[1:-1--1b-1] user 0 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        {"B2 X3", "[] user 0 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        // Two at most: a third push is refused and leaves the two.
        {"P B0 G B1 P", "[2:0-0b0 2:1-1b1g] user 1 1 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        // Popping hands the beam over and leaves the events as they are.
        {"P B0 X2 O", "[] user 1 0 0 0 0 0 member 0 0 0 0 0 0 popped 1"},
        {"O", "[] user 0 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        {"P B0 G B1 O", "[2:0-0b0] user 1 1 0 0 0 0 member 0 0 0 0 0 0 popped 1"},
        // Cancelling gives the first event's marks back and drops the innermost entry only.
        {"P B0 X2 C", "[] user 0 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        {"P B0 G B1 X2 C", "[2:0-0b0] user 1 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        {"P C", "[] user 0 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        {"C", "[] user 0 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        {"P B0 E C", "[] user 0 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        // Cancelling every beam, the innermost first.
        {"P B0 G B1 A", "[] user 0 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        // Clearing forgets the entries and leaves the events alone.
        {"P B0 G B1 L", "[] user 1 1 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        // A stack that moves keeps its entries and beams.
        {"P B0 X1 G M", "[2:0-1b0 1:-1--1b-1g] user 1 0 0 0 0 0 member 0 0 0 0 0 0 popped 0"},
        // After a pop the place is free again.
        {"P B0 P B1 O P B2", "[2:0-0b0 2:2-2b2] user 1 1 1 0 0 0 member 0 0 0 0 0 0 popped 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunSteps(c.script), c.expected) << c.script;
}

TEST(OpenBeamStack, RefusedPushesAndCancelCounts)
{
    int refused = 0;
    RunSteps("P P P G", &refused);
    EXPECT_EQ(refused, 2);
    int cancelled = -1;
    RunSteps("P B0 G B1 A", nullptr, &cancelled);
    EXPECT_EQ(cancelled, 2);
    RunSteps("A", nullptr, &cancelled);
    EXPECT_EQ(cancelled, 0);
}

TEST(OpenBeamStack, CancelClearsEveryBeamMarkOfTheFirstEvent)
{
    Eighths f;
    SONote* first = f.e[1];
    // Marks a beam leaves on its events, as if the event had been collected already.
    first->_beamMember = 1;
    first->_beamStart = 1;
    first->_beamEnd = 1;
    first->_beamUser = 3;
    first->ForceStemByBeam();
    ASSERT_EQ(first->_stemForce, 1);
    OpenBeamStack stack;
    ASSERT_TRUE(stack.Push());
    stack.Begin(first);
    stack.Extend(f.e[2]);
    f.e[2]->_beamUser = 2;
    stack.Cancel();
    EXPECT_TRUE(stack.Empty());
    EXPECT_EQ(first->_beamMember, 0);
    EXPECT_EQ(first->_beamStart, 0);
    EXPECT_EQ(first->_beamEnd, 0);
    EXPECT_EQ(first->_beamUser, 0);
    EXPECT_EQ(first->_stemForce, 0);   // the stem is the note's own again
    // Only the first event is the beam's to give back.
    EXPECT_EQ(f.e[2]->_beamUser, 2);
}

TEST(OpenBeamStack, PushedValuesComeBackWithThePop)
{
    OpenBeamStack stack;
    ASSERT_TRUE(stack.Push(nullptr, NoteValue(NV16th, 1, 3, 2), true));
    OpenBeam entry = stack.Pop();
    EXPECT_EQ(entry.savedValue, NoteValue(NV16th, 1, 3, 2));
    EXPECT_TRUE(entry.inGraceGroup);
    EXPECT_FALSE(entry.continued);
    EXPECT_EQ(entry.status, OpenBeam::kWaiting);
    // A new entry starts afresh in the same place.
    ASSERT_TRUE(stack.Push());
    EXPECT_EQ(stack.Top()->savedValue, NoteValue(NVQuarter, 0, 1, 1));
    EXPECT_FALSE(stack.Top()->inGraceGroup);
    EXPECT_EQ(stack.Top()->first, nullptr);
}
