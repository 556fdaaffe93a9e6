/*
 * Stores window factories in registration order and finds them by exact class.
 */
#include "shell/ui/navigation/WindowList.h"

#include "shell/ui/navigation/TypeNames.h"

#include <algorithm>

namespace Game::Src::UI {

const WindowList::Template* WindowList::Find(std::type_index type) const
{
    auto found = std::ranges::find(_windows, type, &Template::Type);
    // The pointer leads into the vector, so a later Add can leave it dangling.
    return found == _windows.end() ? nullptr : &*found;
}

void WindowList::Add(std::type_index type, std::function<std::unique_ptr<Window>()> make)
{
    _windows.push_back(Template { type, ShortTypeName(type), std::move(make) });
}

} // namespace Game::Src::UI
