// segment: turns line art into a picture's segment map, outlines and small preview.
#include "CliCommand.h"
#include "pipeline/Files.h"
#include "pipeline/Segmenter.h"
#include "platform/image/Codec.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace Tools::Cli;
namespace fs = std::filesystem;

constexpr int PreviewSide = 256;
constexpr int PreviewQuality = 90;

struct Arguments {
    std::string LineArt;
    std::optional<int> Id;
    std::string OutDir;
    Tools::Pipeline::SegmentOptions Options;
};

std::optional<int> ParseCount(const std::string& text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc {} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<Arguments> Parse(const std::vector<std::string>& args)
{
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--id" && hasValue) {
            parsed.Id = ParseCount(args[++i]);
            if (!parsed.Id)
                return std::nullopt;
        } else if (arg == "--out" && hasValue) {
            parsed.OutDir = args[++i];
        } else if (arg == "--min-region" && hasValue) {
            const auto pixels = ParseCount(args[++i]);
            if (!pixels)
                return std::nullopt;
            parsed.Options.MinRegionPixels = *pixels;
        } else if (arg.starts_with("--") || !parsed.LineArt.empty()) {
            return std::nullopt;
        } else {
            parsed.LineArt = arg;
        }
    }
    if (parsed.LineArt.empty() || !parsed.Id || parsed.OutDir.empty())
        return std::nullopt;
    return parsed;
}

int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "segment: %s\n", message.c_str());
    return code;
}

int Write(const fs::path& path, const Platform::Core::Expected<Platform::Image::Bytes>& encoded)
{
    if (!encoded)
        return Fail(Failure, "cannot encode " + path.string() + ": " + encoded.GetError().Message);
    const auto written = Tools::Pipeline::WriteBytes(path, *encoded);
    return written ? Success : Fail(Failure, written.GetError().Message);
}

int Run(const std::vector<std::string>& args)
{
    const auto parsed = Parse(args);
    if (!parsed)
        return Fail(BadUsage, "usage: segment LINEART --id N --out DIR [--min-region PIXELS]");
    const auto bytes = Tools::Pipeline::ReadBytes(parsed->LineArt);
    if (!bytes)
        return Fail(BadImage, bytes.GetError().Message);
    const auto lineArt = Platform::Image::DecodeImage(*bytes);
    if (!lineArt)
        return Fail(BadImage, parsed->LineArt + ": " + lineArt.GetError().Message);
    const auto result = Tools::Pipeline::Segment(*lineArt, parsed->Options);
    if (!result)
        return Fail(BadImage, parsed->LineArt + ": " + result.GetError().Message);

    std::error_code ec;
    fs::create_directories(parsed->OutDir, ec);
    if (ec)
        return Fail(Failure, "cannot create " + parsed->OutDir + ": " + ec.message());
    const fs::path out = parsed->OutDir;
    const std::string stem = "image_" + std::to_string(*parsed->Id);
    // The app's own writer settings: a little larger than the default level, and several times faster.
    const Platform::Image::PngOptions fast { Platform::Image::PngOptions::Preset::Fast };
    if (int code = Write(out / (stem + ".png"), Platform::Image::EncodePng(result->Segments, fast)))
        return code;
    if (int code = Write(out / (stem + "_outlines.png"), Platform::Image::EncodePng(result->Outlines, fast)))
        return code;
    const auto preview = Tools::Pipeline::SmallPreview(*lineArt, PreviewSide);
    if (int code = Write(out / (stem + "_outlines_small.jpg"), Platform::Image::EncodeJpeg(preview, PreviewQuality)))
        return code;
    std::printf("%d\n", result->RegionCount);
    return Success;
}

const CommandRegistration registration { "segment", "segment LINEART --id N --out DIR [--min-region PIXELS]", Run };

} // namespace
