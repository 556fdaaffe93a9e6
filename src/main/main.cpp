#include "main/AppOptions.h"
#include "main/AppServices.h"
#include "platform/core/Log.h"

#include <cstdio>

namespace Log = Platform::Core::Log;

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto options = Tintara::App::ParseAppOptions(arguments);
    if (!options) {
        std::fprintf(stderr, "tintara: %s\n%s", options.GetError().Message.c_str(), Tintara::App::AppUsage());
        return 2;
    }
    if (options->ShowHelp) {
        std::printf("%s", Tintara::App::AppUsage());
        return 0;
    }
    auto paths = Platform::Core::ResolveAppPaths(Platform::Core::ProcessPathSources(argc, argv, TINTARA_SOURCE_ASSETS));
    if (!paths) {
        std::fprintf(stderr, "tintara: %s\n", paths.GetError().Message.c_str());
        return 1;
    }
#ifdef NDEBUG
    Log::SetMinimumLevel(Platform::Core::LogLevel::Warning);
#endif
    Log::OpenFile(paths->DataFolder.string());
    Log::Info("Tintara " TINTARA_VERSION " starting");

    auto app = Tintara::App::AppServices::Build(*options, std::move(*paths));
    if (!app) {
        Log::Error("Start-up failed: " + app.GetError().Message);
        return 1;
    }
    (*app)->Run(options->Frames);
    (*app)->Quit();
    (*app)->PrintSummary();
    return 0;
}
