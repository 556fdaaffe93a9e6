#pragma once

#include "content/model/Category.h"
#include "content/model/Picture.h"
#include "content/model/Section.h"
#include "platform/rx/Subject.h"

#include <chrono>
#include <string>
#include <vector>

namespace Game::Src::Model {

// The shared catalogue: one per process, built by the composition root and handed by reference.
class ContentData {
public:
    using Clock = std::chrono::system_clock;
    using SectionList = std::vector<Section>;

    // The packaged documents for each mobile platform; every other platform uses the Android pair.
    std::string DefaultCategoriesIOS;
    std::string DefaultCategoriesAndroid;
    std::string DefaultPicturesIOS;
    std::string DefaultPicturesAndroid;

    // When the next picture joins the catalogue, and whether one is still to come.
    Clock::time_point NextNewContentDate {};
    bool HasNextNewContent = false;

    ContentData() = default;
    ContentData(const ContentData&) = delete;
    ContentData& operator=(const ContentData&) = delete;

    const std::string& DefaultCategories() const;
    const std::string& DefaultPictures() const;

    const Category& NewContentCategory() const { return _newContentCategory; }
    void SetNewContentCategory(Category category) { _newContentCategory = std::move(category); }

    // Empty until the first load.
    const SectionList& Sections() const { return _sections; }
    // Replays the latest list to each new subscriber.
    Platform::Rx::Observable<SectionList> OnSectionsChanged() const { return _onSectionsChanged.AsObservable(); }

    void SetSections(SectionList sections, Category newContentCategory, Clock::time_point nextNewContentDate,
        bool hasNextNewContent);

    // The user's own pictures (imported photos), found by GetPicture after the catalogue's.
    void SetImportedPictures(std::vector<Picture> pictures) { _importedPictures = std::move(pictures); }
    const std::vector<Picture>& ImportedPictures() const { return _importedPictures; }

    // The first picture with `id` in section, category, picture order, then among the imported
    // pictures; the empty picture if none.
    Picture GetPicture(std::int32_t id) const;
    // The first category with `id` (exact comparison); the empty category if none.
    Category GetCategory(const std::string& id) const;

private:
    Category _newContentCategory;
    SectionList _sections;
    std::vector<Picture> _importedPictures;
    Platform::Rx::ReplaySubject<SectionList> _onSectionsChanged;
};

} // namespace Game::Src::Model
