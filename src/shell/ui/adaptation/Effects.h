#pragma once

namespace Platform::Ui {
class View;
}

namespace Game::Src::UI::Adaptation {

// A layout change applied to a view when an adaptor's conditions hold.
class UIAdaptorEffect {
public:
    virtual ~UIAdaptorEffect() = default;
    virtual void Apply(Platform::Ui::View& target) = 0;
};

} // namespace Game::Src::UI::Adaptation

namespace Game::Src::UI::Adaptation::Effects {

// Adds to the insets of the target's recycling list.
class ListInsetsUIAdaptor final : public UIAdaptorEffect {
public:
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    void Apply(Platform::Ui::View& target) override;
};

// Sets the target canvas's blend between matching the reference width (0) and height (1).
class MatchWidthOrHeightUIAdaptor final : public UIAdaptorEffect {
public:
    explicit MatchWidthOrHeightUIAdaptor(float matchWidthOrHeight)
        : _matchWidthOrHeight(matchWidthOrHeight)
    {
    }
    void Apply(Platform::Ui::View& target) override;

private:
    float _matchWidthOrHeight;
};

} // namespace Game::Src::UI::Adaptation::Effects
