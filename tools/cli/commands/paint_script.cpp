/*
 * Turns script text into a list of commands and converts colours to and from hex text. ParseScript
 * cuts the text into lines, splits each into words, drops comments and passes the rest to
 * ParseLine, which chooses a parser by the first word. Argument counts, number ranges and tool
 * names are settled here, so the session can run the commands without checking them again. Whether
 * a brush id exists is left to the session, which has the brush library.
 */
#include "commands/paint_script.h"

#include "coloring/model/SelectedColoringToolModel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Tools::Cli::Paint {

using Platform::Core::Color;
using Platform::Core::Error;
using Platform::Core::Expected;
using Platform::Core::Fail;
using Kind = ScriptCommand::Kind;

namespace {

// Splits at whitespace, which includes '\r', so scripts with Windows line ends parse alike. A
// blank line gives an empty list.
std::vector<std::string> Words(std::string_view line)
{
    std::vector<std::string> words;
    std::istringstream stream { std::string(line) };
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

bool ParseNumber(const std::string& text, double& value)
{
    // from_chars ignores the locale, so the decimal sign is a point everywhere. The end test
    // refuses "12px", and isfinite refuses "inf" and "nan", which from_chars itself accepts.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Checks the index itself, so callers may ask for a word before they have checked the word count.
Expected<double> Number(const std::vector<std::string>& words, std::size_t index)
{
    double value = 0;
    if (index >= words.size() || !ParseNumber(words[index], value))
        return Fail(Error::Kind::Parse, "expected a number");
    return value;
}

// Coordinates are not limited to 0..1; a position outside the picture is passed on as written.
Expected<Platform::Core::Vector2> Point(const std::vector<std::string>& words, std::size_t index)
{
    auto x = Number(words, index);
    auto y = Number(words, index + 1);
    if (!x || !y)
        return Fail(Error::Kind::Parse, "expected X Y");
    return Platform::Core::Vector2 { static_cast<float>(*x), static_cast<float>(*y) };
}

Expected<bool> OnOff(const std::vector<std::string>& words)
{
    if (words.size() == 2 && (words[1] == "on" || words[1] == "off"))
        return words[1] == "on";
    return Fail(Error::Kind::Parse, "expected on or off");
}

Expected<ScriptCommand> ParsePointer(Kind kind, const std::vector<std::string>& words)
{
    if (words.size() != 3)
        return Fail(Error::Kind::Parse, "expected " + words[0] + " X Y");
    TINTARA_TRY_ASSIGN(auto point, Point(words, 1));
    ScriptCommand command { kind };
    command.From = point;
    return command;
}

Expected<ScriptCommand> ParseStroke(const std::vector<std::string>& words)
{
    if (words.size() != 5 && words.size() != 6)
        return Fail(Error::Kind::Parse, "expected stroke X1 Y1 X2 Y2 [STEPS]");
    auto from = Point(words, 1);
    auto to = Point(words, 3);
    if (!from || !to)
        return Fail(Error::Kind::Parse, "expected stroke X1 Y1 X2 Y2 [STEPS]");
    ScriptCommand command { Kind::Stroke };
    command.From = *from;
    command.To = *to;
    // Number of drag steps when STEPS is left out.
    command.Number = 10;
    if (words.size() == 6) {
        auto steps = Number(words, 5);
        // The range is tested on the double, before the cast to int. "10.0" passes as 10, while
        // "2.5" fails because floor changes it.
        if (!steps || *steps < 1 || *steps > 10000 || std::floor(*steps) != *steps)
            return Fail(Error::Kind::Parse, "STEPS must be a whole number from 1 to 10000");
        command.Number = static_cast<int>(*steps);
    }
    return command;
}

Expected<ScriptCommand> ParseColor(const std::vector<std::string>& words)
{
    if (words.size() != 2 && words.size() != 3)
        return Fail(Error::Kind::Parse, "expected color #RRGGBB[AA] [#RRGGBB[AA]]");
    auto main = ParseHexColor(words[1]);
    // With a single colour, the secondary one is a copy of the main one.
    auto secondary = ParseHexColor(words.size() == 3 ? words[2] : words[1]);
    if (!main || !secondary)
        return Fail(Error::Kind::Parse, "bad colour, expected #RRGGBB or #RRGGBBAA");
    ScriptCommand command { Kind::Color };
    command.Main = *main;
    command.Secondary = *secondary;
    return command;
}

// Both limits are inclusive, so "wait 0" is valid while "zoom 0" is below its minimum of 0.01.
// to_string prints six decimals, so the zoom message reads "from 0.010000 to 100.000000".
Expected<ScriptCommand> ParseValue(Kind kind, const std::vector<std::string>& words, double min, double max)
{
    auto value = Number(words, 1);
    if (words.size() != 2 || !value || *value < min || *value > max)
        return Fail(Error::Kind::Parse,
            "expected " + words[0] + " with a number from " + std::to_string(min) + " to " + std::to_string(max));
    ScriptCommand command { kind };
    command.Value = *value;
    return command;
}

// Needs at least one word, as words[0] is read straight away; ParseScript skips empty lines for
// this reason. Names are case-sensitive.
Expected<ScriptCommand> ParseLine(const std::vector<std::string>& words)
{
    const std::string& name = words[0];
    auto bare = [&](Kind kind) -> Expected<ScriptCommand> {
        if (words.size() != 1)
            return Fail(Error::Kind::Parse, name + " takes no arguments");
        return ScriptCommand { kind };
    };
    if (name == "tool") {
        // Tests the name with the same lookup the session uses later, which lets Execute
        // dereference the result without a check.
        if (words.size() != 2 || !Game::Src::ColoringBook::Model::SelectedColoringToolModel::ToolFromName(words[1]))
            return Fail(Error::Kind::Parse,
                "expected tool NAME (Fill, Brush, GradientRadial, AnimatedGradientRadial, "
                "GradientLinear, AnimatedGradientLinear, Outlines, TextureBrush)");
        ScriptCommand command { Kind::Tool };
        command.Text = words[1];
        return command;
    }
    if (name == "color")
        return ParseColor(words);
    if (name == "brush") {
        auto id = Number(words, 1);
        if (words.size() != 2 || !id || std::floor(*id) != *id)
            return Fail(Error::Kind::Parse, "expected brush ID");
        ScriptCommand command { Kind::Brush };
        command.Number = static_cast<int>(*id);
        return command;
    }
    if (name == "batch" || name == "ignore-segments") {
        TINTARA_TRY_ASSIGN(auto on, OnOff(words));
        ScriptCommand command { name == "batch" ? Kind::Batch : Kind::IgnoreSegments };
        command.On = on;
        return command;
    }
    if (name == "tap")
        return ParsePointer(Kind::Tap, words);
    if (name == "down")
        return ParsePointer(Kind::Down, words);
    if (name == "drag")
        return ParsePointer(Kind::Drag, words);
    if (name == "up")
        return ParsePointer(Kind::Up, words);
    if (name == "pick")
        return ParsePointer(Kind::Pick, words);
    if (name == "stroke")
        return ParseStroke(words);
    if (name == "undo")
        return bare(Kind::Undo);
    if (name == "redo")
        return bare(Kind::Redo);
    if (name == "save")
        return bare(Kind::Save);
    if (name == "wait")
        return ParseValue(Kind::Wait, words, 0.0, 600.0);
    if (name == "zoom")
        return ParseValue(Kind::Zoom, words, 0.01, 100.0);
    return Fail(Error::Kind::Parse, "unknown command '" + name + "'");
}

// '#' starts a comment, except where a colour of a "color" line stands.
std::vector<std::string> WithoutComment(const std::vector<std::string>& words)
{
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& word = words[i];
        const auto hash = word.find('#');
        // A word beginning with '#' counts as a colour only as the first or second argument of
        // "color" and only if it parses. In "color #FF0000 #note" the second word starts a
        // comment, but in "color #FF0000 #facade" it is a valid secondary colour.
        const bool colourSlot = !words.empty() && words[0] == "color" && (i == 1 || i == 2) && hash == 0
            && ParseHexColor(word).HasValue();
        if (hash == std::string::npos || colourSlot) {
            kept.push_back(word);
            continue;
        }
        // Keeps the part before a '#' inside a word, so "undo#twice" becomes "undo". The break
        // then drops the remainder of the line.
        if (hash > 0)
            kept.push_back(word.substr(0, hash));
        break;
    }
    return kept;
}

} // namespace

Expected<std::vector<ScriptCommand>> ParseScript(std::string_view text)
{
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    std::size_t start = 0;
    // The <= gives the text after the last newline its own pass, even when empty. For "undo\n" (5
    // characters) the first pass ends at 4 and sets start to 5; the second sees an empty line and
    // sets start to 6, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before empty lines are skipped, so the numbers match those in a text editor,
        // starting from 1.
        ++lineNumber;
        const auto words = WithoutComment(Words(line));
        if (words.empty())
            continue;
        auto command = ParseLine(words);
        if (!command)
            return Fail(Error::Kind::Parse,
                "line " + std::to_string(lineNumber) + ": " + command.GetError().Message + " in \"" + std::string(line)
                    + "\"");
        command->Line = lineNumber;
        commands.push_back(std::move(*command));
    }
    return commands;
}

Expected<Color> ParseHexColor(std::string_view text)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return Fail(Error::Kind::Parse, "bad colour");
    // Alpha starts at 255, so a colour without AA is opaque.
    unsigned channels[4] = { 0, 0, 0, 255 };
    // Seven characters give three channels and nine give four. "#FF8000" is read as FF, 80 and 00,
    // which become 1.0, 128/255 (about 0.502) and 0.
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        const auto digits = text.substr(1 + i * 2, 2);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + 2, channels[i], 16);
        // The end test catches a pair with only one valid digit: "1G" parses as 1 but stops at the
        // 'G'.
        if (error != std::errc() || end != digits.data() + 2)
            return Fail(Error::Kind::Parse, "bad colour");
    }
    return Color { channels[0] / 255.f, channels[1] / 255.f, channels[2] / 255.f, channels[3] / 255.f };
}

std::string FormatHexColor(Color color)
{
    const auto c = color.ToColor32();
    // Room for '#', eight digits and the terminating null. Alpha is written even when opaque, and
    // ParseHexColor can read the result back.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

} // namespace Tools::Cli::Paint
