// PropertyPopups.h: the context menus of placed objects. A right press on an
// object pushes its popup; the release shows the menu and carries out the
// chosen entry as one undo step, then the popup pops itself.
#pragma once

#include "tools/Tool.h"

#include <memory>
#include <string>

class Event;
class EventChord;
class EventGrid;
class PopupMenuBuilder;
class VListElement;

// "One page back" and "One page fore" of an object placed on a page: the two
// entries of its menu, and the page each of them takes it to.
struct PageStepEntries
{
    int back = -1, fore = -1;

    // Adds both entries to `menu` and notes their numbers.
    void Add(PopupMenuBuilder& menu);
    void Clear() { back = fore = -1; }
    bool Has(int choice) const { return choice > 0 && (choice == back || choice == fore); }
    // The page `choice` takes `element` to: the one before or after the page
    // it shows on; -1 for another choice, before the first page, and past the
    // document's last (the object would stand on no page).
    int Target(int choice, const VListElement& element, const Doc* doc) const;
    // Shows `element` on page `page` alone.
    static void MoveTo(VListElement& element, int page);
};

// The developers' MusicXML entries of an event's popup, shown while "xmlSpecial"
// and the extended functions are on: the source entries only for an event
// imported from a score file that knows its place there, and the export.
struct XmlSourceEntries
{
    int source = -1, sourceText = -1, exportText = -1;

    // `submenu`: the entries stand in the "MusicXML" submenu also without a
    // source (the rests' popups); otherwise the export stands alone then.
    void Add(PopupMenuBuilder& menu, const Event& event, bool submenu = false);
    bool Has(int choice) const { return choice > 0 && (choice == source || choice == sourceText || choice == exportText); }
    // Carries out entry `choice`; each text added to the document is one undo step.
    void Act(int choice, Event& event, Doc* doc);
};

// The base of the property popups. The pending command the click search gives
// the popup is renamed by an action that edits in place and recorded when the
// popup goes; a dismissed menu records nothing.
class TPopup : public Tool
{
public:
    // The popup owns its delete executor (may be null).
    TPopup(Doc* doc, std::unique_ptr<IExecutor> deleteExecutor);
    ~TPopup() override;

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    // Builds the menu into `menu` (exposed for the tests of the menus' numbering).
    virtual void BuildMenu(PopupMenuBuilder& menu) = 0;
    // Carries out item `choice` (>= 1) of the menu last built; false when no
    // action has that number.
    virtual bool Act(int choice, ToolResult& result, ClickInfo& click) = 0;

    // The menu chooser: the real popup menu unless a test installs its own.
    using MenuChooser = int (*)(HWND window, const PopupMenuBuilder& menu);
    static void SetMenuChooser(MenuChooser chooser);
    // Names the pending step by the action done; nothing without one.
    void RenameCommand(const char* caption);

protected:
    void RunDeleteExecutor();
    bool HasDeleteExecutor() const { return _ownedExecutor != nullptr; }
    // Carries out entry `choice` of `steps` on `element` inside the pending
    // step (whole document laid out again); false, with the pending step
    // discarded, when the object stays where it is.
    bool StepPage(const PageStepEntries& steps, int choice, VListElement& element, ToolResult& result);

private:
    std::unique_ptr<IExecutor> _ownedExecutor;
};

// The chord symbol's menu: delete, convert, display flags, size, settings.
class TChordPopup : public TPopup
{
public:
    TChordPopup(Doc* doc, EventChord* chord, Event* event, std::unique_ptr<IExecutor> deleteExecutor);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    Event* _event;
    EventChord* _chord;
    int _delete = -1, _toGrid = -1, _toText = -1, _notes = -1, _hideRoot = -1, _brackets = -1;
    int _smaller = -1, _larger = -1, _style = -1, _variants = -1, _list = -1;
};

// The fretboard grid's menu: delete, convert, next grip, settings, list.
class TGridPopup : public TPopup
{
public:
    TGridPopup(Doc* doc, EventGrid* grid, Event* event, std::unique_ptr<IExecutor> deleteExecutor);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    // The grid text of the current grip ("Am", "Am:2") and the table's count of grips for it.
    const std::string& VariantText() const { return _variantText; }
    int VariantCount() const { return _variantCount; }

private:
    void NextVariant();

    Event* _event;
    EventGrid* _grid;
    std::string _variantText;
    int _variantIndex = 0;
    int _variantCount = 0;
    int _delete = -1, _toChord = -1, _next = -1, _notes = -1, _style = -1, _variants = -1;
    int _smaller = -1, _larger = -1, _list = -1;
};

// The undo captions and message of the popups.
const char* ChordListMessage();
