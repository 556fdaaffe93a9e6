// tintara-cli photo: a photo through one of the photo import processors, and for lines the page to
// colour made from it (the three files of segment).
#include "CliCommand.h"
#include "photo_import/PhotoToPage.h"
#include "pipeline/Files.h"
#include "platform/core/Log.h"
#include "platform/image/Codec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

namespace PhotoImport = Game::Src::UI::Windows::Menu::PhotoImport;
using Tools::Cli::ExitCode;
namespace fs = std::filesystem;

constexpr const char* UsageText
    = "photo PHOTO --mode lines|grayscale|bw --amount A --out DIR [--id N] [--size N] [--gles 3.0] [--assets DIR]";
// Side in pixels used when --size is absent.
constexpr int PageSide = 2048;

int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "photo: %s\n", message.c_str());
    return code;
}

// A set and non-empty TINTARA_ASSETS wins without being checked. Otherwise the search climbs from
// the folder of the running program, and the relative path "assets" is the last resort.
fs::path FindAssets()
{
    if (const char* env = std::getenv("TINTARA_ASSETS"); env && *env)
        return env;
    // The error_code overloads keep a failed lookup from throwing. If the program's path cannot be
    // resolved, folder is empty, the loop is skipped and "assets" is returned.
    std::error_code error;
    auto folder = fs::canonical("/proc/self/exe", error).parent_path();
    // Looks in at most six folders and stops at the root, whose parent is itself. For a program in
    // /w/build/bin it tries /w/build/bin, /w/build and /w, then ends at "/". The shaders/photo
    // folder is the marker, so an unrelated folder called assets is passed over.
    for (int i = 0; i < 6 && !folder.empty() && folder != folder.parent_path(); ++i, folder = folder.parent_path())
        if (fs::exists(folder / "assets" / "shaders" / "photo", error))
            return folder / "assets";
    return "assets";
}

std::optional<PhotoImport::PhotoMode> ParseMode(const std::string& mode)
{
    if (mode == "lines")
        return PhotoImport::PhotoMode::Lines;
    if (mode == "grayscale")
        return PhotoImport::PhotoMode::Grayscale;
    if (mode == "bw")
        return PhotoImport::PhotoMode::BlackAndWhite;
    return std::nullopt;
}

// Takes the encoder's result unopened, so that encoding and writing failures are reported in one
// place. Callers test the returned code as a condition and rely on success being zero.
int WriteFile(const fs::path& path, const Platform::Core::Expected<Platform::Image::Bytes>& encoded)
{
    if (!encoded)
        return Fail(ExitCode::Failure, "cannot encode " + path.string() + ": " + encoded.GetError().Message);
    auto written = Tools::Pipeline::WriteBytes(path, *encoded);
    return written ? ExitCode::Success : Fail(ExitCode::Failure, written.GetError().Message);
}

// Splits the processed lines into a page and writes its files one after another, stopping at the
// first failure; files already written then stay on disk. With id 7 the names are image_7.png,
// image_7_outlines.png and image_7_outlines_small.jpg.
int WritePage(const Platform::Image::Image& lineArt, const fs::path& out, int id)
{
    auto page = PhotoImport::LinesToPage(lineArt);
    if (!page)
        return Fail(ExitCode::BadImage, page.GetError().Message);
    const std::string stem = "image_" + std::to_string(id);
    if (int code = WriteFile(out / (stem + ".png"), Platform::Image::EncodePng(page->Segments)))
        return code;
    if (int code = WriteFile(out / (stem + "_outlines.png"), Platform::Image::EncodePng(page->Outlines)))
        return code;
    // The preview is made from the line art itself, not from the outlines of the page, and is
    // stored as a JPEG of quality 90.
    if (int code = WriteFile(out / (stem + "_outlines_small.jpg"),
            Platform::Image::EncodeJpeg(Tools::Pipeline::SmallPreview(lineArt, 256), 90)))
        return code;
    std::printf("%d regions\n", page->RegionCount);
    return ExitCode::Success;
}

