#pragma once

#include "shell/ui/navigation/Window.h"

#include <concepts>
#include <typeindex>

namespace Game::Src::UI::Windows {

// Opens dialogs over a screen: the menu manager itself, or a navigation controller whose screens
// the dialog then slides along with.
class IModalWindowPresenter {
public:
    virtual ~IModalWindowPresenter() = default;

    // The new (or already open) window of class T; null when T has no template.
    template <std::derived_from<Window> T> T* PresentModalWindow()
    {
        return static_cast<T*>(PresentModalWindowOfType(typeid(T)));
    }
    virtual void DismissModalWindow(Window& window) = 0;

protected:
    virtual Window* PresentModalWindowOfType(std::type_index type) = 0;
};

} // namespace Game::Src::UI::Windows
