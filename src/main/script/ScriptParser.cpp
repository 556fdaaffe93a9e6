/*
 * Turns script text into an optional screen size and a list of checked commands, so mistakes
 * surface before the app starts. ParseScript walks the lines and hands each one to ParseCommand,
 * which treats commands with special arguments by name and looks up the rest in a table of number
 * counts. The helpers report only a reason; ParseScript adds the line's number and text. The first
 * bad line ends the parse, and no partial script is returned.
 */
#include "main/script/ScriptParser.h"

#include "platform/input/KeyCommand.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>
#include <sstream>
#include <unordered_map>

namespace Tintara::App::Script {
namespace {

using Platform::Core::Error;
using Platform::Core::Expected;
using Platform::Core::Fail;
using Kind = Command::Kind;

// What went wrong in one line; the caller adds the line's number and text.
using LineResult = Expected<Command, std::string>;
Platform::Core::Unexpected<std::string> Bad(std::string reason)
{
    return { std::move(reason) };
}

// Spaces and tabs separate words; trimming and splitting use this one set, so a trimmed line
// that is not empty always holds a word.
constexpr std::string_view Blanks = " \t\r";

// The result is a view into the caller's text, so that text must outlive it. Text made only of
// blanks gives an empty view.
std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

bool HasControlCharacter(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) {
        // Without the cast, bytes of 0x80 and above would be negative where char is signed and
        // count as below 0x20, so UTF-8 text would be refused.
        const auto code = static_cast<unsigned char>(c);
        return (code < 0x20 && c != '\t') || code == 0x7f;
    });
}

// Words up to a `#` word, which starts a comment.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    for (std::size_t at = text.find_first_not_of(Blanks); at != std::string_view::npos;
         at = text.find_first_not_of(Blanks, at)) {
        // The last word has no blank after it, so the search gives npos; the minimum turns that
        // into the end of the text.
        const auto end = std::min(text.find_first_of(Blanks, at), text.size());
        std::string word(text.substr(at, end - at));
        // Only a word that begins with # ends the list: "tap 10 20 # here" gives three words,
        // while "a#b" stays one word.
        if (word.front() == '#')
            break;
        words.push_back(std::move(word));
        at = end;
    }
    return words;
}

// The whole text must be a number: "12px" stops early and is refused. from_chars also accepts
// "inf" and "nan", which the finite check turns away, so callers can compare the value without
// caring about them.
std::optional<float> ParseFloat(std::string_view text)
{
    float value = 0;
    const auto end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc {} || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "1.5" is refused because reading stops at the point, and a value too large for int comes back as
// an error code, not a wrapped number.
std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    const auto end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc {} || ptr != end)
        return std::nullopt;
    return value;
}

struct Shape {
    Kind Type;
    std::size_t Required; // numbers after the command word
    std::size_t Optional;
};

// Holds the commands whose arguments are numbers alone. Drag, with 4 required and 1 optional,
// accepts 4 or 5 numbers.
const std::unordered_map<std::string, Shape>& Shapes()
{
    static const std::unordered_map<std::string, Shape> shapes {
        { "tap", { Kind::Tap, 2, 0 } },
        { "down", { Kind::Down, 2, 0 } },
        { "move", { Kind::Move, 2, 0 } },
        { "up", { Kind::Up, 2, 0 } },
        { "drag", { Kind::Drag, 4, 1 } },
        { "longpress", { Kind::LongPress, 2, 1 } },
        { "pinch", { Kind::Pinch, 3, 1 } },
        { "scroll", { Kind::Scroll, 3, 0 } },
        { "back", { Kind::Back, 0, 0 } },
        { "background", { Kind::Background, 0, 0 } },
        { "foreground", { Kind::Foreground, 0, 0 } },
        { "quit", { Kind::Quit, 0, 0 } },
    };
    return shapes;
}

// "sleep N": frames for N seconds of the wall clock, for what follows it (pictures joining the
// catalogue) rather than the frame clock.
LineResult ParseSleep(Command command, const std::vector<std::string>& words)
{
    // A wrong word count gives no value, just as a bad number does, so one message covers both.
    const auto seconds = words.size() == 2 ? ParseFloat(words[1]) : std::nullopt;
    if (!seconds || *seconds < 0 || *seconds > 600)
        return Bad("sleep takes a number of seconds from 0 to 600");
    command.Type = Kind::SleepSeconds;
    command.Amount = *seconds;
    return command;
}

