#pragma once

#include "shell/ui/navigation/Window.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Game::Src::UI {

// Every window template of the menu, by window class. The composition root registers one factory
// per class with the dependencies that class needs; the menu manager and the navigation
// controllers make windows from them. Main thread only.
class WindowList {
public:
    struct Template {
        std::type_index Type;
        std::string TypeName; // the class name, for messages
        std::function<std::unique_ptr<Window>()> Make;
    };

    template <std::derived_from<Window> T> void Register(std::function<std::unique_ptr<T>()> factory)
    {
        Add(typeid(T), [factory = std::move(factory)]() -> std::unique_ptr<Window> { return factory(); });
    }

    // The first template of exactly this class, in registration order; null when there is none.
    const Template* Find(std::type_index type) const;
    const std::vector<Template>& Windows() const { return _windows; }

private:
    void Add(std::type_index type, std::function<std::unique_ptr<Window>()> make);

    std::vector<Template> _windows;
};

} // namespace Game::Src::UI
