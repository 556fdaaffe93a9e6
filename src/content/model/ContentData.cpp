/*
 * Keeps the loaded catalogue in memory, announces each replacement to subscribers and answers
 * look-ups by id with a linear scan. Look-ups return copies, so a result stays valid after
 * SetSections replaces the list.
 */
#include "content/model/ContentData.h"

namespace Game::Src::Model {

const std::string& ContentData::DefaultCategories() const
{
#if defined(__APPLE__)
    return DefaultCategoriesIOS;
#else
    return DefaultCategoriesAndroid;
#endif
}

const std::string& ContentData::DefaultPictures() const
{
#if defined(__APPLE__)
    return DefaultPicturesIOS;
#else
    return DefaultPicturesAndroid;
#endif
}

void ContentData::SetSections(
    SectionList sections, Category newContentCategory, Clock::time_point nextNewContentDate, bool hasNextNewContent)
{
    _newContentCategory = std::move(newContentCategory);
    NextNewContentDate = nextNewContentDate;
    HasNextNewContent = hasNextNewContent;
    _sections = std::move(sections);
    // Publishing comes last: a subscriber that reads the new-content fields or Sections() while
    // being notified finds values that belong to the list it was given.
    _onSectionsChanged.OnNext(_sections);
}

Picture ContentData::GetPicture(std::int32_t id) const
{
    for (const auto& section : _sections)
        for (const auto& category : section.Categories)
            for (const auto& picture : category.Pictures)
                if (picture.Id == id)
                    return picture;
    // Imported pictures are searched second, so a catalogue picture wins when both share an id.
    for (const auto& picture : _importedPictures)
        if (picture.Id == id)
            return picture;
    return {};
}

Category ContentData::GetCategory(const std::string& id) const
{
    for (const auto& section : _sections)
        for (const auto& category : section.Categories)
            if (category.Id == id)
                return category;
    return {};
}

} // namespace Game::Src::Model
