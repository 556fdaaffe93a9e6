#pragma once

#include "photo_import/PhotoToPage.h"
#include "photo_import/TextureProcessorEdge.h"
#include "photo_import/TextureProcessorShaders.h"
#include "photo_import/ui/PhotoImportDesign.h"
#include "photo_import/ui/PhotoPreview.h"
#include "platform/rx/Subscription.h"
#include "platform/text/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "shell/ui/navigation/AnimatedWindow.h"
#include "shell/ui/theme/Theme.h"
#include "shell/ui/views/ActivityIndicator.h"

#include <functional>
#include <memory>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

// A photo on its way to becoming a page: the photo through the chosen processor, large, redrawn
// (on a small page, at most once a frame) while the slider moves the processor's strength across
// its range; three mode buttons, a gallery button for another photo, and Continue, which makes the
// full-size page with the chosen mode and strength. The back button does nothing here; the close
// button at the top leaves. The processors start once with the window and are released with it.
class PhotoImportWindow final : public UI::AnimatedWindow {
public:
    struct Dependencies {
        const UI::Theme& Theme;
        const Platform::Text::Localization& Localization;
        Platform::Tween::TweenManager& Tweens;
        const PhotoImportDesign& Design;
        ProcessorPrograms Programs;
        // The gallery button: the caller finds another photo and hands it to SetPhoto.
        std::function<void()> ChoosePhoto;
        // Continue: the page made from the photo through the processor (at its Amount) and opened;
        // false when the photo cannot become one (the caller tells the user why).
        std::function<bool(TextureProcessor&)> MakePage;
    };

    PhotoImportWindow(const UI::WindowContext& context, Dependencies dependencies);
    ~PhotoImportWindow() override;

    // Starts the processors and shows the photo through the first mode; false (logged) when the
    // processors cannot start or the photo cannot be shown.
    bool Init(const Platform::Image::Image& photo);
    // Another photo in the open window, keeping the mode and strengths.
    bool SetPhoto(const Platform::Image::Image& photo);

    void OnBackButton() override { }
    std::string AnalyticsId() const override { return "photo_import_window"; }
    void Update(double deltaSeconds) override;
    void Draw(Platform::Ui::UiRenderer& renderer) const override;

    PhotoMode Mode() const { return _mode; }
    TextureProcessor& Processor(PhotoMode mode);
    // True from a Continue tap until the page is refused (or for good once it is made).
    bool IsBusy() const { return _busy; }
    const PhotoPreview& Preview() const { return _preview; }
    Platform::Ui::Slider& AmountSlider() const { return _slider; }
    Platform::Ui::Button& ContinueButton() const { return _continueButton; }
    Platform::Ui::Button& CloseButton() const { return _closeButton; }
    Platform::Ui::Button& GalleryButton() const { return _galleryButton; }
    Platform::Ui::Toggle& ModeButton(PhotoMode mode) const;

private:
    struct ModeButtonViews {
        Platform::Ui::Toggle* Button = nullptr;
        Platform::Ui::Label* Icon = nullptr;
        Platform::Ui::Label* Caption = nullptr;
    };

    Platform::Ui::Toggle& AddModeButton(PhotoMode mode);
    void SelectMode(PhotoMode mode);
    void ShowModeLooks();
    void OnSliderMoved(float value);
    void OnContinue();
    void SetBusy(bool busy);
    void LayOut();

    Dependencies _d;
    std::unique_ptr<TextureProcessorEdge> _textureProcessorEdge;
    std::unique_ptr<TextureProcessorGrayscale> _textureProcessorGrayscale;
    std::unique_ptr<TextureProcessorBlackAndWhite> _textureProcessorBlackAndWhite;
    PhotoPreview _preview;

    Platform::Ui::View& _content;
    Platform::Ui::Button& _closeButton;
    Platform::Ui::Button& _galleryButton;
    // No camera on the desktop: the camera's buttons stay hidden.
    Platform::Ui::Button& _playStopButton;
    Platform::Ui::Button& _cameraSwitchButton;
    Platform::Ui::View& _column;
    Platform::Ui::Image& _previewFrame;
    Platform::Ui::RawImage& _previewImage;
    UI::Common::ActivityIndicator& _activityIndicator;
    Platform::Ui::Label& _hint;
    Platform::Ui::ToggleGroup _modes;
    ModeButtonViews _modeViews[3]; // by PhotoMode; filled as the mode buttons are made
    Platform::Ui::Toggle& _linesButton;
    Platform::Ui::Toggle& _grayscaleButton;
    Platform::Ui::Toggle& _blackAndWhiteButton;
    Platform::Ui::Label& _amountCaption;
    Platform::Ui::Slider& _slider;
    Platform::Ui::Label* _continueCaption = nullptr; // set as the button is made
    Platform::Ui::Button& _continueButton;

    PhotoMode _mode = PhotoMode::Lines;
    bool _initialized = false;
    bool _previewDirty = false;
    bool _busy = false;
    // The page is made once the loading state has been drawn (the work blocks the frames after).
    mutable bool _loadingDrawn = false;
    // The page is made: the window stays busy until it goes.
    bool _pageMade = false;
    Platform::Core::Vector2 _laidOutSize { -1, -1 };
    Platform::Rx::DisposableBag _subscriptions;
};

} // namespace Game::Src::UI::Windows::Menu::PhotoImport
