// tintara-cli render: a saved work through a filter, as the finishing screens render it.
#include "CliCommand.h"
#include "commands/paint_files.h"
#include "finishing/FinalPicture.h"
#include "finishing/ImageFiltersModel.h"
#include "platform/core/Log.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

namespace Filters = Game::Src::ColoringBook::Filters;
namespace Model = Game::Src::ColoringBook::Model;
using Game::Src::Model::TextureType;
using Platform::Gfx::TexturePtr;
using Tools::Cli::ExitCode;

constexpr int MaxSide = 4096;
constexpr const char* UsageText = "render --segments S.png --outlines O.png [--work DIR --name NAME] --filter ID --out "
                                  "OUT.png [--size N] [--assets DIR]";

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "render: %s\nusage: tintara-cli %s\n", message.c_str(), UsageText);
    return ExitCode::BadUsage;
}

// Follows TINTARA_ASSETS when it is set and not empty, then climbs from the program's own folder
// through at most six levels, and finally falls back to the relative path "assets". The marker is
// assets/filters/filters.json, as this command cannot work without the filter list.
std::filesystem::path FindAssets()
{
    if (const char* env = std::getenv("TINTARA_ASSETS"); env && *env)
        return env;
    std::error_code error;
    auto folder = std::filesystem::canonical("/proc/self/exe", error).parent_path();
    for (int i = 0; i < 6 && !folder.empty() && folder != folder.parent_path(); ++i, folder = folder.parent_path())
        if (std::filesystem::exists(folder / "assets" / "filters" / "filters.json", error))
            return folder / "assets";
    return "assets";
}

// A work file: the texture, nothing when it is missing, or the error when it is unreadable.
Platform::Core::Expected<TexturePtr> LoadOptional(const std::optional<std::string>& path)
{
    // A missing file is a success holding a null texture, which keeps it apart from a file that
    // exists but cannot be loaded. Callers therefore have two things to test: the Expected for an
    // error and the texture inside it for absence.
    if (!path || !std::filesystem::exists(*path))
        return TexturePtr {};
    return Tools::Cli::Paint::LoadPng(*path);
}

struct RenderOptions {
    // Keyed by option name with its dashes. Render reads the required options with at(), which
    // throws if one is missing, so RunRender has to check them first.
    std::map<std::string, std::string> Values;
    std::filesystem::path Assets;
    int Size = 2048;
};

// Loads the filter and the coloring model, collects the textures of the picture and of the work if
// there is one, fills the gaps with defaults, then renders and saves. The device must already
// exist and stay alive throughout, as the model and the textures are used with it.
int Render(const RenderOptions& options, Platform::Gfx::GraphicsDevice& device)
{
    const auto& v = options.Values;
    auto filters = Filters::ImageFiltersModel::Load(options.Assets);
    if (!filters) {
        std::fprintf(stderr, "render: no filters: %s\n", filters.GetError().Message.c_str());
        return ExitCode::Failure;
    }
    const auto& filter = (*filters)->GetFilterWithId(v.at("--filter"));
    // An unknown id is not fatal: the lookup hands back some other filter, so this warns which one
    // is used and carries on. The exit code alone does not show that this happened.
    if (filter->Id != v.at("--filter"))
        std::fprintf(stderr, "render: no filter \"%s\"; using \"%s\"\n", v.at("--filter").c_str(), filter->Id.c_str());

    Game::Src::ColoringBook::Model::ColoringBookParameters parameters;
    // The model needs a saver to be built, but this command only reads the work, so it gets an
    // empty folder.
    Tools::Cli::Paint::WorkFolderSaver saver({});
    const int level = device.CapabilityLevel();
    // The tier is fixed to High and the device facts are constants apart from the capability
    // level, so the same command does not change its choice of resolution with the machine's
    // screen.
    Game::Src::Services::DeviceTierDetector tier(
        [level] {
            return Game::Src::Services::DeviceFacts { 1080, 1920, 4096, level, std::nullopt };
        },
        Game::Src::Services::DeviceTierDetector::Tier::High);
    Brelk::Variables::IntVariable high { "HighTierDeviceTextureResolution", 2048 };
    Brelk::Variables::IntVariable medium { "MediumTierDeviceTextureResolution", 1024 };
    // The model keeps company with the saver, parameters, tier and the two resolution variables
    // above, which are declared first and so outlive it. The clock always answers 0, as a still
    // picture has no time to pass.
    Model::TexturesModel model({ device, saver, parameters, tier, high, medium, options.Assets, [] { return 0.f; } });
    if (!model.Load()) {
        std::fprintf(
            stderr, "render: the coloring shaders or images are missing under %s\n", options.Assets.string().c_str());
        return ExitCode::Failure;
    }

    Game::Src::Model::UserImage work;
    std::optional<std::string> folder;
    if (v.contains("--work")) {
        folder = v.at("--work");
        // Only the colours name is set here; TexturePath works out the paths of the work's files
        // from it. With --name cat it is cat_colors.png.
        work.colorsFileName = v.at("--name") + "_colors.png";
    }
    // Without --work this gives no path for any type, so the four optional loads below all come
    // back as null textures and the picture is rendered blank.
    auto path = [&](TextureType type) { return folder ? work.TexturePath(type, *folder) : std::nullopt; };
    auto segments = Tools::Cli::Paint::LoadPng(v.at("--segments"));
    auto outlines = Tools::Cli::Paint::LoadPng(v.at("--outlines"));
    auto colors = LoadOptional(path(TextureType::Colors));
    auto secondary = LoadOptional(path(TextureType::ColorsSecondary));
    auto paintMap = LoadOptional(path(TextureType::PaintMap));
    auto effects = LoadOptional(path(TextureType::Effects));
    // Checks all six loads in one pass before any is opened, and reports the first that failed.
    // Null textures for absent files pass this test, since they are not errors.
    for (const auto* part : { &segments, &outlines, &colors, &secondary, &paintMap, &effects })
        if (!*part) {
            std::fprintf(stderr, "render: %s\n", part->GetError().Message.c_str());
            return ExitCode::BadImage;
        }
    // The other work files may be absent, but a work without its colours has nothing to render,
    // and the defaults below would silently turn it into a blank page.
    if (folder && !*colors) {
        std::fprintf(stderr, "render: the work has no colours file %s\n", path(TextureType::Colors)->c_str());
        return ExitCode::BadImage;
    }
    // The same stand-ins as the finishing screens use for files a work may lack.
    Filters::FinalPictureSources sources { *segments, *outlines,
        *colors ? *colors : model.GetDefaultTexture(TextureType::Colors), *secondary ? *secondary : *colors,
        *paintMap ? *paintMap : model.EmptyTextureWhite(),
        *effects ? *effects : model.GetDefaultTexture(TextureType::Effects) };
    // Secondary colours fall back to the work's own colours in the list above. Without a work
    // those are null too, so this second step takes the default that Colors received.
    if (!sources.ColorsSecondary)
        sources.ColorsSecondary = sources.Colors;
    // The sources are moved into the preparation step and must not be used after this call.
    auto rendered = Filters::RenderFinalPicture(
        model, Filters::PrepareFinalPictureSources(std::move(sources)), *filter, options.Size);
    if (!rendered) {
        std::fprintf(stderr, "render: the picture could not be rendered\n");
        return ExitCode::Failure;
    }
    if (auto saved = Tools::Cli::Paint::SavePng(rendered, v.at("--out")); !saved) {
        std::fprintf(stderr, "render: cannot write %s: %s\n", v.at("--out").c_str(), saved.GetError().Message.c_str());
        return ExitCode::Failure;
    }
    return ExitCode::Success;
}

