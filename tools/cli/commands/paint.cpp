// tintara-cli paint: the real coloring engine, headless, on one picture.
#include "CliCommand.h"
#include "commands/paint_session.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace Tools::Cli::Paint {

// Largest --size accepted, inclusive. The bound also keeps the parsed long within int, so the
// later cast loses nothing.
constexpr int MaxSide = 4096;
constexpr const char* UsageText
    = "paint --segments S.png --outlines O.png [--work DIR] [--name NAME] [--tier TIER] --script FILE --out OUT.png "
      "[--size N] [--assets DIR]";

namespace {

// Returns the exit status after printing, so callers can report and leave in one return statement.
int UsageError(const std::string& message)
{
    std::fprintf(stderr, "paint: %s\nusage: tintara-cli %s\n", message.c_str(), UsageText);
    return ExitCode::BadUsage;
}

// The asset folder: --assets, TINTARA_ASSETS, or the first "assets" above the executable.
std::filesystem::path FindAssets()
{
    // An empty variable counts as unset. A set one is returned as it is, without looking for the
    // shaders inside.
    if (const char* env = std::getenv("TINTARA_ASSETS"); env && *env)
        return env;
    std::error_code error;
    // The error_code overload does not throw. If the link cannot be resolved the path is empty,
    // the loop is skipped and the relative "assets" is returned.
    auto folder = std::filesystem::canonical("/proc/self/exe", error).parent_path();
    // Looks at six folders at most, starting with the executable's own. For /opt/t/bin/tool these
    // are /opt/t/bin, /opt/t, /opt and /, where the parent equals the folder itself and the loop
    // breaks.
    for (int i = 0; i < 6 && !folder.empty(); ++i, folder = folder.parent_path()) {
        for (const auto& candidate : { folder / "assets", folder / "share" / "tintara" / "assets" })
            if (std::filesystem::exists(candidate / "shaders" / "coloring" / "combine.frag", error))
                return candidate;
        if (folder == folder.parent_path())
            break;
    }
    return "assets";
}

// The name becomes the start of a file name in the work folder ("cat" gives "cat_colors.png"), so
// separators, dots and spaces are refused. The cast to unsigned char is needed because isalnum is
// undefined for negative char values.
bool ValidName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    return true;
}

