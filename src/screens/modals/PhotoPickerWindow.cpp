/*
 * Lists a folder's newest pictures as buttons and hands the path of the tapped one to the caller.
 * The constructor only stores its dependencies; Init scans the folder through PhotosIn, builds the
 * dialog and wires the buttons, so it has to run once before the window has any content. A tap on
 * a photo sets _chosen, closes the window and then calls onChosen; the corner button closes
 * without calling it.
 */
#include "screens/modals/PhotoPickerWindow.h"

#include "screens/modals/DialogBuilder.h"

#include <algorithm>
#include <cctype>

namespace Game::Src::UI::Windows::Modals {

namespace fs = std::filesystem;

PhotoPickerWindow::PhotoPickerWindow(const UI::WindowContext& context, Dependencies dependencies)
    : AnimatedWindow("PhotoPickerWindow", context)
    , _dependencies(dependencies)
{
}

// A folder that can't be opened gives an empty list, and an error while stepping through it ends
// the scan but keeps the photos found so far.
std::vector<fs::path> PhotoPickerWindow::PhotosIn(const fs::path& folder)
{
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string ext = it->path().extension().string();
        // Lower case first, so that "IMG.JPG" matches too; the unsigned char parameter keeps bytes
        // above 127 from reaching std::tolower as negative values.
        std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::error_code statError;
        if ((ext == ".png" || ext == ".jpg" || ext == ".jpeg") && it->is_regular_file(statError))
            found.emplace_back(it->last_write_time(statError), it->path());
    }
    // Sorting must come before the cap: with nine photos found, the six newest stay and the three
    // oldest drop out.
    std::ranges::sort(found, [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> photos;
    for (const auto& [time, path] : found)
        if (photos.size() < MaxPhotos)
            photos.push_back(path);
    return photos;
}

void PhotoPickerWindow::Init(const fs::path& folder, std::function<void(const fs::path&)> onChosen)
{
    Transform.Stretch();
    const auto& theme = _dependencies.Theme;
    DialogBuilder dialog(*this, theme, _dependencies.Localization);
    auto& cancel = dialog.AddCornerIconButton("close");
    _subscriptions += cancel.OnClick().Subscribe([this](const Platform::Rx::Unit&) { Close(); });
    dialog.AddGap(theme.Space.Medium);
    dialog.AddText("Photo_import_title", DialogBuilder::TextKind::Heading, 1);
    dialog.AddGap(theme.Space.Medium);
    const auto photos = PhotosIn(folder);
    if (photos.empty()) {
        auto& none = dialog.AddText("", DialogBuilder::TextKind::Body, 3);
        none.Text = _dependencies.Localization.Translate("Photo_import_none") + "\n" + folder.string();
    }
    for (const auto& photo : photos) {
        auto& button = dialog.AddButton(
            photo.filename().string(), DialogBuilder::ButtonKind::Secondary, DialogBuilder::Caption::Plain);
        _buttons.push_back(&button);
        // Both photo and onChosen are captured by value, because the loop variable and the
        // parameter are gone when the tap arrives.
        _subscriptions += button.OnClick().Subscribe([this, photo, onChosen](const Platform::Rx::Unit&) {
            // A second tap while the dialog closes must not import twice.
            if (_chosen || IsClosing())
                return;
            _chosen = true;
            Close();
            onChosen(photo);
        });
    }
    dialog.Finish();
    AddAnimator({ .WindowContentPanel = &dialog.Card(), .CanvasGroup = this });
}

} // namespace Game::Src::UI::Windows::Modals
