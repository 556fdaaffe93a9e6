// check-catalogue: validates the two catalogue documents of an asset folder and every file they name.
#include "CliCommand.h"
#include "content/model/api/CatalogueDocuments.h"
#include "pipeline/Files.h"
#include "pipeline/Quality.h"
#include "platform/image/Codec.h"
#include "variables/utils/ValueText.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Tools::Cli;
using namespace Game::Src::Model::APIModel;
namespace fs = std::filesystem;

constexpr int MaxTextureSide = 4096;

// Problems are printed when taken by the report of the whole run, in catalogue order.
class Report {
public:
    // Silent by default: reports filled on worker threads only collect, and the printing report
    // takes them over later. There is no lock, so one report belongs to one thread at a time.
    explicit Report(bool print = false)
        : _print(print)
    {
    }
    void Problem(const std::string& text)
    {
        if (_print)
            std::printf("problem: %s\n", text.c_str());
        _lines.push_back(text);
    }
    // Goes through Problem, so the taken lines are both printed and counted here.
    void Take(const Report& other)
    {
        for (const std::string& line : other._lines)
            Problem(line);
    }
    int Problems() const { return static_cast<int>(_lines.size()); }

private:
    bool _print;
    std::vector<std::string> _lines;
};

// The id becomes part of a header image's file name in CheckSections. Separators and ".." are
// refused so that it stays a plain name; this also rejects an id such as "a..b".
bool IsValidCategoryId(const std::string& id)
{
    return !id.empty() && id.find('/') == std::string::npos && id.find('\\') == std::string::npos
        && id.find("..") == std::string::npos;
}

// Looks only at the prefix, in lower case; the rest of the address is not parsed.
bool IsAbsoluteUrl(const std::string& url)
{
    return url.starts_with("https://") || url.starts_with("http://");
}

// Reports its own failure, so callers only test the result and must not add a second problem for
// the same file.
std::optional<Platform::Image::Image> LoadImage(const fs::path& path, Report& report)
{
    const auto bytes = Tools::Pipeline::ReadBytes(path);
    if (!bytes) {
        report.Problem("missing file " + path.string());
        return std::nullopt;
    }
    auto image = Platform::Image::DecodeImage(*bytes, { MaxTextureSide, MaxTextureSide });
    if (!image) {
        report.Problem("cannot decode " + path.string() + ": " + image.GetError().Message);
        return std::nullopt;
    }
    // Moves the pixels out of the decode result instead of copying them.
    return std::move(*image);
}

// Colourable pixels must carry a size of at least 1/255: gradients divide by it.
void CheckSegmentMap(const Platform::Image::Image& segments, const fs::path& path, Report& report)
{
    // The loop below reads three bytes per pixel, so formats other than these two are turned away
    // first.
    if (segments.Format != Platform::Image::PixelFormat::Rgb8
        && segments.Format != Platform::Image::PixelFormat::Rgba8) {
        report.Problem(path.string() + " is not an RGB segment map");
        return;
    }
    const int channels = Platform::Image::ChannelCount(segments.Format);
    // Steps by three or four bytes depending on the format; the i + 2 bound keeps all three bytes
    // read inside the buffer.
    for (std::size_t i = 0; i + 2 < segments.Pixels.size(); i += channels) {
        const std::uint8_t* px = &segments.Pixels[i];
        // Red and green both at 255 mark a pixel that is not colourable, and blue holds the size.
        // So (255, 255, 0) passes, (10, 20, 0) is reported and (10, 20, 1) is just large enough.
        if (!(px[0] == 255 && px[1] == 255) && px[2] == 0) {
            report.Problem(path.string() + " has a colourable pixel with size 0");
            // One hit is enough; going on could report the same map once per pixel.
            return;
        }
    }
}

struct PictureVerdict {
    Report Problems;
    // Set only when both images were read and have the same size; without it the picture takes no
    // part in the duplicate check.
    std::optional<std::uint64_t> Hash;
};

