// tintara-clipart: turns public-domain vector drawings into pictures to colour, surveys a folder of
// drawings by the quality rules, and draws contact sheets of candidates.
#include "clipart/ContactSheet.h"
#include "clipart/Import.h"
#include "clipart/Survey.h"
#include "pipeline/Files.h"
#include "pipeline/TextureSet.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Tools;

constexpr const char* Usage
    = "usage: tintara-clipart import DRAWING.svg --id N --out DIR --rules QUALITY.json [--size PIXELS]\n"
      "       tintara-clipart survey ROOT --rules QUALITY.json [--size PIXELS]\n"
      "       tintara-clipart contact-sheet OUT.png --rules QUALITY.json [--columns N] [--cell PIXELS]\n"
      "                      [--list FILE] [INPUT.svg|.png|.jpg ...]\n";

// The exit code for a wrong command line, and also the signal on which main prints the usage text.
// The others are 1 for a failed read or write and 3 for a drawing that was skipped, so a script
// can tell them apart.
constexpr int BadUsage = 2;

// An Id of -1 means that none was given; Import asks for one above 0. The other numbers are the
// defaults for options left out.
struct Options {
    std::vector<std::string> Positional;
    std::string Rules, Out, List;
    int Id = -1, Size = 2048, Columns = 10, Cell = 200;
};

// Accepts a whole, non-negative decimal number and nothing else: "12px", "+5", "-3", an empty text
// and a number too large for int all give nullopt.
std::optional<int> ParseInt(const std::string& text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc {} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<Options> Parse(int argc, char** argv)
{
    Options o;
    // Starts at 2 because argv[1] is the command. An option that needs a value but stands last
    // matches none of the value branches, falls through to the "--" test and is refused. A
    // repeated option keeps its last value.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        std::optional<int>* number = nullptr;
        std::optional<int> parsed;
        if (arg == "--rules" && hasValue)
            o.Rules = argv[++i];
        else if (arg == "--out" && hasValue)
            o.Out = argv[++i];
        else if (arg == "--list" && hasValue)
            o.List = argv[++i];
        else if ((arg == "--id" || arg == "--size" || arg == "--columns" || arg == "--cell") && hasValue) {
            parsed = ParseInt(argv[++i]);
            number = &parsed;
            if (!*number)
                return std::nullopt;
            // The enclosing test admits four names, so the final branch can only be --cell.
            int& field = arg == "--id" ? o.Id : arg == "--size" ? o.Size : arg == "--columns" ? o.Columns : o.Cell;
            field = **number;
        } else if (arg.starts_with("--"))
            return std::nullopt;
        else
            o.Positional.push_back(arg);
    }
    // Checked for each command, so survey and contact-sheet need --rules too. The size limits are
    // inclusive.
    if (o.Rules.empty() || o.Size < 64 || o.Size > 4096)
        return std::nullopt;
    return o;
}

// Prints its own message on failure, so main just returns 1 and adds no usage text.
std::optional<Pipeline::QualityRules> LoadRules(const std::string& path)
{
    const auto bytes = Pipeline::ReadBytes(path);
    if (!bytes) {
        std::fprintf(stderr, "tintara-clipart: %s\n", bytes.GetError().Message.c_str());
        return std::nullopt;
    }
    auto rules = Pipeline::ParseQualityRules(std::string(bytes->begin(), bytes->end()));
    if (!rules) {
        std::fprintf(stderr, "tintara-clipart: %s: %s\n", path.c_str(), rules.GetError().Message.c_str());
        return std::nullopt;
    }
    return *rules;
}

int Import(const Options& o, const Pipeline::QualityRules& rules)
{
    // A BadUsage from here makes main print the usage. Nothing has been read or written at this
    // point apart from the rules.
    if (o.Positional.size() != 1 || o.Id <= 0 || o.Out.empty())
        return BadUsage;
    // A single drawing is imported, so it may spread over all cores, unlike the survey, which
    // gives each drawing one.
    const auto imported = Clipart::ImportDrawing(o.Positional[0], rules, o.Size, Pipeline::Cores::All);
    if (!imported) {
        // A drawing refused by the import is reported as skipped with code 3, so a batch can go on
        // to the next one.
        std::fprintf(stderr, "skipped %s: %s\n", o.Positional[0].c_str(), imported.GetError().Message.c_str());
        return 3;
    }
    const auto written = Pipeline::WriteTextureSet(o.Out, o.Id, imported->Picture);
    if (!written) {
        std::fprintf(stderr, "tintara-clipart: %s\n", written.GetError().Message.c_str());
        return 1;
    }
    // The region count, then who drew it, for the attribution list.
    std::printf("%d\t%s\n", imported->Picture.RegionCount, imported->Drawing.Creator.c_str());
    return 0;
}

int ContactSheet(const Options& o, const Pipeline::QualityRules& rules)
{
    if (o.Positional.empty())
        return BadUsage;
    // The first positional argument is the output file and the rest are inputs. The check above
    // makes begin() + 1 valid; with no inputs the range is empty.
    std::vector<std::filesystem::path> inputs(o.Positional.begin() + 1, o.Positional.end());
    if (!o.List.empty()) {
        std::ifstream list(o.List);
        // Listed files follow those from the command line, one path per line, and blank lines are
        // passed over.
        for (std::string line; std::getline(list, line);)
            if (!line.empty())
                inputs.emplace_back(line);
    }
    const auto written = Clipart::WriteContactSheet(o.Positional[0], inputs, rules, { o.Columns, o.Cell });
    if (!written) {
        std::fprintf(stderr, "tintara-clipart: %s\n", written.GetError().Message.c_str());
        return 1;
    }
    // Counts the inputs, including those whose cell stayed empty because they could not be read.
    std::printf("%zu thumbnails in %s\n", inputs.size(), o.Positional[0].c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    // Without a command the loop in Parse has nothing to read and the missing rules make it return
    // nullopt, so the usage text follows.
    const auto options = Parse(argc, argv);
    // Stays as it is for bad options, an unknown command or a survey without exactly one folder,
    // so these cases share the usage output at the end.
    int code = BadUsage;
    if (options && (command == "import" || command == "survey" || command == "contact-sheet")) {
        const auto rules = LoadRules(options->Rules);
        if (!rules)
            return 1;
        if (command == "import")
            code = Import(*options, *rules);
        else if (command == "contact-sheet")
            code = ContactSheet(*options, *rules);
        else if (options->Positional.size() == 1) {
            // The report goes to standard output and the count to standard error, so the report
            // can be redirected without a stray line in it.
            const int passing = Clipart::Survey(options->Positional[0], *rules, options->Size, std::cout);
            std::fprintf(stderr, "%d drawings pass\n", passing);
            code = 0;
        }
    }
    if (code == BadUsage)
        std::fputs(Usage, stderr);
    return code;
}
