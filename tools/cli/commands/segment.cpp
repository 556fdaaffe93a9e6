// segment: turns line art into a picture's segment map, outlines and small preview.
#include "CliCommand.h"
#include "pipeline/Files.h"
#include "pipeline/Quality.h"
#include "pipeline/Segmenter.h"
#include "pipeline/TextureSet.h"
#include "platform/image/Codec.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace Tools::Cli;
namespace fs = std::filesystem;

struct Arguments {
    std::string LineArt;
    // Optional because 0 is a valid id, so no number could stand for "not given".
    std::optional<int> Id;
    std::string OutDir;
    std::string Rules;
    Tools::Pipeline::SegmentOptions Options;
};

// Accepts only a whole, non-negative number that fills the entire text. "12a" stops early, "-3"
// parses but is below zero, and empty text or a value too big for int sets ec, so each gives
// nullopt.
std::optional<int> ParseCount(const std::string& text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc {} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Options and the line art path may come in any order. Any mistake gives nullopt without a reason,
// and the caller answers with the usage text.
std::optional<Arguments> Parse(const std::vector<std::string>& args)
{
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option without a value fails its own branch because of this flag and falls through to
        // the "--" test, which refuses it. So a trailing "--out" is an error and is not taken as
        // the line art path.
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
        } else if (arg == "--rules" && hasValue) {
            parsed.Rules = args[++i];
        } else if (arg.starts_with("--") || !parsed.LineArt.empty()) {
            // Reached by an unknown option, an option lacking its value, or a second plain
            // argument, since only one picture is handled per run.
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

// Runs parse, read, decode, segment and write in sequence and stops at the first failure. Nothing
// is written until segmentation has succeeded.
int Run(const std::vector<std::string>& args)
{
    const auto parsed = Parse(args);
    if (!parsed)
        return Fail(BadUsage, "usage: segment LINEART --id N --out DIR [--min-region PIXELS] [--rules QUALITY.json]");
    const auto bytes = Tools::Pipeline::ReadBytes(parsed->LineArt);
    if (!bytes)
        return Fail(BadImage, bytes.GetError().Message);
    const auto lineArt = Platform::Image::DecodeImage(*bytes);
    if (!lineArt)
        return Fail(BadImage, parsed->LineArt + ": " + lineArt.GetError().Message);
    Tools::Pipeline::SegmentOptions options = parsed->Options;
    if (!parsed->Rules.empty()) {
        // The fingertip rule of the catalogue, at this picture's size.
        const auto text = Tools::Pipeline::ReadBytes(parsed->Rules);
        // Both arms of the conditional must have one type, so a read error is wrapped as an
        // Expected of rules. The single check below then covers an unreadable file and a malformed
        // one.
        const auto rules = text ? Tools::Pipeline::ParseQualityRules(std::string(text->begin(), text->end()))
                                : Platform::Core::Expected<Tools::Pipeline::QualityRules>(
                                    Platform::Core::Unexpected<Platform::Core::Error> { text.GetError() });
        if (!rules)
            return Fail(BadUsage, parsed->Rules + ": " + rules.GetError().Message);
        // The longer side sets the scale, so a 3000 by 2000 picture uses 3000. The options from
        // the command line are passed in as the starting point, which lets ForSide take
        // --min-region into account.
        options = rules->ForSide(std::max(lineArt->Width, lineArt->Height), options);
    }
    const auto result = Tools::Pipeline::Segment(*lineArt, options);
    if (!result)
        return Fail(BadImage, parsed->LineArt + ": " + result.GetError().Message);

    const auto written = Tools::Pipeline::WriteTextureSet(parsed->OutDir, *parsed->Id, *result);
    if (!written)
        return Fail(Failure, written.GetError().Message);
    // Only the region count goes to standard output, and errors go to stderr, so a script can read
    // the number directly.
    std::printf("%d\n", result->RegionCount);
    return Success;
}

// Registers the command at program start through its constructor; its usage text is also what the
// general command list prints.
const CommandRegistration registration { "segment",
    "segment LINEART --id N --out DIR [--min-region PIXELS] [--rules QUALITY.json]", Run };

} // namespace