// Turns the arguments into RenderOptions and makes the offscreen device. Everything that can be
// judged from the text alone is checked before the device is created, so a typing mistake is
// reported even where no graphics context is available.
int RunRender(const std::vector<std::string>& args)
{
    RenderOptions options;
    auto& values = options.Values;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        static const char* known[]
            = { "--segments", "--outlines", "--work", "--name", "--filter", "--out", "--size", "--assets" };
        // The name is checked before its value, so a misspelt last option is reported as unknown
        // and not as lacking a value.
        if (std::find(std::begin(known), std::end(known), args[i]) == std::end(known))
            return UsageError("unknown argument '" + args[i] + "'");
        if (i + 1 >= args.size())
            return UsageError(args[i] + " needs a value");
        values[args[i]] = args[i + 1];
    }
    for (const char* required : { "--segments", "--outlines", "--filter", "--out" })
        if (!values.contains(required))
            return UsageError(std::string(required) + " is required");
    // The folder says where the work lies and the name says which one it is, so either alone is of
    // no use. The test is true when exactly one of them is present.
    if (values.contains("--work") != values.contains("--name"))
        return UsageError("--work and --name go together");
    // The name becomes part of a file name inside the work folder, so a separator in it would
    // point to another folder.
    if (values.contains("--name") && values["--name"].find_first_of("/\\") != std::string::npos)
        return UsageError("--name must be a plain work name");
    if (values.contains("--size")) {
        char* end = nullptr;
        const long size = std::strtol(values["--size"].c_str(), &end, 10);
        // "12.5" stops at the dot, empty text gives 0, and a number too large for long is returned
        // as the largest long, so each of them is refused here along with anything outside 1 to
        // 4096.
        if (*end != '\0' || size < 1 || size > MaxSide)
            return UsageError("--size must be a whole number from 1 to " + std::to_string(MaxSide));
        options.Size = static_cast<int>(size);
    }
    options.Assets = values.contains("--assets") ? std::filesystem::path(values["--assets"]) : FindAssets();
    // Set before the device is made, so its informational messages are held back as well.
    Platform::Core::Log::SetMinimumLevel(Platform::Core::LogLevel::Warning);
    Platform::Gfx::DeviceOptions deviceOptions;
    deviceOptions.Title = "tintara-cli render";
    // The surface is only needed to obtain a context; the output takes its size from options.Size.
    deviceOptions.Width = 64;
    deviceOptions.Height = 64;
    deviceOptions.SurfaceKind = Platform::Gfx::DeviceOptions::Surface::Offscreen;
    deviceOptions.ShaderFolder = options.Assets / "shaders";
    auto device = Platform::Gfx::GraphicsDevice::Create(deviceOptions);
    if (!device) {
        std::fprintf(stderr, "render: no GL ES 3 context: %s\n", device.GetError().Message.c_str());
        return ExitCode::Failure;
    }
    return Render(options, **device);
}

// The registration runs during static initialisation, before main looks the command up by name.
Tools::Cli::CommandRegistration g_render { "render", UsageText, RunRender };

} // namespace