// Runs on several threads at once. It only reads its arguments and writes to its own verdict, and
// must stay that way.
PictureVerdict CheckPictureFiles(
    const APIPicture& picture, const fs::path& assets, const Tools::Pipeline::QualityRules& rules)
{
    PictureVerdict verdict;
    Report& report = verdict.Problems;
    const std::string id = std::to_string(picture.id);
    const fs::path images = assets / "PictureImages";
    const fs::path segmentsPath = images / "Segments" / ("image_" + id + ".png");
    const fs::path outlinesPath = images / "Outlines" / ("image_" + id + "_outlines.png");
    // Both files are loaded before either is tested, so one run reports both if both are missing.
    const auto segments = LoadImage(segmentsPath, report);
    const auto outlines = LoadImage(outlinesPath, report);
    if (segments)
        CheckSegmentMap(*segments, segmentsPath, report);
    if (segments && outlines && (segments->Width != outlines->Width || segments->Height != outlines->Height))
        report.Problem("picture " + id + ": segments and outlines differ in size");
    else if (segments && outlines) {
        // Measuring needs images of equal size, which the branch above has settled. It is held to
        // one core because the pool in CheckPictures already keeps the others busy.
        const auto measures = Tools::Pipeline::MeasurePicture(*segments, *outlines, rules, Tools::Pipeline::Cores::One);
        for (const std::string& problem : Tools::Pipeline::PictureProblems(rules, picture.categories, measures))
            report.Problem("picture " + id + ": " + problem);
        verdict.Hash = measures.Hash;
    }
    // An empty address means the picture has no preview, so no file is expected.
    if (!picture.url_outlines_small.empty()) {
        if (const auto preview = LoadImage(images / "Previews" / ("image_" + id + "_outlines_small.jpg"), report)) {
            for (const std::string& problem : Tools::Pipeline::PreviewProblems(rules, *preview))
                report.Problem("picture " + id + ": " + problem);
        }
    }
    return verdict;
}

// Pictures so alike that a person would take one for the other.
void CheckDuplicates(const std::vector<APIPicture>& pictures, const std::vector<PictureVerdict>& verdicts,
    const Tools::Pipeline::QualityRules& rules, Report& report)
{
    // Compares each pair once, so 4 pictures take 6 comparisons. Verdicts must be in the same
    // order as the pictures, since one index is used for both.
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            // Entries sharing an id are already reported as used twice, and they name the same
            // files, so comparing them would only repeat that.
            if (!verdicts[a].Hash || !verdicts[b].Hash || pictures[a].id == pictures[b].id)
                continue;
            const int distance = Tools::Pipeline::HashDistance(*verdicts[a].Hash, *verdicts[b].Hash);
            // The minimum itself is allowed: with a minimum of 6, a distance of 5 is reported and
            // 6 is not.
            if (distance < rules.MinHashDistance)
                report.Problem("pictures " + std::to_string(pictures[a].id) + " and " + std::to_string(pictures[b].id)
                    + " are near-duplicates (hash distance " + std::to_string(distance) + ")");
        }
    }
}

// Checks the document entries first, then the files on a pool of threads, then the pairs. It also
// fills listedCategories, which CheckSections depends on.
void CheckPictures(const APIResponsePictures& pictures, const fs::path& assets,
    const Tools::Pipeline::QualityRules& rules, Report& report, std::set<std::string>& listedCategories)
{
    std::set<int> ids;
    for (const APIPicture& picture : pictures.pictures) {
        const std::string name = "picture " + std::to_string(picture.id);
        if (picture.id <= 0)
            report.Problem(name + ": the id must be positive");
        if (!ids.insert(picture.id).second)
            report.Problem(name + ": the id is used twice");
        if (picture.categories.empty())
            report.Problem(name + ": lists no category");
        for (const std::string& category : picture.categories) {
            if (!IsValidCategoryId(category))
                report.Problem(name + ": bad category id \"" + category + "\"");
            // Bad ids are added too, so they count in the summary; CheckSections rejects them
            // before looking anything up.
            listedCategories.insert(category);
        }
        if (!IsAbsoluteUrl(picture.url) || !IsAbsoluteUrl(picture.url_outlines))
            report.Problem(name + ": \"url\" and \"url_outlines\" must be absolute URLs");
        if (!picture.url_outlines_small.empty() && !IsAbsoluteUrl(picture.url_outlines_small))
            report.Problem(name + ": \"url_outlines_small\" must be empty or an absolute URL");
        if (picture.unlock_time < 0)
            report.Problem(name + ": negative unlock time");
    }
    // Decoding and measuring dominate: one picture per core at a time.
    std::vector<PictureVerdict> verdicts(pictures.pictures.size());
    // Shared counter from which threads claim pictures. Each index goes to one thread, which
    // writes only that slot of the already sized verdicts, so no lock is needed.
    std::atomic<std::size_t> next { 0 };
    std::vector<std::thread> pool;
    // The number of cores may be given as 0 when it is unknown; at least one worker is started, or
    // no picture would be checked.
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
        pool.emplace_back([&] {
            // A claim past the end stops the thread. With 3 pictures and 8 threads, indexes 0 to 2
            // are worked on and 3 to 10 each end one thread.
            for (std::size_t i = next++; i < verdicts.size(); i = next++)
                verdicts[i] = CheckPictureFiles(pictures.pictures[i], assets, rules);
        });
    }
    // All workers must be done before the verdicts are read.
    for (std::thread& thread : pool)
        thread.join();
    // Taken in catalogue order on this thread, so the output does not depend on which worker
    // finished first.
    for (const PictureVerdict& verdict : verdicts)
        report.Take(verdict.Problems);
    CheckDuplicates(pictures.pictures, verdicts, rules, report);
}