// Parses the flags; an empty string means success.
std::string ParseOptions(const std::vector<std::string>& args, PaintOptions& options)
{
    // Collects the values first and interprets them afterwards, so flags may come in any order. A
    // repeated flag keeps its last value: "--size 100 --size 200" gives 200.
    std::map<std::string, std::string> values;
    // Arguments are read strictly in pairs. The word after a flag is its value even when it looks
    // like a flag, so "--work --name" names a folder "--name".
    for (std::size_t i = 0; i < args.size(); i += 2) {
        static const char* known[]
            = { "--segments", "--outlines", "--work", "--name", "--tier", "--script", "--out", "--size", "--assets" };
        if (std::find(std::begin(known), std::end(known), args[i]) == std::end(known))
            return "unknown argument '" + args[i] + "'";
        if (i + 1 >= args.size())
            return args[i] + " needs a value";
        values[args[i]] = args[i + 1];
    }
    for (const char* required : { "--segments", "--outlines", "--script", "--out" })
        if (!values.contains(required))
            return std::string(required) + " is required";
    options.Segments = values["--segments"];
    options.Outlines = values["--outlines"];
    options.Script = values["--script"];
    options.Out = values["--out"];
    // The search through the folders runs only when --assets is absent, so the flag wins over the
    // environment variable.
    options.Assets = values.contains("--assets") ? std::filesystem::path(values["--assets"]) : FindAssets();
    if (values.contains("--work"))
        options.Work = values["--work"];
    if (values.contains("--name"))
        options.Name = values["--name"];
    // Runs with or without --name, so the default in PaintOptions has to pass the same test.
    if (!ValidName(options.Name))
        return "--name must be letters, digits, '_' or '-'";
    if (values.contains("--tier")) {
        options.Tier = Game::Src::Services::DeviceTierDetector::ParseTier(values["--tier"]);
        if (!options.Tier || *options.Tier == Game::Src::Services::DeviceTierDetector::Tier::Undetermined)
            return "--tier must be VeryLow, Low, Medium or High";
    }
    if (values.contains("--size")) {
        char* end = nullptr;
        const long size = std::strtol(values["--size"].c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "12px" leaves end on 'p' and is
        // refused. An empty value yields 0 and fails the lower bound; an overflowing one saturates
        // and fails the upper bound.
        if (*end != '\0' || size < 1 || size > MaxSide)
            return "--size must be a whole number from 1 to " + std::to_string(MaxSide);
        options.Size = static_cast<int>(size);
    }
    return {};
}

// Adds the path to the message but keeps the error kind. Run loads two pictures, and the message
// has to tell which one failed.
Platform::Core::Expected<Platform::Gfx::TexturePtr> LoadPicturePart(const std::filesystem::path& path)
{
    auto texture = LoadPng(path);
    if (!texture)
        return Platform::Core::Fail(
            texture.GetError().ErrorKind, path.string() + ": not a readable PNG (" + texture.GetError().Message + ")");
    return texture;
}

// Checks the inputs before any engine work: script, then pictures, then matching sizes. Each
// failure prints one message and picks the exit status by whose fault it is: the command line or
// script, an image, or the environment.
int Run(const PaintOptions& options, Platform::Gfx::GraphicsDevice& device)
{
    auto scriptText = Platform::Storage::ReadTextFile(options.Script);
    if (!scriptText)
        return UsageError("cannot read the script " + options.Script.string());
    // The whole script is parsed before anything is painted, so a typo in its last line cannot
    // leave a half-run script with files already saved.
    auto script = ParseScript(*scriptText);
    if (!script) {
        std::fprintf(stderr, "paint: %s: %s\n", options.Script.string().c_str(), script.GetError().Message.c_str());
        return ExitCode::BadUsage;
    }
    auto segments = LoadPicturePart(options.Segments);
    auto outlines = LoadPicturePart(options.Outlines);
    // Both loads have been tried by now, but only the first failure is printed, the segment map's
    // before the outlines'.
    for (const auto* part : { &segments, &outlines })
        if (!*part) {
            std::fprintf(stderr, "paint: %s\n", part->GetError().Message.c_str());
            return ExitCode::BadImage;
        }
    if ((*segments)->Width() != (*outlines)->Width() || (*segments)->Height() != (*outlines)->Height()) {
        std::fprintf(stderr, "paint: the segment map is %dx%d but the outlines are %dx%d\n", (*segments)->Width(),
            (*segments)->Height(), (*outlines)->Width(), (*outlines)->Height());
        return ExitCode::BadImage;
    }
    PaintSession session(options, device);
    if (auto loaded = session.Load(*segments, *outlines); !loaded) {
        std::fprintf(stderr, "paint: %s\n", loaded.GetError().Message.c_str());
        // Invalid stands for unusable picture or work files. Other kinds, such as the NotFound for
        // missing shaders, end as a general failure.
        return loaded.GetError().ErrorKind == Platform::Core::Error::Kind::Invalid ? ExitCode::BadImage
                                                                                   : ExitCode::Failure;
    }
    // Execute has already printed the reason when it returns false. The run then stops without
    // writing --out, though files from earlier save commands stay in the work folder.
    for (const auto& command : *script)
        if (!session.Execute(command))
            return ExitCode::BadUsage;
    if (auto written = session.WriteOutput(options.Size.value_or((*segments)->Width())); !written) {
        std::fprintf(
            stderr, "paint: cannot write %s: %s\n", options.Out.string().c_str(), written.GetError().Message.c_str());
        return ExitCode::Failure;
    }
    return ExitCode::Success;
}

} // namespace

// Options are checked before a device is needed, so bad usage is reported even where no GL context
// can be created. A caller may lend its own device; with null, an offscreen one is made for this
// run.
int RunPaint(const std::vector<std::string>& args, Platform::Gfx::GraphicsDevice* device)
{
    PaintOptions options;
    if (auto error = ParseOptions(args, options); !error.empty())
        return UsageError(error);
    if (device)
        return Run(options, *device);
    Platform::Core::Log::SetMinimumLevel(Platform::Core::LogLevel::Warning);
    auto created = Platform::Gfx::GraphicsDevice::CreateOffscreen("tintara-cli paint", options.Assets / "shaders");
    if (!created) {
        std::fprintf(stderr, "paint: no GL ES 3 context: %s\n", created.GetError().Message.c_str());
        return ExitCode::Failure;
    }
    // The session lives inside Run, so it is destroyed while the device held by created still
    // exists. Its textures depend on that order.
    return Run(options, **created);
}

} // namespace Tools::Cli::Paint

namespace {
int RunPaintCommand(const std::vector<std::string>& args)
{
    return Tools::Cli::Paint::RunPaint(args, nullptr);
}
Tools::Cli::CommandRegistration g_paint { "paint", Tools::Cli::Paint::UsageText, RunPaintCommand };
} // namespace
