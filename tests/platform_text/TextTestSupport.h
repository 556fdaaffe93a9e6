/*
 * Helpers shared by the text tests: the path of the font folder, a log sink that collects lines
 * for counting, and the box around a layout's placed glyphs.
 */
#pragma once

#include "platform/core/Log.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace Tintara::Testing {

inline std::filesystem::path FontFolder()
{
    return std::filesystem::path(TINTARA_TEST_ASSETS) / "fonts";
}

// Log lines written while it lives.
class LogCapture {
public:
    // The sink holds this object's address, so the object must stay where it was built. _sink is
    // declared after Lines, so it is destroyed first, while Lines still exists.
    LogCapture()
        : _sink(Platform::Core::Log::AddSink(
            [this](Platform::Core::LogLevel, std::string_view line) { Lines.emplace_back(line); }))
    {
    }
    int Count(std::string_view part) const
    {
        return static_cast<int>(std::count_if(
            Lines.begin(), Lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
    std::vector<std::string> Lines;

private:
    Platform::Rx::Subscription _sink;
};

struct Bounds {
    // The box starts inside out, so the first glyph replaces all four limits. A layout without
    // glyphs leaves MinX above MaxX.
    float MinX = std::numeric_limits<float>::max(), MinY = std::numeric_limits<float>::max();
    float MaxX = std::numeric_limits<float>::lowest(), MaxY = std::numeric_limits<float>::lowest();
    float CenterX() const { return (MinX + MaxX) / 2; }
    float CenterY() const { return (MinY + MaxY) / 2; }
};

inline Bounds InkBounds(const Platform::Text::TextLayout& layout)
{
    Bounds b;
    for (const auto& g : layout.Glyphs) {
        b.MinX = std::min(b.MinX, g.X);
        b.MinY = std::min(b.MinY, g.Y);
        b.MaxX = std::max(b.MaxX, g.X + g.Width);
        b.MaxY = std::max(b.MaxY, g.Y + g.Height);
    }
    return b;
}

} // namespace Tintara::Testing
