#pragma once

#include "platform/core/Expected.h"
#include "platform/image/Image.h"

#include <filesystem>
#include <string>

namespace Platform::Services {

// A sheet of paper in PDF points (1/72 inch).
struct PaperSize {
    std::string Name;
    double WidthPoints = 0, HeightPoints = 0;

    static PaperSize A4() { return { "A4", 595.28, 841.89 }; }
    static PaperSize Letter() { return { "Letter", 612, 792 }; }
    // Letter where the locale's country uses it (the Americas' letter countries and the
    // Philippines), A4 everywhere else. `locale` as in LANG: "en_US.UTF-8".
    static PaperSize ForLocale(const std::string& locale);
    // The paper locale of this process: LC_ALL, LC_PAPER, then LANG.
    static std::string SystemPaperLocale();
};

// Margin around the picture on every side, in points (15 mm).
inline constexpr double PrintMarginPoints = 42.52;

// One page of `paper` with the image as large as fits inside the margins, centred; the file is
// replaced atomically.
Core::Expected<void> WritePdfPage(const Image::Image& image, const PaperSize& paper, const std::filesystem::path& path);

} // namespace Platform::Services
