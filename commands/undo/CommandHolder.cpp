// CommandHolder.cpp: storing or taking back the held edit.
#include "commands/undo/CommandHolder.h"

#include "commands/undo/BarCountCommand.h"
#include "commands/undo/BarlineTypeCommand.h"
#include "commands/undo/BarNumberLookCommand.h"
#include "commands/undo/BlockBarsCommand.h"
#include "commands/undo/KeyChangeCommand.h"
#include "commands/undo/LyricsSizeCommand.h"
#include "commands/undo/MeterChangeCommand.h"
#include "commands/undo/PairCommand.h"
#include "commands/undo/PieceDataCommands.h"
#include "commands/undo/PieceHeaderCommand.h"
#include "commands/undo/RecordCommands.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/VTextCommand.h"
#include "commands/undo/VoltaListCommand.h"
#include "commands/undo/WrapCommand.h"
#include "core/diag/Assert.h"
#include "core/diag/Trace.h"
#include "document/VListElement.h"
#include "text/VText.h"

#include <exception>
#include <stdexcept>

CommandHolder::CommandHolder() = default;

CommandHolder::~CommandHolder()
{
    if (!_pending)
        return;
    // A destructor must not throw: a failure here is traced and the command dropped.
    try {
        if (std::uncaught_exceptions() > _uncaughtAtBegin)
            Cancel();
        else
            Finish();
    } catch (const std::exception& e) {
        Trace("CommandHolder: %s\n", e.what());
    }
}

void CommandHolder::Begin(std::unique_ptr<WrapCommand> command)
{
    // A second Begin would lose the first command.
    TAVRIN_ASSERT(!_pending);
    _pending = std::move(command);
    _uncaughtAtBegin = std::uncaught_exceptions();
}

void CommandHolder::BeginDocWrap(Doc* doc, const char* caption) { Begin(std::make_unique<DocWrapCommand>(doc, caption)); }

void CommandHolder::BeginPageElementCommand(VListElement* element, const char* caption)
{
    auto command = std::make_unique<PageElementCommand>(element, caption);
    if (command->KeepsItsElement())
        Begin(std::move(command));
    else if (element && element->_pDoc)
        BeginDocWrap(element->_pDoc, caption);
}

void CommandHolder::BeginPieceWrap(Piece* piece, const char* caption)
{
    Begin(std::make_unique<PieceWrapCommand>(piece, caption));
}

void CommandHolder::BeginBlockBars(Piece* piece, const char* caption, int firstStaff, int lastStaff, int first,
                                   int last)
{
    auto command = std::make_unique<BlockBarsCommand>(piece, caption, firstStaff, lastStaff, first, last);
    if (command->Keeps())
        Begin(std::move(command));
    else
        BeginPieceWrap(piece, caption);
}

void CommandHolder::BeginPieceHeaderEdit(Piece* piece, const char* caption)
{
    Begin(std::make_unique<PieceHeaderCommand>(piece, caption));
}

void CommandHolder::BeginKeyChange(Piece* piece, int bar, const char* caption)
{
    Begin(std::make_unique<KeyChangeCommand>(piece, bar, caption));
}

void CommandHolder::BeginMeterChange(Piece* piece, int first, int last, const char* caption)
{
    Begin(std::make_unique<MeterChangeCommand>(piece, first, last, caption));
}

void CommandHolder::BeginBarlineTypeChange(Piece* piece, int barline, const char* caption)
{
    Begin(std::make_unique<BarlineTypeCommand>(piece, barline, caption));
}

void CommandHolder::BeginVoltaChange(Piece* piece, const char* caption)
{
    Begin(std::make_unique<VoltaListCommand>(piece, caption));
}

void CommandHolder::BeginVoltaHeightsChange(Piece* piece, const char* caption)
{
    Begin(std::make_unique<VoltaListCommand>(piece, caption, true));
}

void CommandHolder::BeginVoiceWrap(Voice* voice, const char* caption)
{
    Begin(std::make_unique<VoiceWrapCommand>(voice, caption));
}

