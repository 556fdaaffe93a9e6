#pragma once

#include "platform/rx/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/ui/theme/Theme.h"
#include "variables/TypedVariables.h"
#include "variables/commands/Command.h"

#include <string>

namespace Game::Src::ColoringBook::Services {

// The coloring screen's top bar: home on the left, finish, undo and redo on the right. Each button
// executes its command; undo and redo are usable only while their availability flag holds.
class ColoringTopBar : public Platform::Ui::Image {
public:
    struct Dependencies {
        const UI::Theme& Theme;
        ::Variables::Source::Commands::Command<>& HomeCommand;
        ::Variables::Source::Commands::Command<>& UndoCommand;
        ::Variables::Source::Commands::Command<>& RedoCommand;
        Brelk::Variables::BoolVariable& UndoAvailable;
        Brelk::Variables::BoolVariable& RedoAvailable;
        ::Variables::Source::Commands::Command<>& FinishCommand;
    };

    // Alpha of a button that cannot be used now.
    static constexpr float UnavailableAlpha = 0.35f;

    explicit ColoringTopBar(Dependencies dependencies);

    Platform::Ui::Button& Home() const { return *_home; }
    Platform::Ui::Button& UndoButton() const { return *_undo; }
    Platform::Ui::Button& RedoButton() const { return *_redo; }
    Platform::Ui::Button& FinishButton() const { return *_finish; }

private:
    enum class Side { Left, Right };
    Platform::Ui::Button& AddIconButton(const std::string& icon, Side side, int slot);
    void Bind(Platform::Ui::Button& button, ::Variables::Source::Commands::Command<>& command);
    void BindAvailability(Platform::Ui::Button& button, Brelk::Variables::BoolVariable& available);

    const UI::Theme& _theme;
    Platform::Ui::Button* _home = nullptr;
    Platform::Ui::Button* _undo = nullptr;
    Platform::Ui::Button* _redo = nullptr;
    Platform::Ui::Button* _finish = nullptr;
    Platform::Rx::DisposableBag _disposables;
};

} // namespace Game::Src::ColoringBook::Services
