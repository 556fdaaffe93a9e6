/*
 * Builds a section from its catalogue record, filling each category from the full picture list.
 */
#include "content/model/Section.h"

#include "variables/utils/ValueText.h"

namespace Game::Src::Model {

Section::Section(const APIModel::APISection& section, const APIModel::APIResponsePictures& data)
    : Type(static_cast<SectionType>(section.type))
    , Title(section.title)
    , Color(Brelk::Variables::Utils::ColorFromHtml(section.color_hex).value_or(DefaultColor))
{
    Categories.reserve(section.categories.size());
    // An id that no picture carries still adds a category, without pictures, so the record's count
    // and order are kept.
    for (const auto& id : section.categories)
        Categories.emplace_back(id, data);
}

} // namespace Game::Src::Model
