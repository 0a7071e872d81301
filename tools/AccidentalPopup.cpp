// AccidentalPopup.cpp: the accidental's property popup.
#include "tools/AccidentalPopup.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "core/text/Language.h"
#include "document/MasterStaff.h"
#include "tools/ToolFactory.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

// -- TAccidentalPopup

const int TAccidentalPopup::kTypeCodes[9] = {2, 4, 1, 3, 5, 6, 7, 8, 9};

TAccidentalPopup::TAccidentalPopup(Doc* doc, SONote* chord, int head) : TPopup(doc, nullptr), _chord(chord), _head(head)
{
}

void TAccidentalPopup::BuildMenu(PopupMenuBuilder& menu)
{
    const Note& note = _chord->GetNote(_head);
    menu.Add(_7_("Delete accidental", "Vorzeichen l\xf6schen", nullptr, nullptr, nullptr, nullptr, nullptr));
    menu.AddSeparator();
    menu.BeginSubmenu(_7_("Type", "Art", nullptr, nullptr, nullptr, nullptr, nullptr));
    const char* const names[9][2] = {
        {"sharp", "Kreuz"},
        {"flat", "Be"},
        {"natural", "Aufl\xf6sungszeichen"},
        {"double-sharp", "Doppelkreuz"},
        {"double-flat", "Doppel-Be"},
        {"quarter-sharp", "Kreuz 1/4"},
        {"three-quarters-sharp", "Kreuz 3/4"},
        {"quarter-flat", "Be 1/4"},
        {"three-quarters-flat", "Be 3/4"},
    };
    for (int i = 0; i < 9; ++i) {
        if (i == 3 || i == 5)
            menu.AddSeparator();
        menu.SetChecked(note._acc == kTypeCodes[i]);
        menu.Add(_7_(names[i][0], names[i][1], nullptr, nullptr, nullptr, nullptr, nullptr));
    }
    menu.EndSubmenu();
    menu.AddSeparator();
    menu.SetChecked((note._accFlags & Note::kAccParenthesis) != 0);
    menu.Add(_7_("in parenthesis", "in Klammern", nullptr, nullptr, nullptr, nullptr, nullptr));
    menu.SetChecked((note._accFlags & Note::kAccSmall) != 0);
    menu.Add(_7_("small", "klein", nullptr, nullptr, nullptr, nullptr, nullptr));
}

bool TAccidentalPopup::Act(int item, ToolResult& result, ClickInfo&)
{
    DiscardCommand();
    CommandHolder holder;
    // Every entry is an undo step over the voice: the accidental decides the
    // pitches after it in the bar. The bracket and size flags are steps too.
    if (item < 1 || item > 12)
        return false;
    const char* caption = item == 1 ? "Delete accidentals" : "Change accidentals";
    holder.BeginVoiceWrap(_chord->GetVoice(), EnglishCaption(caption));
    if (item == 1) {
        _chord->ClearAccidental(_head);
        if (MasterStaff* staff = _chord->GetMasterStaff())
            staff->SetUpdateFlags(16);
    } else if (item <= 10) {
        _chord->SetAccidental(_head, kTypeCodes[item - 2]);
    } else if (item == 11) {
        _chord->ToggleAccidentalParenthesis(_head);
    } else {
        _chord->ToggleSmallAccidental(_head);
    }
    _chord->_fmtflags |= kFmtHorizontal | kFmtVertical;
    _chord->Layout();
    holder.Finish();
    result.updateLevel = 2;
    return true;
}

void RegisterAccidentalPopupTools(ToolFactory& factory)
{
    factory.Register(EventToolRequest::kAccidentalPopup, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* chord = dynamic_cast<SONote*>(r.event);
        return chord && r.head >= 0 ? new TAccidentalPopup(c.doc, chord, r.head) : nullptr;
    });
}