// Needs the categories collected by CheckPictures; with an empty set every valid id here would be
// reported as unlisted.
void CheckSections(const APIResponseCategories& categories, const std::set<std::string>& listed, const fs::path& assets,
    Report& report)
{
    if (categories.sections.empty())
        report.Problem("the categories document has no section");
    for (std::size_t i = 0; i < categories.sections.size(); ++i) {
        const APISection& section = categories.sections[i];
        const std::string name = "section " + std::to_string(i) + " (\"" + section.title + "\")";
        const int type = section.type;
        if (type != 0 && type != 1 && type != 2 && type != 5)
            report.Problem(name + ": unsupported type " + std::to_string(type));
        if ((type == 1 || type == 5) && section.categories.size() != 1)
            report.Problem(name + ": a picture row needs exactly one category");
        if (!Brelk::Variables::Utils::ColorFromHtml(section.color_hex))
            report.Problem(name + ": \"color_hex\" is no colour");
        for (const std::string& id : section.categories) {
            if (!IsValidCategoryId(id)) {
                report.Problem(name + ": bad category id \"" + id + "\"");
                // A bad id is neither looked up nor built into a path.
                continue;
            }
            if (!listed.contains(id))
                report.Problem(name + ": no picture lists category \"" + id + "\"");
            // Only sections of type 0 have header images checked. The image itself is dropped;
            // loading it serves to report a missing or unreadable file.
            if (type == 0)
                LoadImage(assets / "CategoriesImages" / "Headers" / ("category_" + id + "_header.png"), report);
        }
    }
}

std::optional<std::string> ReadText(const fs::path& path, Report& report)
{
    const auto bytes = Tools::Pipeline::ReadBytes(path);
    if (!bytes) {
        report.Problem("missing document " + path.string());
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

// Reads and parses the documents, then the rules, then checks pictures before sections. A document
// that cannot be read or parsed ends the run with Failure and without the summary line.
int Run(const std::vector<std::string>& args)
{
    // Anything starting with two dashes is taken for an option, and there are none, so it gets the
    // usage text.
    if (args.size() != 1 || args[0].starts_with("--")) {
        std::fprintf(stderr, "usage: check-catalogue ASSETS_DIR\n");
        return BadUsage;
    }
    const fs::path assets = args[0];
    Report report(true);
    // Both documents are read before either result is tested, so one run names both if both are
    // missing; parsing below follows the same pattern.
    const auto categoriesText = ReadText(assets / "catalogue" / "categories.json", report);
    const auto picturesText = ReadText(assets / "catalogue" / "pictures.json", report);
    if (!categoriesText || !picturesText)
        return Failure;
    const auto categories = ParseCategoriesDocument(*categoriesText);
    const auto pictures = ParsePicturesDocument(*picturesText);
    if (!categories)
        report.Problem("categories.json: " + categories.GetError().Message);
    if (!pictures)
        report.Problem("pictures.json: " + pictures.GetError().Message);
    if (!categories || !pictures)
        return Failure;

    const auto rulesText = ReadText(assets / "catalogue" / "quality.json", report);
    if (!rulesText)
        return Failure;
    const auto rules = Tools::Pipeline::ParseQualityRules(*rulesText);
    if (!rules) {
        report.Problem("quality.json: " + rules.GetError().Message);
        return Failure;
    }
    std::set<std::string> listed;
    CheckPictures(*pictures, assets, *rules, report, listed);
    CheckSections(*categories, listed, assets, report);
    // An ordered map, so the summary lists unlock times in rising order: times 0, 24 and 0 print
    // as "2 at 0 h 1 at 24 h".
    std::map<int, int> byUnlock;
    for (const APIPicture& picture : pictures->pictures)
        ++byUnlock[picture.unlock_time];
    std::printf("%zu sections, %zu categories, %zu pictures;", categories->sections.size(), listed.size(),
        pictures->pictures.size());
    for (const auto& [hours, count] : byUnlock)
        std::printf(" %d at %d h", count, hours);
    std::printf("; %d problems\n", report.Problems());
    // A single problem of whatever kind makes the command fail.
    return report.Problems() == 0 ? Success : Failure;
}

// Its constructor adds the command to the registry before main runs; nothing else needs to refer
// to it.
const CommandRegistration registration { "check-catalogue", "check-catalogue ASSETS_DIR", Run };

} // namespace
