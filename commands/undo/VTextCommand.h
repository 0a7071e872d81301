// VTextCommand.h: undo of an edit of one page text: its record is copied before and after and written back.
#pragma once

#include "commands/undo/WrapCommand.h"

#include <memory>

class VText;
struct VTextData;

// Two text records are equal when every scalar field, the style, the characters
// with their attributes and the paragraph data are.
bool SameTextRecord(const VTextData& a, const VTextData& b);

// The text is found again at Undo and Redo time by its place in the document's
// vertical list; the pointer given at construction serves only the after copy.
class VTextCommand : public WrapCommand
{
public:
    VTextCommand(Doc* doc, VText* text, const char* caption);
    ~VTextCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return 0; }
    void TakeAfterSnapshot() override;
    // True when the after copy equals the before copy: the editor then stores nothing.
    bool IsUnchanged() const override;

private:
    bool Restore(const VTextData& data);

    int _index = -1;
    VText* _text;                     // not owned; used for the after copy only
    std::unique_ptr<VTextData> _beforeData;
    std::unique_ptr<VTextData> _afterData;
};
