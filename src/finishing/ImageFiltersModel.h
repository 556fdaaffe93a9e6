#pragma once

#include "finishing/ImageFilter.h"
#include "platform/core/Expected.h"
#include "platform/rx/ReactiveProperty.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Game::Src::ColoringBook::Filters {

// The filters offered when a picture is finished, in list order, and the one shown now.
class ImageFiltersModel {
public:
    // `defaultFilter` must be one of `filters`; empty ids get a new unique id.
    ImageFiltersModel(std::vector<ImageFilterPtr> filters, ImageFilterPtr defaultFilter);
    ImageFiltersModel(const ImageFiltersModel&) = delete;
    ImageFiltersModel& operator=(const ImageFiltersModel&) = delete;

    // Reads "<assets>/filters/filters.json" and the filter shaders under "<assets>/shaders". A filter
    // whose shader is missing is left out (logged); fails when no filter is left.
    static Platform::Core::Expected<std::unique_ptr<ImageFiltersModel>> Load(const std::filesystem::path& assets);

    const ImageFilterPtr& DefaultFilter() const { return _defaultFilter; }
    const std::vector<ImageFilterPtr>& Filters() const { return _filters; }
    // The first filter with this id (exact comparison), else the default filter.
    const ImageFilterPtr& GetFilterWithId(const std::string& filterId) const;
    int IndexOf(const ImageFilterPtr& filter) const;

    Platform::Rx::ReactiveProperty<ImageFilterPtr> SelectedFilter;

    // A random (version 4) unique id in its standard text form.
    static std::string NewUniqueId();

private:
    std::vector<ImageFilterPtr> _filters;
    ImageFilterPtr _defaultFilter;
};

} // namespace Game::Src::ColoringBook::Filters
