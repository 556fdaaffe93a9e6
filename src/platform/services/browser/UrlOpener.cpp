/*
 * Both openers apply the same prefix check before anything else; one then hands the address to
 * SDL, the other only logs it.
 */
#include "platform/services/browser/UrlOpener.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace Platform::Services::Browser {

namespace {

// Only web addresses leave the app: anything else could start a local program.
bool IsWebAddress(const std::string& url)
{
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

} // namespace

bool SdlUrlOpener::Open(const std::string& url)
{
    if (!IsWebAddress(url)) {
        Core::Log::Error("Browser - refused to open \"" + url + "\": not a web address");
        return false;
    }
    // Zero means the request was launched, not that the page loaded.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Core::Log::Error("Browser - could not open " + url + ": " + SDL_GetError());
        return false;
    }
    Core::Log::Info("Browser - opened " + url);
    return true;
}

bool LoggingUrlOpener::Open(const std::string& url)
{
    if (!IsWebAddress(url)) {
        Core::Log::Error("Browser - refused to open \"" + url + "\": not a web address");
        return false;
    }
    Core::Log::Info("Browser - would open " + url);
    return true;
}

} // namespace Platform::Services::Browser