int Run(const std::vector<std::string>& args)
{
    // The photo must come first. An option in its place, such as "--mode", means the photo was
    // left out.
    if (args.empty() || args[0].rfind("--", 0) == 0)
        return Fail(ExitCode::BadUsage, std::string("usage: tintara-cli ") + UsageText);
    std::map<std::string, std::string> v;
    // Starts at 1 because args[0] is the photo; from there on names sit at odd indexes and their
    // values follow them.
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return Fail(ExitCode::BadUsage, args[i] + " needs a value");
        v[args[i]] = args[i + 1];
    }
    for (const char* required : { "--mode", "--amount", "--out" })
        if (!v.contains(required))
            return Fail(ExitCode::BadUsage, std::string(required) + " is required");
    char* end = nullptr;
    const float amount = std::strtof(v["--amount"].c_str(), &end);
    // strtof leaves end at the first character it could not use, so "0.5x" stops at the "x" and is
    // refused.
    if (*end != '\0')
        return Fail(ExitCode::BadUsage, "--amount needs a number");
    const int id = v.contains("--id") ? std::atoi(v["--id"].c_str()) : 900001;
    // Out of range sizes are pulled in and not refused: 5000 becomes 4096 and 8 becomes 16.
    const int side = v.contains("--size") ? std::clamp(std::atoi(v["--size"].c_str()), 16, 4096) : PageSide;

    auto bytes = Tools::Pipeline::ReadBytes(args[0]);
    if (!bytes)
        return Fail(ExitCode::BadImage, bytes.GetError().Message);
    auto decoded = PhotoImport::DecodePhoto(*bytes);
    if (!decoded)
        return Fail(ExitCode::BadImage, args[0] + ": " + decoded.GetError().Message);

    const fs::path assets = v.contains("--assets") ? fs::path(v["--assets"]) : FindAssets();
    Platform::Core::Log::SetMinimumLevel(Platform::Core::LogLevel::Warning);
    Platform::Gfx::DeviceOptions options;
    options.Title = "tintara-cli photo";
    // The result is read back as an image and nothing is shown, so the offscreen surface can be
    // small; the picture's size comes from side.
    options.Width = options.Height = 64;
    options.SurfaceKind = Platform::Gfx::DeviceOptions::Surface::Offscreen;
    options.ShaderFolder = assets / "shaders";
    if (v.contains("--gles") && v["--gles"] == "3.0")
        options.GlesVersion = Platform::Gfx::DeviceOptions::Version::Gles30;
    auto device = Platform::Gfx::GraphicsDevice::Create(options);
    if (!device)
        return Fail(ExitCode::Failure, "no GL ES 3 context: " + device.GetError().Message);

    const auto mode = ParseMode(v["--mode"]);
    if (!mode)
        return Fail(ExitCode::BadUsage, "--mode must be lines, grayscale or bw");
    auto processor = PhotoImport::MakeProcessor(*mode, { **device, assets / "shaders" / "photo" });
    // The allowed range belongs to the processor, so the amount can only be checked once the mode
    // has been turned into one.
    if (amount < processor->MinAmount() || amount > processor->MaxAmount())
        return Fail(ExitCode::BadUsage,
            "--amount for " + v["--mode"] + " lies from " + std::to_string(processor->MinAmount()) + " to "
                + std::to_string(processor->MaxAmount()));
    // The amount is set before Init and ProcessPhoto, so both see the checked value.
    processor->Amount = amount;
    if (!processor->Init())
        return Fail(ExitCode::Failure, "the processor's GPU programs cannot be made");
    // The photo is fitted to side first, and the same side is passed on as the output size, so
    // both have to change together.
    const auto processed = PhotoImport::ProcessPhoto(**device, *processor, PhotoImport::FitPhoto(*decoded, side), side);
    if (!processed)
        return Fail(ExitCode::BadImage, processed.GetError().Message);
    // The processed picture is an ordinary image by now, so the processor can be disposed of
    // before the files are written. This happens while the device is still alive.
    processor->Dispose();

    std::error_code error;
    // A folder that already exists is not an error here, so a second run can write into the same
    // place.
    fs::create_directories(v["--out"], error);
    if (error)
        return Fail(ExitCode::Failure, "cannot make " + v["--out"] + ": " + error.message());
    const fs::path out = v["--out"];
    if (int code = WriteFile(out / "processed.png", Platform::Image::EncodePng(*processed)))
        return code;
    // processed.png is written for all three modes; only lines goes on to make a page, so --id has
    // no effect on the other two.
    return v["--mode"] == "lines" ? WritePage(*processed, out, id) : ExitCode::Success;
}

Tools::Cli::CommandRegistration g_photo { "photo", UsageText, Run };

} // namespace
