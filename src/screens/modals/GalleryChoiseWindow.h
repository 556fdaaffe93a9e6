#pragma once

#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/theme/Theme.h"

#include <functional>
#include <string>

namespace Game::Src::UI::Windows::Modals {

// What to do with one of the user's works: continue coloring it, share it or delete it. The
// dialog reports the first answer only and stays open: the caller closes it. Cancel and the back
// button close it without an answer. Without a share flow the share button is left out.
class GalleryChoiseWindow final : public UI::AnimatedWindow {
public:
    enum class Result { Continue = 0, Share = 1, Delete = 2 };
    enum class ShareEntry { Shown, Hidden };

    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        ShareEntry Share = ShareEntry::Hidden;
    };

    GalleryChoiseWindow(const UI::WindowContext& context, Dependencies dependencies);

    void Init(std::function<void(Result)> onCompleted);

    void OnBackButton() override { Close(); }
    std::string AnalyticsId() const override { return "GalleyChoiseWindow"; }

    struct Buttons {
        Platform::Ui::Button& Continue;
        Platform::Ui::Button* Share; // null when left out
        Platform::Ui::Button& Delete;
        Platform::Ui::Button& Cancel;
    };
    const Buttons& DialogButtons() const { return _buttons; }

private:
    static Buttons Build(GalleryChoiseWindow& window, const Dependencies& dependencies);
    void Answer(Result result);

    Buttons _buttons;
    std::function<void(Result)> _onCompleted;
    bool _answered = false;
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::UI::Windows::Modals
