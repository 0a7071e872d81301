// NotePopup.cpp: the note popup's menu and its entries, each one undo step.
#include "tools/NotePopup.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/pool/ArgumentPrompts.h"
#include "commands/selection/EventCommands.h"
#include "commands/selection/RangeCommands.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/EditCommands.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "dialogs/DrumSoundDialog.h"
#include "dialogs/MidiDataDialogs.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/GuitarBend.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/SymbolBase.h"
#include "tools/BaseTool.h"
#include "tools/NoteEntryTools.h"
#include "tools/ToolClock.h"
#include "tools/ToolFactory.h"
#include "platform/UiServices.h"
#include "voices/ActionRunner.h"
#include "voices/EventData.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <memory>

namespace {

const char* NotePopupText(const char* english, const char* german)
{
    return _7_(english, german, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The flageolet head: the open diamond of the music font's symbols.
constexpr int kFlageoletHead = 309;
// The symbol-size choice that makes a symbol follow the event's note size.
constexpr int kSymbolSizeOfEvent = 0;

const TNotePopup::BendEntry kNotePopupBends[TNotePopup::kBendCount] = {
    {2, 0, "Prebend"},         {2, 1, "Prebend 1/4"},         {2, 2, "Prebend 1/2"},
    {2, 3, "Prebend 1"},       {2, 4, "Prebend 1 1/2"},       {2, 5, "Prebend 2"},
    {2, 6, "Prebend full"},    {0, 0, "Bend"},                {0, 1, "Bend 1/4"},
    {0, 2, "Bend 1/2"},        {0, 3, "Bend 1"},              {0, 4, "Bend 1 1/2"},
    {0, 5, "Bend 2"},          {0, 6, "Bend full"},           {1, 0, "Bend-Release"},
    {1, 1, "Bend-Release 1/4"}, {1, 2, "Bend-Release 1/2"},   {1, 3, "Bend-Release 1"},
    {1, 4, "Bend-Release 1 1/2"}, {1, 5, "Bend-Release 2"},   {1, 6, "Bend-Release full"},
    {3, 0, "Prebend-Release"}, {3, 1, "Prebend-Release 1/4"}, {3, 2, "Prebend-Release 1/2"},
    {3, 3, "Prebend-Release 1"}, {3, 4, "Prebend-Release 1 1/2"}, {3, 5, "Prebend-Release 2"},
    {3, 6, "Prebend-Release full"},
};

bool NotePopupLocked(const Event* event)
{
    const Piece* piece = event->GetPiece();
    return piece && (piece->_locks & 1) != 0;
}

// Every entry's step holds the whole voice: a change of one chord's width or
// value moves its neighbours when the bar is laid out again, and undo must
// give back their places too.
void BeginNotePopupStep(CommandHolder& holder, SONote& chord, const char* caption)
{
    holder.BeginVoiceWrap(chord.GetVoice(), caption);
}

void NotePopupRelayout(SONote& chord)
{
    chord._fmtflags |= kFmtHorizontal | kFmtVertical;
    if (Voice* voice = chord.GetVoice())
        voice->SetUpdateFlags(12);
}

} // namespace

TNotePopup::TNotePopup(Doc* doc, SONote* chord, int head, const EventData* templ)
    : TPopup(doc, nullptr), _chord(chord), _head(head), _template(templ)
{
    if (_head < 0 || _head >= _chord->GetNoteCount())
        _head = 0;
    _pressTick = ToolTicks();
}

const TNotePopup::BendEntry* TNotePopup::BendTable()
{
    return kNotePopupBends;
}

void TNotePopup::OnLButtonDblclk(ToolResult& result, ClickInfo& click, unsigned keys)
{
    OnRButtonUp(result, click, keys);
}

void TNotePopup::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    // A double click reaches the popup through the base tool's press: the
    // menu opens at once, and the popup, never pushed, asks for its deletion.
    if (!click._doubleClick)
        return;
    OnLButtonDblclk(result, click, keys);
    const int level = result.updateLevel;
    result.SetDelete(this);
    result.updateLevel = level;
    result.redraw = true;
}

void TNotePopup::BuildMenu(PopupMenuBuilder& menu)
{
    _deleteNote = _deleteHead = _deleteChord = _tremolo = _flageolet = _otherSymbol = _drums = _bendFirst = -1;
    _xml = XmlSourceEntries();
    if (_chord->GetNoteCount() <= 1) {
        _deleteNote = menu.Add(NotePopupText("Delete note", "Note l\xf6schen"));
    } else {
        _deleteHead = menu.Add(NotePopupText("Delete head", "Notenkopf l\xf6schen"));
        _deleteChord = menu.Add(NotePopupText("Delete chord", "Akkord l\xf6schen"));
    }
    menu.AddSeparator();
    menu.BeginSubmenu(NotePopupText("Notevalue", "Notenwert"));
    _half = menu.Add(NotePopupText("half duration", "halbe Dauer"));
    _double = menu.Add(NotePopupText("double duration", "doppelte Dauer"));
    menu.SetChecked(_chord->_noteValue._augmentation != 0);
    _dot = menu.Add(NotePopupText("augemented duration", "punktierte Dauer"));
    _preset = menu.Add(NotePopupText("as preset in toolbox", "wie in der Werkzeugleiste"));
    if (_chord->HasTremolo())
        _tremolo = menu.Add(NotePopupText("Resolve Tremolo", "Tremolo aufl\xf6sen"));
    menu.AddSeparator();
    menu.SetGrayed(!_chord->CanJoinWithNext());
    _join = menu.Add(NotePopupText("join with right note/rest", "mit rechter Note/Pause verbinden"));
    _split = menu.Add(NotePopupText("split in two parts", "in zwei Teile teilen"));
    menu.EndSubmenu();

    const Note& head = _chord->GetNote(_head);
    menu.BeginSubmenu(NotePopupText("Head", "Notenkopf"));
    _select = menu.Add(NotePopupText("select...", "ausw\xe4hlen..."));
    if (AppSettings::_version11) {
        _flageolet = menu.Add("Flageolett");
        _otherSymbol = menu.Add(NotePopupText("Other symbol...", "Anderes Symbol..."));
    }
    menu.AddSeparator();
    menu.SetChecked((head._flags & Note::kSmall) != 0);
    _small = menu.Add(NotePopupText("small", "klein"));
    menu.SetChecked((head._flags & Note::kParenthesis) != 0);
    _parenthesis = menu.Add(NotePopupText("in parenthesis", "in Klammern"));
    menu.AddSeparator();
    _enharmonic = menu.Add(NotePopupText("enharmonic change", "enharmonisch verwechseln"));
    _side = menu.Add(NotePopupText("change left/right", "Seite wechseln"));
    menu.EndSubmenu();
    menu.AddSeparator();

    menu.SetChecked(_chord->IsInvisible());
    _hidden = menu.Add(NotePopupText("hidden", "versteckt"));
    _flip = menu.Add(NotePopupText("flip stem", "Hals umdrehen"));
    _toRest = menu.Add(NotePopupText("change to &rest", "in &Pause umwandeln"));
    menu.AddSeparator();
    _symbol = menu.Add(NotePopupText("Add music symbol...", "Musiksymbol hinzuf\xfcgen..."));
    if (_chord->IsOnAnyPercussionStaff())
        _drums = menu.Add(NotePopupText("Drumsounds...", "Schlagzeugkl\xe4nge..."));
    _midi = menu.Add(NotePopupText("Edit mididata...", "MIDI-Daten bearbeiten..."));
    if (_chord->IsOnTabStaff()) {
        menu.BeginSubmenu("Bend");
        for (int i = 0; i < kBendCount; ++i) {
            if (i > 0 && i % 7 == 0)
                menu.AddSeparator();
            const int item = menu.Add(kNotePopupBends[i].caption);
            if (i == 0)
                _bendFirst = item;
        }
        menu.EndSubmenu();
    }
    _xml.Add(menu, *_chord);
}

bool TNotePopup::ChangeNoteValue(int mode)
{
    if (mode == 3 && !_template) {
        ReportProblem("_pEventData == NULL");
        return false;
    }
    // The menu's modes against the shared value steps (0 longer, 1 shorter, 2 dot, 3 given).
    static constexpr int kStepOfNoteMode[4] = {1, 0, 2, 3};
    CommandHolder holder;
    BeginNotePopupStep(holder, *_chord, EnglishCaption("Change notevalue"));
    if (!ChangeEventNoteValue(*_chord, kStepOfNoteMode[mode], _template ? &_template->noteValue : nullptr)) {
        holder.Discard();
        return false;
    }
    holder.Finish();
    return true;
}

void TNotePopup::ChooseHead()
{
    Note& head = _chord->GetNote(_head);
    int shape = head.IsGlyphHead() ? 0 : (head._head & 0xff);
    if (!ThePrompts().ChooseNotehead(shape))
        return;
    CommandHolder holder;
    BeginNotePopupStep(holder, *_chord, EnglishCaption("Change notehead"));
    _chord->SetHead(shape & 0xff, _head);
    NotePopupRelayout(*_chord);
}

void TNotePopup::OtherHeadSymbol()
{
    int symbol = -1, size = 0;
    if (!ThePrompts().ChooseMusicSymbol(symbol, size) || symbol < 0)
        return;
    const EventSymbol probe(symbol);
    const auto* drawn = dynamic_cast<const MusicSymbol*>(probe.GetSymbol());
    const int glyph = drawn ? drawn->GetGlyph() : 0;
    if (glyph <= 0)
        return;
    CommandHolder holder;
    BeginNotePopupStep(holder, *_chord, EnglishCaption("Change notehead"));
    _chord->SetGlyphHead(glyph, _head);
    NotePopupRelayout(*_chord);
}

void TNotePopup::AddSymbol()
{
    int symbol = -1, size = kSymbolSizeOfEvent;
    if (!ThePrompts().ChooseMusicSymbol(symbol, size) || symbol < 0)
        return;
    CommandHolder holder;
    BeginNotePopupStep(holder, *_chord, EnglishCaption("Add symbol"));
    auto* added = new EventSymbol(symbol);
    if (SymbolBase* drawn = added->GetSymbol()) {
        if (size == kSymbolSizeOfEvent)
            drawn->SetSizeByte(static_cast<uint8_t>(_chord->_noteSize | SymbolSize::kNotChosen));
        else
            drawn->SetSize(size == 1 ? 0 : 1);
        // A head's own symbol (kind 7) stays with the head clicked.
        if (drawn->GetKind() == 7)
            added->_headIndex = static_cast<uint8_t>(_head);
    }
    _chord->AddAddition(added);
    if (Voice* voice = _chord->GetVoice())
        voice->SetUpdateFlags(12);
}

void TNotePopup::AddBend(int index)
{
    const BendEntry& entry = kNotePopupBends[index];
    MasterStaff* staff = _chord->GetVoice() ? _chord->GetVoice()->GetMasterStaff() : nullptr;
    CommandHolder holder;
    BeginNotePopupStep(holder, *_chord, EnglishCaption("Add graphics-object"));
    auto bend = std::make_unique<GuitarBend>(staff);
    bend->_bendType = entry.type;
    bend->_grade = entry.amount;
    auto* shape = new EventShape(_chord);
    const int string = _chord->GetNote(_head)._line;
    shape->SetShape(std::move(bend));
    shape->SetPos(CPoint(_chord->ToStaffUnits(80), _chord->ToStaffUnits(string * 100)));
    _chord->AddAddition(shape);
    if (Voice* voice = _chord->GetVoice())
        voice->SetUpdateFlags(12);
}

bool TNotePopup::ActOnHead(int choice, ToolResult& result)
{
    Note& head = _chord->GetNote(_head);
    const char* caption = nullptr;
    if (choice == _select) {
        ChooseHead();
    } else if (choice == _flageolet) {
        caption = "Change notehead";
    } else if (choice == _otherSymbol) {
        OtherHeadSymbol();
    } else if (choice == _small) {
        caption = "Change notehead-size";
    } else if (choice == _parenthesis) {
        caption = "Change notehead-parenthesis";
    } else if (choice == _enharmonic) {
        caption = "Enharmonic change";
    } else if (choice == _side) {
        caption = "Change side of stem";
    } else {
        return false;
    }
    if (caption) {
        CommandHolder holder;
        BeginNotePopupStep(holder, *_chord, EnglishCaption(caption));
        if (choice == _flageolet) {
            _chord->SetGlyphHead(kFlageoletHead, _head);
        } else if (choice == _small) {
            _chord->ToggleSmallHead(_head);
        } else if (choice == _parenthesis) {
            head._flags ^= Note::kParenthesis;
        } else if (choice == _enharmonic) {
            // A head read from a file may not know its key yet.
            if (head._midiKey > 127)
                head.CalcMidiKey();
            _chord->RespellEnharmonic(_head, -1);
            _chord->_fmtflags |= 47;
        } else {
            head._flags ^= Note::kShifted;
            head._flags |= Note::kUserSide;
            _chord->_fmtflags |= kFmtPitch;
        }
        NotePopupRelayout(*_chord);
    }
    result.updateLevel = 2;
    return true;
}

bool TNotePopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    DiscardCommand();
    Voice* voice = _chord->GetVoice();
    Piece* piece = voice ? voice->GetPiece() : nullptr;
    if (!voice)
        return false;
    if (choice == _deleteNote || choice == _deleteChord) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, EnglishCaption("Delete note/rest"));
        if (piece)
            piece->RemoveEventFromRanges(_chord);
        voice->DeleteEvent(_chord, 0);
        _chord = nullptr;
        result.updateLevel = 2;
        return true;
    }
    if (choice == _deleteHead) {
        auto command = std::make_unique<CmdDeleteHead>(_chord, _head);
        if (command->Execute()) {
            TheUndoManager().Push(std::move(command));
            result.updateLevel = 2;
        }
        return true;
    }
    if (choice == _half || choice == _double || choice == _dot || choice == _preset) {
        const int mode = choice == _half ? 0 : choice == _double ? 1 : choice == _dot ? 2 : 3;
        if (ChangeNoteValue(mode))
            result.updateLevel = 2;
        return true;
    }
    if (choice == _tremolo) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, EnglishCaption("Resolve tremolo into single notes"));
        if (!piece || ResolveTremolo(*piece, _chord) == 0)
            holder.Discard();
        result.updateLevel = 2;
        return true;
    }
    if (choice == _join) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, EnglishCaption("join with right note/rest"));
        if (!_chord->CanJoinWithNext() || _chord->JoinWithNext() == 0)
            holder.Discard();
        else if (piece)
            piece->SetUpdateFlags(60);
        result.updateLevel = 2;
        return true;
    }
    if (choice == _split) {
        if (_chord->_noteValue._nominalValue >= 10 || !piece)
            return true;
        // The divided halves are tied within the chord's voice, which is all the step changes: the
        // window lays out the bars in which the voice then differs.
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, EnglishCaption("Divide note"), _chord->_ibar, _chord->_ibar);
        NoteValue shorter = _chord->_noteValue;
        shorter._nominalValue = static_cast<decltype(shorter._nominalValue)>(shorter._nominalValue + 1);
        DivideEvent(*piece, shorter, _chord);
        result.updateLevel = 2;
        return true;
    }
    if (ActOnHead(choice, result))
        return true;
    if (choice == _hidden) {
        const bool hidden = _chord->IsInvisible();
        CommandHolder holder;
        BeginNotePopupStep(holder, *_chord, EnglishCaption(hidden ? "Show note" : "Hide note"));
        _chord->_display ^= kInvisible;
        voice->SetUpdateFlags(12);
        result.updateLevel = 2;
        return true;
    }
    if (choice == _flip) {
        CommandHolder holder;
        BeginNotePopupStep(holder, *_chord, EnglishCaption("Flip stem"));
        _chord->SetStemDirection(3);
        NotePopupRelayout(*_chord);
        result.updateLevel = 2;
        return true;
    }
    if (choice == _toRest) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, EnglishCaption("Change note to rest"));
        EventData data;
        _chord->GetData(data);
        data.kind = 1;
        auto* rest = new SORest(voice, data);
        if (piece)
            piece->RemoveEventFromRanges(_chord);
        const int bar = _chord->_ibar;
        voice->ReplaceEvent(_chord, rest);
        _chord = nullptr;
        voice->CalcEventtimesForBar(bar);
        result.updateLevel = 2;
        return true;
    }
    if (choice == _symbol) {
        AddSymbol();
        result.updateLevel = 2;
        return true;
    }
    if (choice == _drums) {
        // With the drum filter on, a selection of percussion chords is asked
        // for together; without one the clicked chord alone.
        if (AppSettings::_wdxDrumFilter && piece && piece->HasObjectSelection()) {
            MasterStaff* staff = _chord->GetMasterStaff();
            const int edited =
                EditSelectedDrumSounds(*piece, staff ? staff->_pDrummap.get() : nullptr, TheUi().IsShiftDown());
            if (edited >= 0) {
                if (edited == 1)
                    result.updateLevel = 2;
                return true;
            }
        }
        if (EditChordDrumSounds(*_chord))
            result.updateLevel = 2;
        return true;
    }
    if (choice == _midi) {
        DlgMidiData dialog(*_chord, false);
        if (dialog.DoModal() == 1)
            result.updateLevel = 2;
        return true;
    }
    if (_bendFirst > 0 && choice >= _bendFirst && choice < _bendFirst + kBendCount) {
        AddBend(choice - _bendFirst);
        result.updateLevel = 2;
        return true;
    }
    if (_xml.Has(choice)) {
        _xml.Act(choice, *_chord, _pDoc);
        return true;
    }
    return false;
}

