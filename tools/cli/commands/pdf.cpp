// tintara-cli pdf: a picture (a finished one, or a page's blank line art) as a one-page PDF to print.
#include "CliCommand.h"
#include "platform/image/Codec.h"
#include "platform/services/print/PdfPage.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using Platform::Services::PaperSize;
using Tools::Cli::ExitCode;

constexpr const char* UsageText = "pdf --image PICTURE.png|jpg --out PAGE.pdf [--paper A4|Letter]";

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "pdf: %s\nusage: tintara-cli %s\n", message.c_str(), UsageText);
    return ExitCode::BadUsage;
}

// Checks the arguments before touching a file, then reads, decodes and writes in that order. An
// input that cannot be read or decoded gives BadImage, while a page that cannot be written gives
// Failure, so a calling script can tell the two apart.
int RunPdf(const std::vector<std::string>& args)
{
    std::map<std::string, std::string> values;
    // Arguments are taken as name and value pairs, so i is always on a name. With "--image a.png
    // --out" the third step finds no value and stops with a usage error.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        static const char* known[] = { "--image", "--out", "--paper" };
        if (std::find(std::begin(known), std::end(known), args[i]) == std::end(known))
            return UsageError("unknown argument '" + args[i] + "'");
        if (i + 1 >= args.size())
            return UsageError(args[i] + " needs a value");
        // A repeated option overwrites the earlier one, so the last value wins.
        values[args[i]] = args[i + 1];
    }
    if (!values.contains("--image") || !values.contains("--out"))
        return UsageError("--image and --out are required");
    // The system locale only supplies the default; an explicit --paper below replaces it.
    PaperSize paper = PaperSize::ForLocale(PaperSize::SystemPaperLocale());
    if (values.contains("--paper")) {
        // The comparison is exact, so "a4" or "letter" ends in the usage error.
        if (values["--paper"] == "A4")
            paper = PaperSize::A4();
        else if (values["--paper"] == "Letter")
            paper = PaperSize::Letter();
        else
            return UsageError("--paper must be A4 or Letter");
    }
    auto bytes = Platform::Storage::ReadFile(values["--image"]);
    if (!bytes) {
        std::fprintf(stderr, "pdf: %s\n", bytes.GetError().Message.c_str());
        return ExitCode::BadImage;
    }
    auto image = Platform::Image::DecodeImage(*bytes);
    if (!image) {
        std::fprintf(stderr, "pdf: %s: not a readable PNG or JPEG (%s)\n", values["--image"].c_str(),
            image.GetError().Message.c_str());
        return ExitCode::BadImage;
    }
    if (auto written = Platform::Services::WritePdfPage(*image, paper, values["--out"]); !written) {
        std::fprintf(stderr, "pdf: cannot write %s: %s\n", values["--out"].c_str(), written.GetError().Message.c_str());
        return ExitCode::Failure;
    }
    std::printf("%s page\n", paper.Name.c_str());
    return ExitCode::Success;
}

// Constructing this object at program start is what registers the command, so nothing else in this
// code has to name RunPdf.
Tools::Cli::CommandRegistration g_pdf { "pdf", UsageText, RunPdf };

} // namespace
