// DocPage.cpp: a page of the document: its frames and running texts.
#include "document/DocPage.h"

#include "document/VListElement.h"
#include "notation/IShapeBase.h"
#include "text/VText.h"

#include <algorithm>
#include <utility>

DocPage::DocPage(Doc* doc, int index, int number)
    : _pDoc(doc), _index(index), _number(number)
{
}

DocPage::~DocPage()
{
    _entries.clear();
    _drawn.clear();
}

void DocPage::SetRunningTexts(std::vector<RunningText> texts)
{
    _entries.erase(_entries.begin(), _entries.begin() + _runningTextCount);
    _runningTexts.clear();
    std::vector<Entry> front;
    for (RunningText& t : texts) {
        if (!t.text)
            continue;
        Entry entry;
        entry.frame = static_cast<IShapeBase*>(t.text.get());
        entry.kind = t.kind;
        front.push_back(entry);
        _runningTexts.push_back(std::move(t.text));
    }
    _entries.insert(_entries.begin(), front.begin(), front.end());
    _runningTextCount = static_cast<int>(front.size());
}

void DocPage::AddFrame(VListElement& element, int kind)
{
    IShapeBase* frame = element.GetPlacedObject();
    if (!frame)
        return;
    Entry entry;
    entry.frame = frame;
    entry.kind = kind;
    entry.element = &element;
    _entries.push_back(entry);
}

void DocPage::Append(IShapeBase* frame, const VListElement* element)
{
    if (!frame)
        return;
    _entries.push_back(Entry{frame, kFrame, element});
}

void DocPage::InsertFront(IShapeBase* frame, const VListElement* element)
{
    if (!frame)
        return;
    _entries.insert(_entries.begin() + _runningTextCount, Entry{frame, kFrame, element});
}

int DocPage::Remove(const VListElement* element)
{
    if (!element)
        return 0;
    const auto from = std::remove_if(_entries.begin() + _runningTextCount, _entries.end(),
                                     [element](const Entry& e) { return e.element == element; });
    const int n = static_cast<int>(_entries.end() - from);
    for (auto it = from; it != _entries.end(); ++it)
        _drawn.erase(it->frame);
    _entries.erase(from, _entries.end());
    return n;
}

IShapeBase* DocPage::FindFrame(const std::function<bool(IShapeBase&)>& answers, bool runningTextsToo) const
{
    for (size_t i = static_cast<size_t>(_runningTextCount); i < _entries.size(); ++i)
        if (answers(*_entries[i].frame))
            return _entries[i].frame;
    if (runningTextsToo)
        for (int i = 0; i < _runningTextCount; ++i)
            if (answers(*_entries[static_cast<size_t>(i)].frame))
                return _entries[static_cast<size_t>(i)].frame;
    return nullptr;
}

int DocPage::KindOf(const IShapeBase* frame) const
{
    for (const Entry& entry : _entries)
        if (entry.frame == frame)
            return entry.kind;
    return -1;
}

VText* DocPage::GetRunningText(int kind) const
{
    for (int i = 0; i < _runningTextCount; ++i)
        if (_entries[static_cast<size_t>(i)].kind == kind)
            return _runningTexts[static_cast<size_t>(i)].get();
    return nullptr;
}
