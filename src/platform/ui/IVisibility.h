#pragma once

namespace Platform::Ui {

// An object that can be shown and hidden.
class IVisibility {
public:
    virtual ~IVisibility() = default;
    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() const = 0;
};

} // namespace Platform::Ui
