/*
 * Runs the program from command line to exit code: options, optional script, folders, log, app,
 * then either the script player or the normal loop. Bad options return 2, and unresolved folders
 * or a failed start return 1. A script that cannot be read or parsed returns the player's failure
 * code; a played one returns the player's result.
 */
#include "main/AppOptions.h"
#include "main/AppScriptHost.h"
#include "main/AppServices.h"
#include "main/script/LogRecorder.h"
#include "main/script/ScriptParser.h"
#include "main/script/ScriptPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessMemory.h"

#include <cstdio>

namespace Log = Platform::Core::Log;
namespace Script = Tintara::App::Script;

int main(int argc, char** argv)
{
    Platform::Core::ProcessMemory::ReturnLargeBlocksWhenFreed();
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
    // A script is read before anything starts: its first line may set the screen.
    std::unique_ptr<Script::LogRecorder> recorder;
    std::optional<Script::Script> script;
    if (options->Script) {
        // Created before the app is built, so the script's log patterns can also match lines
        // written during start-up.
        recorder = std::make_unique<Script::LogRecorder>();
        auto parsed = Script::ParseScriptFile(*options->Script);
        if (!parsed) {
            std::fprintf(stderr, "tintara: %s\n", parsed.GetError().Message.c_str());
            return Script::ScriptPlayer::ExitScriptFailed;
        }
        script = std::move(*parsed);
        // A size in the script replaces the one from the command line.
        if (script->Screen) {
            options->ScreenWidth = script->Screen->Width;
            options->ScreenHeight = script->Screen->Height;
        }
    }
    auto paths = Platform::Core::ResolveAppPaths(Platform::Core::ProcessPathSources(argc, argv, TINTARA_SOURCE_ASSETS));
    if (!paths) {
        std::fprintf(stderr, "tintara: %s\n", paths.GetError().Message.c_str());
        return 1;
    }
#ifdef NDEBUG
    // Scripts match info lines, so scripted runs keep them.
    if (!script)
        Log::SetMinimumLevel(Platform::Core::LogLevel::Warning);
#endif
    // The log file needs the resolved data folder, so earlier failures go to stderr instead.
    Log::OpenFile(paths->DataFolder.string());
    Log::Info("Tintara " TINTARA_VERSION " starting");
    auto app = Tintara::App::AppServices::Build(*options, std::move(*paths));
    if (!app) {
        Log::Error("Start-up failed: " + app.GetError().Message);
        return 1;
    }
    // The recorder exists whenever the script does, since both are set in the same branch above. A
    // scripted run prints no summary.
    if (script) {
        Tintara::App::AppScriptHost host(**app);
        const int exitCode = Script::ScriptPlayer(host, *recorder).Run(*script);
        (*app)->Quit();
        return exitCode;
    }
    (*app)->Run(options->Frames);
    (*app)->Quit();
    (*app)->PrintSummary();
    return 0;
}
