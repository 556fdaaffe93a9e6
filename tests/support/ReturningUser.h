#pragma once

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Tintara::Testing {

// Makes a fresh data folder a returning user's: terms accepted, asked about reminders, app rated, so the
// first start's questions do not cover the screens a test or benchmark drives. Never writes over a file
// that is already there.
inline void SeedReturningUser(const std::filesystem::path& data)
{
    const auto write = [&data](const char* file, const char* key) {
        std::error_code error;
        if (std::filesystem::symlink_status(data / file, error).type() == std::filesystem::file_type::not_found)
            std::ofstream(data / file) << R"({"Items":[{"Key":")" << key << R"(","Value":"True"}]})";
    };
    write("shell_state", "terms_accepted");
    write("engagement_state", "was_user_prompted_for_notification");
    write("review_state", "user_has_rated_the_app");
}

} // namespace Tintara::Testing
