#pragma once

#include "platform/core/Expected.h"

#include <string>
#include <string_view>

namespace Game::Src::Common {

// App-wide constants. The fixed ones are static; the deployment settings (server and web page
// addresses, store identifiers) are read once from the settings document by the composition
// root and handed on read-only.
struct Constants {
    static constexpr std::string_view GameScreenAnalyticsId = "game";
    static constexpr std::string_view NewCategoryId = "basic";
    static constexpr int NewCategoryPicturesCount = 12;

    // The app's store identifiers, used to open its store page.
    struct StoreIdentifiers {
        std::string Android = "app.tintara";
        std::string Ios = "tintara";
    };

    // Empty: no content server; pictures come from the app's own assets.
    std::string ContentUrl;
    // Empty: remote settings are off and every variable keeps its designer default.
    std::string RemoteSettingsUrl;
    std::string TermsUrl = "https://example.com/tintara/terms";
    std::string PrivacyUrl = "https://example.com/tintara/privacy";
    StoreIdentifiers AppInfo;
    // The store's web address; the app's page is <StoreUrl>/store/apps/details?id=<AppInfo.Android>.
    std::string StoreUrl = "https://play.google.com";

    // Reads {"ContentUrl": "...", "RemoteSettingsUrl": "...", "TermsUrl": "...", "PrivacyUrl": "...",
    //        "StoreUrl": "...", "AppInfo": {"Android": "...", "Ios": "..."}}; a key left out keeps its default.
    // A document that is not such an object, or a value that is not a string, is a Parse error.
    static Platform::Core::Expected<Constants> FromJson(std::string_view text);
};

} // namespace Game::Src::Common