// True for seven or more digits in a row: "1234567" is caught, while "123456,123456" passes
// because the comma restarts the count.
bool HasLongNumber(std::string_view text)
{
    int run = 0;
    for (const char c : text) {
        run = (c >= '0' && c <= '9') ? run + 1 : 0;
        if (run > 6)
            return true;
    }
    return false;
}

LineResult ParseWait(Command command, const std::vector<std::string>& words)
{
    if (words.size() != 2)
        return Bad("wait takes one count: N frames or Ns seconds");
    const std::string& count = words[1];
    // Words never yields an empty word, so back() has a character to read. "2.5s" becomes 2.5
    // seconds, and a lone "s" leaves empty text that ParseFloat refuses.
    if (count.back() == 's') {
        const auto seconds = ParseFloat(std::string_view(count).substr(0, count.size() - 1));
        // Capping seconds times 1000 at MaxFrames keeps the wait within MaxFrames frames at any
        // rate up to 1000 frames per second.
        if (!seconds || *seconds < 0 || *seconds * 1000 > MaxFrames)
            return Bad("wait needs a non-negative number of seconds");
        command.Type = Kind::WaitSeconds;
        command.Amount = *seconds;
        return command;
    }
    const auto frames = ParseInt(count);
    if (!frames || *frames < 0 || *frames > MaxFrames)
        return Bad("wait needs a whole non-negative number of frames");
    command.Type = Kind::WaitFrames;
    command.Frames = *frames;
    return command;
}

// Fills the command's fields from its numbers, in the order the grammar lists them.
LineResult ApplyNumbers(Command command, const std::vector<float>& numbers, std::size_t required)
{
    // ParseCommand has already checked the count, and the table allows at most one optional
    // number, so an extra number is the last one. For "drag 0 0 100 0 30", five numbers against
    // four required make 30 the frame count.
    const bool hasOptional = numbers.size() > required;
    const float optional = hasOptional ? numbers.back() : 0;
    auto frameCount = [&](int fallback) -> std::optional<int> {
        if (!hasOptional)
            return fallback;
        // The range is checked before the cast, since converting a float that does not fit an int
        // is undefined. A fraction such as 2.5 fails the floor comparison.
        if (optional < 1 || optional > MaxFrames || optional != std::floor(optional))
            return std::nullopt;
        return static_cast<int>(optional);
    };
    // Commands without numbers, such as back, skip this and keep the default position.
    if (required >= 2)
        command.From = { numbers[0], numbers[1] };
    switch (command.Type) {
    case Kind::Drag: {
        command.To = { numbers[2], numbers[3] };
        const auto frames = frameCount(DefaultDragFrames);
        if (!frames)
            return Bad("drag frames must be a whole number of at least 1");
        command.Frames = *frames;
        break;
    }
    case Kind::LongPress:
        command.Amount = hasOptional ? optional : DefaultLongPressSeconds;
        if (command.Amount <= 0 || command.Amount * 1000 > MaxFrames)
            return Bad("longpress seconds must be above 0");
        break;
    case Kind::Pinch: {
        command.Amount = numbers[2];
        if (command.Amount <= 0)
            return Bad("pinch scale must be above 0");
        const auto frames = frameCount(DefaultPinchFrames);
        if (!frames)
            return Bad("pinch frames must be a whole number of at least 1");
        command.Frames = *frames;
        break;
    }
    // The delta may have either sign, and zero is accepted too.
    case Kind::Scroll:
        command.Amount = numbers[2];
        break;
    default:
        break;
    }
    return command;
}

