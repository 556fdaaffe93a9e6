#pragma once

#include <string>

namespace Platform::Services::Browser {

// Opens a web address outside the app (the system browser, or the store app for a store page).
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // True when the system took the address; false (logged) when it could not be opened.
    virtual bool Open(const std::string& url) = 0;
};

// The desktop's browser through SDL.
class SdlUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override;
};

// Headless runs have no browser: the address is logged ("Browser - would open <url>") and taken.
class LoggingUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override;
};

} // namespace Platform::Services::Browser
