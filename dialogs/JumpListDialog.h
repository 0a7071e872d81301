// JumpListDialog.h: what playback does on the first to sixth arrival at a
// barline: play on, jump to a bar, or stop. OK stores the list as one undo
// step "Change jump-commands".
#pragma once

#include "Lib/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class Piece;
class MasterBar;

class DlgJumpList : public TDialog<DlgJumpList>
{
public:
    static constexpr int kPasses = 6;
    enum RowChoice { kPlayOn = 0, kJumpTo = 1, kStop = 2 };

    // The text form (one line) is used when Shift is held at the opening.
    DlgJumpList(Piece& piece, int barIndex);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    bool IsTextForm() const { return _textForm; }
    // The bar index of a typed bar number ("12", "12a"); -1 when no bar has it.
    static int FindTypedBar(const Piece& piece, const std::string& text);
    // The codes as the text form shows them: bar numbers, "CONT", "END".
    static std::string CodesText(const Piece& piece, const std::vector<uint16_t>& codes);

private:
    void UpdateRows();
    bool CollectRows(std::vector<uint16_t>& codes, std::string& unknown);
    void Store(const std::vector<uint16_t>& codes);
    std::string Name(const char* stem, int row) const { return stem + std::to_string(row); }

    Piece& _piece;
    int _barIndex;
    MasterBar* _bar;
    bool _textForm = false;
};
