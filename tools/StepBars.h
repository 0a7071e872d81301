// StepBars.h: a tool telling the layout the bars its step over one voice changed.
#pragma once

class CommandHolder;
class Doc;
class Voice;
struct ToolResult;

// A tool that holds its step until the release and asks for the layout before it: the bars the
// held step's edit changed so far, told with the result where the step can bound them (a step over
// one event's data, begun on a piece laid out with nothing waiting). True when told; untold, the
// window lays out the whole piece.
bool TellBarsOfHeldStep(ToolResult& result, const CommandHolder& held);

// Taken before a tool's edit of one voice: whether the voice's piece then stands laid out with
// nothing waiting, and how many undo steps there were.
class VoiceStepBars
{
public:
    VoiceStepBars(const Doc* doc, const Voice* voice);
    // After the edit, its step finished: the bars in which the voice now differs from the voice
    // the step kept, told with the result, when the edit made exactly that one step. Nothing is
    // told otherwise, and the window lays out the whole piece.
    void Tell(ToolResult& result) const;

private:
    const Doc* _doc;
    bool _mayTell = false;
    int _steps = 0;
};
