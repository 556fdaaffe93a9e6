#include "screens/settings/SettingsWindow.h"

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Game::Src::UI::Windows::Menu::Settings {

SettingsWindow::SettingsWindow(Dependencies dependencies)
    : Window("SettingsWindow")
    , _dependencies(std::move(dependencies))
{
    DestroyOnDisable = true;
    const Theme& look = _dependencies.Look;
    Transform.Stretch();
    auto& background = AddChild<Platform::Ui::Image>("Background");
    background.Color = look.Color.Background;
    background.RaycastTarget = true;
    background.Transform.Stretch();
    auto& title = AddChild<Platform::Ui::Label>("Title");
    title.Transform.AnchorMin = { 0, 1 };
    title.Transform.AnchorMax = { 1, 1 };
    title.Transform.Pivot = { .5f, 1 };
    title.Transform.SizeDelta = { -2 * look.Space.Medium, look.Space.BarHeight };
    title.LocalizedTerm = "Settings";
    title.Localization = &_dependencies.Localization;
    title.Style.Font = "bold";
    title.Style.Size = look.Type.Title + 6;
    title.Color = look.Color.Primary;
}

void SettingsWindow::OnBackButton()
{
    if (_dependencies.AskToQuit)
        _dependencies.AskToQuit();
}

} // namespace Game::Src::UI::Windows::Menu::Settings
