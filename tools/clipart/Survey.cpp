/*
 * Survey gathers the .svg files under a folder, finds byte-for-byte repeats on one thread, then
 * scores the rest in parallel through Score. Each file's verdict goes into the slot with the
 * file's own index, and the report is written afterwards in sorted order, so it does not depend on
 * thread timing.
 */
#include "clipart/Survey.h"

#include "clipart/Import.h"
#include "clipart/Parallel.h"
#include "pipeline/Files.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace Tools::Clipart {

namespace fs = std::filesystem;

namespace {

// Drawings with more shapes than this are too busy to colour and slow to import.
constexpr int MaxShapes = 4000;

// Note holds the drawing's title when it passes and the reasons when it fails.
struct Verdict {
    bool Passes = false;
    int Regions = 0;
    std::string Note;
};

std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : "; ") + part;
    return out;
}

Verdict Score(const fs::path& file, const Pipeline::QualityRules& rules, int side)
{
    // One core per drawing, because Survey already runs Score on every core at once.
    const auto imported = ImportDrawing(file, rules, side, Pipeline::Cores::One);
    if (!imported)
        return { false, 0, imported.GetError().Message };
    const Pipeline::PictureMeasures m
        = Pipeline::MeasurePicture(imported->Picture.Segments, imported->Picture.Outlines, rules, Pipeline::Cores::One);
    // Problems are gathered rather than returned at the first, so that the report line names them
    // together. The shape limit comes after the import because the count is a result of it.
    std::vector<std::string> problems = Pipeline::PictureProblems(rules, {}, m);
    if (imported->Drawing.ShapeCount > MaxShapes)
        problems.push_back(std::to_string(imported->Drawing.ShapeCount) + " shapes");
    // Specks inked over are fine now and then; a drawing made mostly of them is hatching.
    if (imported->Picture.DroppedRegions > imported->Picture.RegionCount)
        problems.push_back(std::to_string(imported->Picture.DroppedRegions) + " specks inked over");
    if (!problems.empty())
        return { false, m.Regions, Join(problems) };
    return { true, m.Regions, imported->Drawing.Title };
}

} // namespace

int Survey(const fs::path& root, const Pipeline::QualityRules& rules, int side, std::ostream& out)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // increment(ec) reports a failure through ec, where ++ would throw.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && it->path().extension() == ".svg")
            files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting makes the report repeatable and settles which of
    // several copies counts as the first.
    std::ranges::sort(files);
    // Copies: the package files some drawings under two folders.
    std::map<std::size_t, std::size_t> firstOf;
    // files.size() is no valid index, so it stands for "not a copy".
    std::vector<std::size_t> copyOf(files.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto bytes = Pipeline::ReadBytes(files[i]);
        // An unreadable file gets its own index as key and goes on to Score, where the import
        // reports why it failed.
        const std::size_t key = bytes ? std::hash<std::string_view> {}(
                                    std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                                      : i;
        // emplace leaves an existing entry alone, so copies point to the first: if files 2, 5 and
        // 7 match, copyOf[5] and copyOf[7] are both 2.
        const auto [found, fresh] = firstOf.emplace(key, i);
        if (!fresh)
            copyOf[i] = found->second;
    }
    // Sized before the threads start; each index is written by one thread, so no lock is needed.
    std::vector<Verdict> verdicts(files.size());
    std::atomic<std::size_t> done { 0 };
    ForEachIndex(files.size(), [&](std::size_t i) {
        if (++done % 500 == 0)
            std::cerr << done << " of " << files.size() << " drawings\n";
        if (copyOf[i] == files.size())
            verdicts[i] = Score(files[i], rules, side);
        else
            verdicts[i] = { false, 0, "copy of " + fs::relative(files[copyOf[i]], root).string() };
    });
    int passing = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Verdict& v = verdicts[i];
        passing += v.Passes ? 1 : 0;
        out << (v.Passes ? "ok" : "fail") << '\t' << v.Regions << '\t' << fs::relative(files[i], root).string() << '\t'
            << v.Note << '\n';
    }
    return passing;
}

} // namespace Tools::Clipart