// -- XmlSourceEntries

void XmlSourceEntries::Add(PopupMenuBuilder& menu, const Event& event, bool submenu)
{
    *this = XmlSourceEntries();
    if (!AppSettings::_xmlSpecial || !ovGetApp() || !ovGetApp()->_extendedFunctions)
        return;
    menu.AddSeparator();
    long start = 0, length = 0;
    if (event._pAction && ParseEditImportAction(event._pAction->_text, start, length)) {
        menu.BeginSubmenu("MusicXML");
        source = menu.Add("Go to Source");
        sourceText = menu.Add("Create Text from Source");
        exportText = menu.Add("Show XML-Export");
        menu.EndSubmenu();
    } else if (submenu) {
        menu.BeginSubmenu("MusicXML");
        exportText = menu.Add("Show XML-Export");
        menu.EndSubmenu();
    } else {
        exportText = menu.Add("Show XML-Export");
    }
}

void XmlSourceEntries::Act(int choice, Event& event, Doc* doc)
{
    if (choice == source && event._pAction) {
        // The main window opens the source in the XML editor, as a click on the event's action would.
        event._pAction->Execute();
        return;
    }
    if (choice == sourceText && event._pAction && doc) {
        long start = 0, length = 0;
        std::string text;
        const std::string path = doc->GetImportSourcePath();
        CommandHolder holder;
        holder.BeginDocWrap(doc, NotePopupText("Add text from source", "Text aus der Quelle hinzuf\xfcgen"));
        if (!ParseEditImportAction(event._pAction->_text, start, length) || path.empty() ||
            !ReadFileToString(path, text) || !doc->AddSourceSnippet(text, start, length)) {
            holder.Discard();
            ReportProblem("The MusicXML source of this note cannot be read: %s", path.c_str());
            return;
        }
        // The pages are laid out again inside the step: its redo gives them back.
        doc->ReformatDocumentVertical();
        return;
    }
    Piece* piece = event.GetVoice() ? event.GetVoice()->GetPiece() : nullptr;
    if (choice == exportText && piece && doc) {
        CommandHolder holder;
        holder.BeginDocWrap(doc, NotePopupText("Add MusicXML text", "MusicXML-Text hinzuf\xfcgen"));
        piece->SelectEvent(&event);
        doc->AddMusicXMLText();
        doc->ReformatDocumentVertical();
    }
}

void RegisterNotePopupTools(ToolFactory& factory)
{
    factory.Register(EventToolRequest::kNotePopup, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* chord = dynamic_cast<SONote*>(r.event);
        if (!chord)
            return nullptr;
        if (NotePopupLocked(chord))
            return new TNullTool(false, false);
        const EventData* templ = c.click && c.click->_pEventData ? c.click->_pEventData : &TheNoteTemplate();
        return new TNotePopup(c.doc, chord, r.head, templ);
    });
}
