/*
 * Declares the list cell that binds a filter, mirrors the model's selection and forwards clicks to
 * a callback.
 */
#pragma once

#include "finishing/ImageFiltersModel.h"
#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/ui/theme/Theme.h"

#include <functional>

namespace Game::Src::ColoringBook::Filters {

// One filter of the list: its sample thumbnail and name; the shown filter is ringed and named in
// the selected font and colour.
class FilterCellView final : public Platform::Ui::Button {
public:
    using OnSelected = std::function<void(const ImageFilterPtr&)>;

    FilterCellView(ImageFiltersModel& filtersModel, const UI::Theme& theme, const Platform::Text::Localization& texts);

    // May be called again to rebind the cell. A null filter clears the thumbnail and name and
    // makes clicks do nothing.
    void Init(const ImageFilterPtr& filter, OnSelected onSelected);

    const ImageFilterPtr& Filter() const { return _filter; }
    // Reads the ring's own active flag, so it tells what the cell displays rather than what the
    // model holds.
    bool IsShownSelected() const { return _selectedImage.IsActiveSelf(); }
    const Platform::Ui::Label& NameText() const { return _nameText; }

protected:
    void Clicked() override;

private:
    void ShowSelected(bool selected);

    ImageFiltersModel& _filtersModel;
    Platform::Ui::Image& _selectedImage;
    Platform::Ui::Image& _previewImage;
    Platform::Ui::Label& _nameText;
    // Both colours are copied from the theme at construction; later theme changes do not reach
    // them.
    Platform::Core::Color _selectedFontColor;
    Platform::Core::Color _unselectedFontColor;
    ImageFilterPtr _filter;
    OnSelected _onSelected;
    // Holds the selection subscription, whose handler captures this. Declared last, it is
    // destroyed before the members that handler uses.
    Platform::Rx::DisposableBag _disposable;
};

} // namespace Game::Src::ColoringBook::Filters
