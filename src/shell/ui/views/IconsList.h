#pragma once

#include "platform/core/Expected.h"

#include <filesystem>
#include <map>
#include <string>

namespace Game::Src::UI::Common {

// Icons by id (a category id, for instance), from <assets>/ui/icons.json: {"icons": {id: name}},
// where name is a ligature of the icons font ("pets", "local_florist"). Show one with a label in
// the "icons" font whose text is Platform::Text::IconGlyph(GetIcon(id)).
class IconsList {
public:
    // A missing or broken document is logged and gives an empty list.
    static IconsList Load(const std::filesystem::path& document);
    static Platform::Core::Expected<IconsList> Parse(const std::string& text);

    // The icon name of id; an id the list lacks is a configuration error: logged, "" returned.
    std::string GetIcon(const std::string& id) const;
    const std::map<std::string, std::string>& Icons() const { return _icons; }

private:
    std::map<std::string, std::string> _icons;
};

} // namespace Game::Src::UI::Common
