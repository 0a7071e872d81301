// ControlGroups.h: named groups of radio buttons and of owner-drawn buttons
// with one selected member.
#pragma once

#include "Lib/Controls.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class RadioGroup
{
public:
    explicit RadioGroup(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    void Check(int index) const;
    void Uncheck(int index) const;
    int GetSelection() const;
    void SetSelection(int index) const;
    void SelectButton(ovRadiobutton* button) const;
    bool Contains(const ovRadiobutton* button) const;
    void EnableAll(bool enable) const;
    void EnableAt(bool enable, int index) const;
    void AddButton(ovRadiobutton* button) { _members.push_back(button); }
    const std::vector<ovRadiobutton*>& Members() const { return _members; }

private:
    std::string _name;
    std::vector<ovRadiobutton*> _members;
};

class ButtonGroup
{
public:
    explicit ButtonGroup(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    void Select(int index) const;
    void Deselect(int index) const;
    int GetSelection() const;
    void SetSelection(int index) const;
    void SelectButton(ovODButton* button) const;
    void AddButton(ovODButton* button) { _members.push_back(button); }
    const std::vector<ovODButton*>& Members() const { return _members; }

private:
    std::string _name;
    std::vector<ovODButton*> _members;
};

template <class Group, class Member>
class GroupList
{
public:
    Group* Find(const std::string& name) const
    {
        for (auto& g : _groups)
            if (g->Name() == name)
                return g.get();
        return nullptr;
    }
    Group* AddGroup(const std::string& name)
    {
        _groups.push_back(std::make_unique<Group>(name));
        return _groups.back().get();
    }
    // An empty name adds to the newest group.
    Group* AddButton(const std::string& name, Member* member)
    {
        Group* g = nullptr;
        if (name.empty())
            g = _groups.empty() ? AddGroup("") : _groups.back().get();
        else
        {
            g = Find(name);
            if (!g)
                g = AddGroup(name);
        }
        g->AddButton(member);
        return g;
    }
    void Clear() { _groups.clear(); }
    const std::vector<std::unique_ptr<Group>>& Groups() const { return _groups; }

private:
    std::vector<std::unique_ptr<Group>> _groups;
};

class RadioGroupList : public GroupList<RadioGroup, ovRadiobutton>
{
public:
    RadioGroup* FindByButton(const ovRadiobutton* button) const
    {
        for (auto& g : Groups())
            if (g->Contains(button))
                return g.get();
        return nullptr;
    }
};

class ButtonGroupList : public GroupList<ButtonGroup, ovODButton>
{
public:
    int GetSelection(const std::string& name) const
    {
        ButtonGroup* g = Find(name);
        if (!g)
            throw std::runtime_error("No button group \"" + name + "\"");
        return g->GetSelection();
    }
};
