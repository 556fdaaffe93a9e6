/*
 * Turns the command line into an AppOptions value and stops at the first argument it cannot
 * accept. ParseAppOptions handles plain flags itself, lets TakeValue split the other options into
 * name and value, and checks each value before storing it. Options may come in any order; a
 * repeated one replaces the earlier value, except --setting, whose pairs add up in order.
 */
#include "main/AppOptions.h"

#include <algorithm>
#include <charconv>

namespace Tintara::App {
namespace {

using Platform::Core::Error;
using Platform::Core::Fail;

// The whole text must be a number: "12", "-5" pass, while "12a", " 12", "+12", an empty text and a
// number too large for 64 bits fail.
bool ParseInt(const std::string& text, std::int64_t& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Splits at the first lower-case x, so "1080x1920" gives 1080 and 1920, while "1080x19x20" fails
// on its second part. The outputs are written only on success, so the defaults survive a refused
// value.
bool ParseScreen(const std::string& text, int& width, int& height)
{
    const auto x = text.find('x');
    std::int64_t w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h))
        return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Splits "--name=value" and "--name value"; returns false when a value is missing.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& name, std::string& value)
{
    const auto& arg = args[i];
    // The first '=' splits, so "--setting=Name=Value" gives "--setting" and "Name=Value".
    const auto eq = arg.find('=');
    if (eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
        return true;
    }
    name = arg;
    if (i + 1 >= args.size())
        return false;
    // Moves the caller's index past the value, or the loop would read it as an argument. The next
    // argument is taken whatever it looks like, even if it starts with "--".
    value = args[++i];
    return true;
}

} // namespace

Platform::Core::Expected<AppOptions> ParseAppOptions(const std::vector<std::string>& arguments)
{
    AppOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Flags are matched whole and before TakeValue, which would otherwise swallow the next
        // argument as their value. "--headless=1" therefore ends as an unknown option.
        if (arg == "--headless") {
            options.SurfaceKind = AppOptions::Surface::Headless;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.ShowHelp = true;
            continue;
        }
        std::string name, value;
        if (arg.rfind("--", 0) != 0)
            return Fail(Error::Kind::Invalid, "unexpected argument '" + arg + "'");
        if (!TakeValue(arguments, i, name, value))
            return Fail(Error::Kind::Invalid, "option " + arg + " needs a value");
        if (name == "--frames") {
            std::int64_t frames = 0;
            if (!ParseInt(value, frames) || frames < 0)
                return Fail(Error::Kind::Invalid, "--frames needs a whole number of frames, got '" + value + "'");
            options.Frames = frames;
        } else if (name == "--tier") {
            options.Tier = value;
        } else if (name == "--screen") {
            if (!ParseScreen(value, options.ScreenWidth, options.ScreenHeight))
                return Fail(Error::Kind::Invalid, "--screen needs WIDTHxHEIGHT (64..8192), got '" + value + "'");
        } else if (name == "--dpi") {
            std::int64_t dpi = 0;
            if (!ParseInt(value, dpi) || dpi < 50 || dpi > 1000)
                return Fail(Error::Kind::Invalid, "--dpi needs dots per inch (50..1000), got '" + value + "'");
            options.Dpi = static_cast<float>(dpi);
        } else if (name == "--gles") {
            if (value != "3.0" && value != "3.1")
                return Fail(Error::Kind::Invalid, "--gles needs 3.0 or 3.1, got '" + value + "'");
            options.ForceGles30 = value == "3.0";
        } else if (name == "--script") {
            options.Script = value;
        } else if (name == "--setting") {
            // The value may be empty or hold more '=' signs: "Name=a=b" gives "Name" and "a=b".
            // Only an empty name is refused.
            const auto eq = value.find('=');
            if (eq == std::string::npos || eq == 0)
                return Fail(Error::Kind::Invalid, "--setting needs Name=Value, got '" + value + "'");
            options.Settings.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else if (name != "--data-dir" && name != "--assets") {
            return Fail(Error::Kind::Invalid, "unknown option " + name);
        }
    }
    return options;
}

const char* AppUsage()
{
    return "usage: tintara [--headless] [--script FILE] [--frames N] [--data-dir DIR] [--assets DIR]\n"
           "               [--tier NAME] [--screen WxH] [--dpi N] [--gles 3.0|3.1] [--setting Name=Value]...\n";
}

float ScreenDpi(const AppOptions& options)
{
    constexpr float PhoneDpi = 440, TabletDpi = 264;
    if (options.Dpi)
        return *options.Dpi;
    // The short side decides, so turning the screen changes nothing: 1080x1920 gives 440, while
    // 1600x2560 and 2560x1600 both give 264.
    return std::min(options.ScreenWidth, options.ScreenHeight) >= 1200 ? TabletDpi : PhoneDpi;
}

} // namespace Tintara::App
