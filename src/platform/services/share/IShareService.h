#pragma once

#include "platform/core/Expected.h"

#include <filesystem>
#include <string>

namespace Platform::Services {

// The system's share sheet: hands a file over to whatever the user sends it with.
class IShareService {
public:
    virtual ~IShareService() = default;

    // Hands the file over; gives where the shared copy went (a path the user can find), or the error
    // when it could not be handed over (nothing was shared then).
    virtual Core::Expected<std::filesystem::path> Share(const std::filesystem::path& file, const std::string& subject)
        = 0;
};

} // namespace Platform::Services