void CommandHolder::BeginVoiceWrap(Voice* voice, const char* caption, int first, int last)
{
    Begin(std::make_unique<VoiceWrapCommand>(voice, caption, first, last));
}

bool CommandHolder::WidenVoiceBars(int first, int last)
{
    auto* step = dynamic_cast<VoiceWrapCommand*>(_pending.get());
    return step && step->WidenKeptBars(first, last);
}

void CommandHolder::BeginEventCommand(Event* event, const char* caption)
{
    Begin(std::make_unique<EventCommand>(event, caption));
}

void CommandHolder::BeginStaffBarCommand(StaffBar* staffBar, const char* caption)
{
    Begin(std::make_unique<StaffBarCommand>(staffBar, caption));
}

void CommandHolder::BeginNoteTextToBarText(Event* event, StaffBar* staffBar, MasterBar* bar, const char* caption)
{
    std::unique_ptr<WrapCommand> texts;
    if (staffBar)
        texts = std::make_unique<StaffBarCommand>(staffBar, caption);
    else
        texts = std::make_unique<MasterBarCommand>(bar, caption, MasterBarCommand::kTextsOnly);
    Begin(std::make_unique<PairCommand>(std::make_unique<EventCommand>(event, caption), std::move(texts), caption));
}

void CommandHolder::BeginBarTextToSystemText(StaffBar* staffBar, MasterBar* bar, const char* caption)
{
    Begin(std::make_unique<PairCommand>(std::make_unique<StaffBarCommand>(staffBar, caption),
                                        std::make_unique<MasterBarCommand>(bar, caption, MasterBarCommand::kTextsOnly),
                                        caption));
}

void CommandHolder::BeginHeaderTextToBarText(Piece* piece, MasterBar* bar, const char* caption)
{
    Begin(std::make_unique<PairCommand>(std::make_unique<PieceHeaderCommand>(piece, caption),
                                        std::make_unique<MasterBarCommand>(bar, caption, MasterBarCommand::kTextsOnly),
                                        caption));
}

void CommandHolder::BeginPieceDataCommand(Piece* piece, const char* caption, bool reformat)
{
    Begin(std::make_unique<PieceDataCommand>(piece, caption, reformat));
}

void CommandHolder::BeginPlaySettingsEdit(Piece* piece, const char* caption)
{
    Begin(std::make_unique<PlaySettingsCommand>(piece, caption));
}

void CommandHolder::BeginMidiDataEdit(Piece* piece, const char* caption, int firstStaff, int lastStaff, int first,
                                      int last)
{
    Begin(std::make_unique<MidiDataCommand>(piece, caption, firstStaff, lastStaff, first, last));
}

void CommandHolder::BeginLyricsSizeChange(Piece* piece, const char* caption)
{
    Begin(std::make_unique<LyricsSizeCommand>(piece, caption));
}

void CommandHolder::BeginSwingChange(Piece* piece, const char* caption)
{
    Begin(std::make_unique<SwingMarksCommand>(piece, caption));
}

void CommandHolder::BeginBarlineGroupsChange(Piece* piece, const char* caption)
{
    Begin(std::make_unique<BarlineGroupsCommand>(piece, caption));
}

void CommandHolder::BeginBracketGroupsChange(Piece* piece, const char* caption)
{
    Begin(std::make_unique<BracketGroupsCommand>(piece, caption));
}

void CommandHolder::BeginBarNumberStavesChange(Piece* piece, const char* caption)
{
    Begin(std::make_unique<BarNumberStavesCommand>(piece, caption));
}

void CommandHolder::BeginBarNumberDisplayChange(Piece* piece, const char* caption)
{
    Begin(std::make_unique<BarNumberDisplayCommand>(piece, caption));
}

void CommandHolder::BeginBarNumberLookChange(Piece* piece, MasterBar* bar, int styleSlot, const char* caption)
{
    Begin(std::make_unique<BarNumberLookCommand>(piece, bar, styleSlot, caption));
}