LineResult ParseCommand(Command command, std::string_view text)
{
    const auto words = Words(text);
    // Needs a trimmed line that is neither empty nor a comment, which ParseScript ensures;
    // otherwise there would be no first word.
    const std::string& name = words.front();
    if (name == "log") {
        // The pattern is cut from the line itself, not from the words, so inner spaces and #
        // survive: "log saved # 3" looks for "saved # 3".
        const auto pattern = Trim(text.substr(3));
        if (pattern.empty())
            return Bad("log needs a pattern");
        // The regex compiler reads repeat counts and back-references into a long without an overflow
        // check: a number that long is never meant.
        if (HasLongNumber(pattern))
            return Bad("the pattern holds a number of more than 6 digits");
        try {
            // Compiled only to test it; the command keeps the text. A bad pattern is thus reported
            // with its line instead of halfway through a run.
            std::regex check { std::string(pattern), std::regex::ECMAScript };
        } catch (const std::regex_error& error) {
            return Bad(std::string("the pattern is not a valid regular expression (") + error.what() + ")");
        }
        command.Type = Kind::Log;
        command.Argument = std::string(pattern);
        return command;
    }
    if (name == "wait")
        return ParseWait(std::move(command), words);
    if (name == "sleep")
        return ParseSleep(std::move(command), words);
    if (name == "key") {
        if (words.size() != 2 || !Platform::Input::KeyCommandNamed(words[1]))
            return Bad("key takes one of undo, redo, zoom-in, zoom-out, left, right, up, down, fit, fullscreen");
        command.Type = Kind::Key;
        command.Argument = words[1];
        return command;
    }
    if (name == "screenshot") {
        // The length check refuses a bare ".png". A path with a space splits into more words and
        // is refused as well.
        if (words.size() != 2 || words[1].size() <= 4 || !words[1].ends_with(".png"))
            return Bad("screenshot takes one path ending in .png");
        command.Type = Kind::Screenshot;
        command.Argument = words[1];
        return command;
    }
    const auto shape = Shapes().find(name);
    if (shape == Shapes().end())
        return Bad("unknown command \"" + name + "\"");
    const auto [type, required, optional] = shape->second;
    const std::size_t given = words.size() - 1;
    if (given < required || given > required + optional)
        return Bad(name + " takes " + std::to_string(required)
            + (optional ? " or " + std::to_string(required + optional) : std::string()) + " numbers");
    std::vector<float> numbers;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const auto number = ParseFloat(words[i]);
        if (!number)
            return Bad("\"" + words[i] + "\" is not a number");
        numbers.push_back(*number);
    }
    command.Type = type;
    return ApplyNumbers(std::move(command), numbers, required);
}

Expected<ScreenSize, std::string> ParseScreen(const std::vector<std::string>& words)
{
    const std::string usage = "screen takes WIDTHxHEIGHT in pixels";
    if (words.size() != 2)
        return Bad(usage);
    // "1080x1920" splits at index 4 into 1080 and 1920. In "1x2x3" the second part is "2x3", which
    // ParseInt refuses.
    const auto cross = words[1].find('x');
    if (cross == std::string::npos)
        return Bad(usage);
    const auto width = ParseInt(std::string_view(words[1]).substr(0, cross));
    const auto height = ParseInt(std::string_view(words[1]).substr(cross + 1));
    if (!width || !height || *width <= 0 || *height <= 0 || *width > 16384 || *height > 16384)
        return Bad(usage);
    return ScreenSize { *width, *height };
}

} // namespace

Expected<Script> ParseScript(std::string_view text)
{
    Script script;
    int lineNumber = 0;
    // Blank and comment lines leave this set, so they may come before the screen line. A second
    // screen line is refused like any late one.
    bool first = true;
    std::istringstream stream { std::string(text) };
    for (std::string rawLine; std::getline(stream, rawLine);) {
        ++lineNumber;
        const auto line = Trim(rawLine);
        if (line.empty() || line.front() == '#')
            continue;
        auto fail = [&](const std::string& reason) {
            return Fail(
                Error::Kind::Parse, "line " + std::to_string(lineNumber) + " \"" + std::string(line) + "\": " + reason);
        };
        // Whole-line comments were skipped above and may hold such characters; a comment at the
        // end of a command line may not.
        if (HasControlCharacter(line))
            return fail("the line holds a control character");
        const auto words = Words(line);
        if (words.front() == "screen") {
            if (!first)
                return fail("screen must be the first command");
            auto size = ParseScreen(words);
            if (!size)
                return fail(size.GetError());
            script.Screen = *size;
            first = false;
            continue;
        }
        first = false;
        Command command;
        command.Line = lineNumber;
        // The line is a view into rawLine, which the next getline overwrites, so the command needs
        // its own copy.
        command.Text = std::string(line);
        auto parsed = ParseCommand(std::move(command), line);
        if (!parsed)
            return fail(parsed.GetError());
        script.Commands.push_back(std::move(*parsed));
    }
    return script;
}

// A read error keeps its kind and names the file, while a parse error comes back as ParseScript
// made it, with the line but not the path.
Expected<Script> ParseScriptFile(const std::filesystem::path& path)
{
    auto text = Platform::Storage::ReadTextFile(path.string());
    if (!text)
        return Fail(text.GetError().ErrorKind, "script " + path.string() + " not read: " + text.GetError().Message);
    return ParseScript(*text);
}

} // namespace Tintara::App::Script
