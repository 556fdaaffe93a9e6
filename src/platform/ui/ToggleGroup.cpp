/*
 * Keeps the list of toggles and each toggle's `_group` pointer in step, and switches the others
 * off when one turns on.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

#include <algorithm>

namespace Platform::Ui {

ToggleGroup::~ToggleGroup()
{
    // A toggle that outlives the group would otherwise call Remove on it from its destructor.
    for (Toggle* toggle : _toggles)
        toggle->_group = nullptr;
}

void ToggleGroup::Add(Toggle& toggle)
{
    if (toggle._group == this)
        return;
    if (toggle._group)
        toggle._group->Remove(toggle);
    toggle._group = this;
    _toggles.push_back(&toggle);
    // A toggle that joins while on wins over the one that was on before.
    if (toggle.IsOn())
        TurnedOn(toggle);
}

void ToggleGroup::Remove(Toggle& toggle)
{
    if (toggle._group != this)
        return;
    toggle._group = nullptr;
    std::erase(_toggles, &toggle);
}

Toggle* ToggleGroup::ActiveToggle() const
{
    const auto found = std::ranges::find_if(_toggles, [](const Toggle* toggle) { return toggle->IsOn(); });
    return found == _toggles.end() ? nullptr : *found;
}

void ToggleGroup::TurnedOn(Toggle& toggle)
{
    // A copy: a listener of an old toggle may change the group.
    const auto toggles = _toggles;
    // Membership is looked up again before each call, since a listener run by an earlier SetIsOn
    // may have removed or destroyed a toggle still in the copy.
    for (Toggle* other : toggles)
        if (other != &toggle && std::ranges::find(_toggles, other) != _toggles.end())
            other->SetIsOn(false);
}

} // namespace Platform::Ui