void CommandHolder::BeginBarNumberPlacesChange(Piece* piece, const char* caption)
{
    Begin(std::make_unique<BarNumberPlacesCommand>(piece, caption));
}

void CommandHolder::BeginSystemPlacesCommand(Piece* piece, const char* caption)
{
    Begin(std::make_unique<SystemPlacesCommand>(piece, caption));
}

void CommandHolder::BeginMasterBarCommand(MasterBar* bar, const char* caption)
{
    Begin(std::make_unique<MasterBarCommand>(bar, caption));
}

void CommandHolder::BeginBarNumberMove(MasterBar* bar, const char* caption)
{
    Begin(std::make_unique<MasterBarCommand>(bar, caption, MasterBarCommand::kNumberOnly));
}

void CommandHolder::BeginSystemTextEdit(MasterBar* bar, const char* caption)
{
    Begin(std::make_unique<MasterBarCommand>(bar, caption, MasterBarCommand::kTextsOnly));
}

void CommandHolder::BeginRehearsalMarkMove(MasterBar* bar, const char* caption)
{
    Begin(std::make_unique<MasterBarCommand>(bar, caption, MasterBarCommand::kMarkPlaceOnly));
}

void CommandHolder::BeginLineBreakWishChange(MasterBar* bar, const char* caption)
{
    Begin(std::make_unique<MasterBarCommand>(bar, caption, MasterBarCommand::kLineBreakWishOnly));
}

void CommandHolder::BeginBarNumberStepChange(MasterBar* bar, const char* caption)
{
    Begin(std::make_unique<MasterBarCommand>(bar, caption, MasterBarCommand::kNumberStepOnly));
}

void CommandHolder::BeginBarCountChange(MasterBar* bar, const char* caption)
{
    Begin(std::make_unique<BarCountCommand>(bar, caption));
}

void CommandHolder::BeginMasterStaffCommand(MasterStaff* staff, const char* caption)
{
    Begin(std::make_unique<MasterStaffCommand>(staff, caption));
}

void CommandHolder::BeginVTextCommand(VText* text, const char* caption)
{
    TAVRIN_ASSERT(text != nullptr);
    Begin(std::make_unique<VTextCommand>(text->_pDoc, text, caption));
}

void CommandHolder::BeginDocDataCommand(Doc* doc, const char* caption)
{
    Begin(std::make_unique<DocDataCommand>(doc, caption));
}

void CommandHolder::Discard() { _pending.reset(); }

std::string CommandHolder::PendingCaption() const
{
    return _pending ? std::string(_pending->GetName()) : std::string();
}

bool CommandHolder::HoldsStaffBarStep() const
{
    return dynamic_cast<const StaffBarCommand*>(_pending.get()) != nullptr;
}

bool CommandHolder::HoldsMasterBarStep() const
{
    return dynamic_cast<const MasterBarCommand*>(_pending.get()) != nullptr;
}

long long CommandHolder::PendingBegunAs() const
{
    return _pending ? _pending->BegunAs() : 0;
}

bool CommandHolder::BarsOfTheEditSoFar(int& first, int& last) const
{
    first = 0;
    last = -1;
    return _pending && _pending->BarsOfTheEditSoFar(first, last);
}

bool CommandHolder::MarkBeforeStep(StepMark& mark) const
{
    if (!_pending)
        return false;
    mark = _pending->MarkBefore();
    return true;
}

void CommandHolder::SetCaption(const char* caption)
{
    if (_pending)
        _pending->SetCaption(caption);
}

bool CommandHolder::GoesOnInThisEvent()
{
    return _pending && _pending->GoesOnInThisEvent();
}

void CommandHolder::Finish()
{
    if (!_pending)
        return;
    std::unique_ptr<WrapCommand> command = std::move(_pending);
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
}

void CommandHolder::Cancel()
{
    if (!_pending)
        return;
    std::unique_ptr<WrapCommand> command = std::move(_pending);
    command->Undo();
}
