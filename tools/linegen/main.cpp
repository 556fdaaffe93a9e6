// tintara-linegen: draws the original line-art set and the coloured category headers.
#include "linegen/Design.h"
#include "linegen/Header.h"
#include "platform/image/Codec.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Tools::LineGen;

// Runs the command line: list prints the designs, draw renders one of them, and header builds a
// coloured picture from pairs of segment and outline images. For the last two, Parse checks the
// options before any work starts, and Draw or MakeHeader returns the exit code. 0 means success, 1
// a failed write, 2 wrong usage, and 3 unreadable input or a header that could not be made. Only
// code 2 prints the usage text.
constexpr const char* Usage = "usage: tintara-linegen list\n"
                              "       tintara-linegen draw NAME --seed N --size PIXELS --out FILE.png\n"
                              "       tintara-linegen header SEGMENTS.png OUTLINES.png [three more pairs] --seed N "
                              "--size PIXELS --out FILE.png\n";

// The whole text must be a non-negative number: an empty string, "12px", "-1" or a value too large
// for long long all give nullopt.
std::optional<long long> ParseNumber(const std::string& text)
{
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc {} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// A number that was left out and one that failed to parse both end up as nullopt, so Parse rejects
// them with the same test.
struct Options {
    std::vector<std::string> Positional;
    std::optional<long long> Seed, Size;
    std::string Out;
};

std::optional<Options> Parse(int argc, char** argv)
{
    Options options;
    // Starts at 2 because the program name and the command come first. If an option is repeated,
    // the last value wins.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option at the very end has no value, so it falls through to the "--" test and is
        // rejected.
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue)
            options.Seed = ParseNumber(argv[++i]);
        else if (arg == "--size" && hasValue)
            options.Size = ParseNumber(argv[++i]);
        else if (arg == "--out" && hasValue)
            options.Out = argv[++i];
        else if (arg.starts_with("--"))
            return std::nullopt;
        else
            options.Positional.push_back(arg);
    }
    // The size limits also make the later casts to int lossless and keep the ink map at no more
    // than 4096 * 4096 floats, or 64 MiB.
    if (!options.Seed || !options.Size || options.Out.empty() || *options.Size < 16 || *options.Size > 4096)
        return std::nullopt;
    return options;
}

bool WriteFile(const std::string& path, const Platform::Image::Image& image)
{
    const auto png = Platform::Image::EncodePng(image, { Platform::Image::PngOptions::Preset::Default });
    if (!png)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // Flushing before the test brings out errors from buffered data. A file that could not be
    // opened also ends up here as false.
    return static_cast<bool>(out.flush());
}

std::optional<Platform::Image::Image> ReadImage(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty buffer, so the decoder's result is the only
    // check.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = Platform::Image::DecodeImage(bytes);
    if (!image)
        return std::nullopt;
    return std::move(*image);
}

int Draw(const Options& options)
{
    if (options.Positional.size() != 1)
        return 2;
    for (const Design& design : AllDesigns()) {
        if (design.Name != options.Positional[0])
            continue;
        Canvas canvas(static_cast<int>(*options.Size));
        // A fresh generator from the seed for each run makes the picture depend on the name, seed
        // and size alone.
        Random random(static_cast<std::uint64_t>(*options.Seed));
        design.Draw(canvas, random);
        return WriteFile(options.Out, canvas.ToImage()) ? 0 : 1;
    }
    std::fprintf(stderr, "tintara-linegen: no design named '%s'\n", options.Positional[0].c_str());
    return 2;
}

int MakeHeader(const Options& options)
{
    const std::size_t count = options.Positional.size();
    // Two paths make one pair for a plain header, eight make the four pairs of a collage.
    if (count != 2 && count != 8)
        return 2;
    std::vector<PictureLayers> pictures;
    for (std::size_t i = 0; i < count; i += 2) {
        auto segments = ReadImage(options.Positional[i]);
        auto outlines = ReadImage(options.Positional[i + 1]);
        if (!segments || !outlines) {
            std::fprintf(stderr, "tintara-linegen: cannot read the segment map or the outlines\n");
            return 3;
        }
        pictures.push_back({ std::move(*segments), std::move(*outlines) });
    }
    const auto seed = static_cast<std::uint64_t>(*options.Seed);
    const int size = static_cast<int>(*options.Size);
    const auto header = count == 2 ? ColouredHeader(pictures[0].Segments, pictures[0].Outlines, seed, size)
                                   : ColouredCollage(pictures, seed, size);
    if (!header)
        return 3;
    return WriteFile(options.Out, *header) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    // Handled before Parse, which would reject a call without seed, size and output path.
    if (command == "list") {
        for (const Design& design : AllDesigns())
            std::printf("%s %s\n", design.Name.c_str(), design.Category.c_str());
        return 0;
    }
    const auto options = Parse(argc, argv);
    // Failed parsing and an unknown command share code 2, so both lead to the usage text.
    const int code = !options ? 2 : command == "draw" ? Draw(*options) : command == "header" ? MakeHeader(*options) : 2;
    if (code == 2)
        std::fputs(Usage, stderr);
    return code;
}
