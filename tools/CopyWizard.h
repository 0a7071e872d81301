// CopyWizard.h: the base tool that copies lyrics, attached symbols or chord
// symbols from a source event to the events clicked or dragged over after it,
// the source moving on one event with every copy.
#pragma once

#include "tools/BaseTool.h"
#include "tools/HintWindow.h"

#include <set>

class Event;
class ToolFactory;

// The source (or the event that would become it) shows in marked-event slot
// 0 of its piece, the target (or the candidate) in slot 1; in lyrics mode a
// hint beside the pointer says what the buttons do.
class TCopyWizard : public BaseTool, public HelpWinHolder
{
public:
    enum Mode : int { kLyrics = 0, kAdditions = 1, kChordSymbols = 3 };

    TCopyWizard(Doc* doc, int mode) : BaseTool(doc), _mode(mode) {}
    ~TCopyWizard() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    void Activate() override;
    void Deactivate() override;

    // Whether the event holds what this wizard copies.
    bool IsSource(const Event* event) const;
    Event* Source() const { return _source; }
    Event* TargetCandidate() const { return _targetCandidate; }
    // The lyrics mode's hint.
    static const char* LyricsHint();
    int Mode() const { return _mode; }

    // What the lyrics copies write: 0 the source's syllables, 1 "-", 2 "_"; for the run.
    static inline int _lyricsVariant = 0;

private:
    Event* EventUnder(ClickInfo& click);
    void CopyTo(Event* target, ToolResult& result);
    void CopyAndMoveOn(Event* target, ToolResult& result);
    void DeleteLyricsOf(Event* event, ToolResult& result);
    // Shows the source (or its candidate) in slot 0 and the target candidate
    // in slot 1; true when a mark changed.
    bool UpdateMarks();
    void ClearMarks();

    // The events and pieces of the marks now shown.
    const Event* _shownSource = nullptr;
    const Event* _shownTarget = nullptr;
    Piece* _sourcePiece = nullptr;
    Piece* _targetPiece = nullptr;
    int _mode;
    bool _copying = false;
    bool _deleting = false;
    Event* _source = nullptr;
    Event* _sourceCandidate = nullptr;
    Event* _targetCandidate = nullptr;
    std::set<const Event*> _used;
};

void RegisterCopyWizardTools(ToolFactory& factory);
