#pragma once

#include <vector>

namespace Platform::Ui {

class Toggle;

// Toggles of which at most one is on: turning one on turns the others off. Without AllowSwitchOff a
// click on the toggle that is on leaves it on, so one stays selected (tab bars, segmented choices).
// The group does not own its toggles; a toggle leaves its group when it is destroyed.
class ToggleGroup {
public:
    ToggleGroup() = default;
    ~ToggleGroup();
    ToggleGroup(const ToggleGroup&) = delete;
    ToggleGroup& operator=(const ToggleGroup&) = delete;

    bool AllowSwitchOff = false;

    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    const std::vector<Toggle*>& Toggles() const { return _toggles; }
    // The toggle that is on; null when none is.
    Toggle* ActiveToggle() const;

private:
    friend class Toggle;
    void TurnedOn(Toggle& toggle);

    std::vector<Toggle*> _toggles;
};

} // namespace Platform::Ui
