/*
 * Feeds script text to the parser and compares the resulting commands or the error message with
 * tables. Good lines are parsed singly through a helper and checked field by field. Bad lines are
 * placed between a comment and a valid command, so the error has to carry the right line number.
 * Further tests cover verbatim arguments, blank lines and comments, the screen line and a file
 * that does not exist.
 */
#include "main/script/ScriptParser.h"

#include <gtest/gtest.h>

namespace Tintara::App::Script {
namespace {

using Kind = Command::Kind;

// Returns a default Command when the text fails to parse or does not give exactly one command, so
// the caller's field checks still have something to compare.
Command ParseOne(const std::string& line)
{
    auto script = ParseScript(line);
    EXPECT_TRUE(script) << line << ": " << (script ? "" : script.GetError().Message);
    if (!script || script->Commands.size() != 1)
        return {};
    return script->Commands.front();
}

// Expected fields of one parsed line. Those a command does not use must keep their zero values, so
// a number stored in the wrong field is noticed.
struct GoodLine {
    std::string Text;
    Kind Type;
    Platform::Core::Vector2 From;
    Platform::Core::Vector2 To;
    int Frames;
    float Amount;
};

TEST(ScriptParser, ReadsEveryCommand)
{
    // The suffix decides what a wait means: "wait 12" fills Frames, "wait 1.5s" fills Amount. An
    // optional last argument replaces a default, so "drag 1 2 3 4 25" takes 25 frames and the
    // shorter form DefaultDragFrames. For a pinch the scale comes before the frames: "0.5 4" gives
    // Amount 0.5 and Frames 4.
    const GoodLine cases[] = {
        { "wait 12", Kind::WaitFrames, {}, {}, 12, 0 },
        { "wait 0", Kind::WaitFrames, {}, {}, 0, 0 },
        { "wait 1.5s", Kind::WaitSeconds, {}, {}, 0, 1.5f },
        { "sleep 2.5", Kind::SleepSeconds, {}, {}, 0, 2.5f },
        { "tap 10 20", Kind::Tap, { 10, 20 }, {}, 0, 0 },
        { "down 1.5 2", Kind::Down, { 1.5f, 2 }, {}, 0, 0 },
        { "move 3 4", Kind::Move, { 3, 4 }, {}, 0, 0 },
        { "up 5 6", Kind::Up, { 5, 6 }, {}, 0, 0 },
        { "drag 1 2 3 4", Kind::Drag, { 1, 2 }, { 3, 4 }, DefaultDragFrames, 0 },
        { "drag 1 2 3 4 25", Kind::Drag, { 1, 2 }, { 3, 4 }, 25, 0 },
        { "longpress 7 8", Kind::LongPress, { 7, 8 }, {}, 0, DefaultLongPressSeconds },
        { "longpress 7 8 0.75", Kind::LongPress, { 7, 8 }, {}, 0, 0.75f },
        { "pinch 100 200 2", Kind::Pinch, { 100, 200 }, {}, DefaultPinchFrames, 2 },
        { "pinch 100 200 0.5 4", Kind::Pinch, { 100, 200 }, {}, 4, 0.5f },
        { "scroll 9 10 -3", Kind::Scroll, { 9, 10 }, {}, 0, -3 },
        { "back", Kind::Back, {}, {}, 0, 0 },
        { "background", Kind::Background, {}, {}, 0, 0 },
        { "foreground", Kind::Foreground, {}, {}, 0, 0 },
        { "quit", Kind::Quit, {}, {}, 0, 0 },
        { "  tap 1 2   # trailing comment", Kind::Tap, { 1, 2 }, {}, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const Command command = ParseOne(c.Text);
        EXPECT_EQ(command.Type, c.Type);
        EXPECT_EQ(command.From, c.From);
        EXPECT_EQ(command.To, c.To);
        EXPECT_EQ(command.Frames, c.Frames);
        EXPECT_FLOAT_EQ(command.Amount, c.Amount);
        // Line numbers start at 1.
        EXPECT_EQ(command.Line, 1);
    }
}

TEST(ScriptParser, KeepsArgumentsVerbatim)
{
    // A colour prefix holds a '#', which must not start a comment inside a pattern.
    const Command log = ParseOne("log ^<color=#F0E68C>Textures Model</color> - .*saved  ");
    // The argument is the rest of the line: its inner spaces stay, the two trailing ones are
    // trimmed.
    EXPECT_EQ(log.Type, Kind::Log);
    EXPECT_EQ(log.Argument, "^<color=#F0E68C>Textures Model</color> - .*saved");

    const Command shot = ParseOne("screenshot shots/menu.png");
    EXPECT_EQ(shot.Type, Kind::Screenshot);
    EXPECT_EQ(shot.Argument, "shots/menu.png");
}

TEST(ScriptParser, ScreenCommentsAndLineNumbers)
{
    auto script = ParseScript("# a tour\n\nscreen 360x640\r\ntap 1 2\n   \n# done\nquit\n");
    ASSERT_TRUE(script) << script.GetError().Message;
    ASSERT_TRUE(script->Screen);
    EXPECT_EQ(script->Screen->Width, 360);
    EXPECT_EQ(script->Screen->Height, 640);
    ASSERT_EQ(script->Commands.size(), 2u);
    EXPECT_EQ(script->Commands[0].Line, 4);
    EXPECT_EQ(script->Commands[0].Text, "tap 1 2");
    EXPECT_EQ(script->Commands[1].Line, 7);

    // An empty script is valid; it is not treated as an error.
    auto empty = ParseScript("");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->Screen);
    EXPECT_TRUE(empty->Commands.empty());
}

TEST(ScriptParser, BadLinesNameTheirNumberAndText)
{
    // Each bad line is paired with a fragment of the reason it must give. Some would pass a looser
    // parser: "nan" is a number to the C library, "1 2px" starts with one, 99999999999 does not
    // fit in 32 bits, and ".png" has the ending but no name. Long digit runs in a pattern are
    // refused by their length, whether they are a repeat count or a back-reference.
    const std::pair<std::string, std::string> cases[] = {
        { "tapp 1 2", "unknown command" },
        { "tap 1", "takes 2" },
        { "tap 1 2 3", "takes 2" },
        { "tap x 2", "not a number" },
        { "tap 1 2px", "not a number" },
        { "tap nan 2", "not a number" },
        { "drag 1 2 3", "takes 4 or 5" },
        { "drag 1 2 3 4 0", "at least 1" },
        { "drag 1 2 3 4 2.5", "at least 1" },
        { "wait", "one count" },
        { "wait -1", "frames" },
        { "wait 1.5", "frames" },
        { "wait 99999999999", "frames" },
        { "wait -2s", "seconds" },
        { "wait 1e30s", "seconds" },
        { "wait s", "seconds" },
        { "longpress 1 2 0", "above 0" },
        { "pinch 1 2 0", "above 0" },
        { "pinch 1 2 -1 3", "above 0" },
        { "scroll 1 2", "takes 3" },
        { "key", "key takes one of" },
        { "key ctrl-z", "key takes one of" },
        { "key undo redo", "key takes one of" },
        { "back now", "takes 0" },
        { "screenshot", "ending in .png" },
        { "screenshot shot.jpg", "ending in .png" },
        { "screenshot .png", "ending in .png" },
        { "log", "needs a pattern" },
        { "log (unclosed", "not a valid regular expression" },
        { "log a{1,99999999999999999999}", "more than 6 digits" },
        { "log (a)\\33333333333333333333", "more than 6 digits" },
        { "screen 360", "WIDTHxHEIGHT" },
        { "screen 0x640", "WIDTHxHEIGHT" },
        { "screen 360x640x2", "WIDTHxHEIGHT" },
    };
    for (const auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        // The header makes the bad line number 2, and the valid quit after it must not rescue the
        // script.
        auto script = ParseScript("# header\n" + line + "\nquit\n");
        ASSERT_FALSE(script);
        const std::string& message = script.GetError().Message;
        EXPECT_EQ(message.rfind("line 2 \"" + line + "\": ", 0), 0u) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
}

// Word splitting and trimming must agree on whitespace: a line of other control characters was
// once trimmed to something that split into no words at all.
TEST(ScriptParser, ControlCharactersMakeABadLine)
{
    // Covers lines made only of control characters, with and without spaces around them, and one
    // in the middle of an otherwise valid tap.
    for (const std::string line : { "\v", "\f", " \v ", "tap 1\f2", "\x01" }) {
        // Escapes the characters, so that the trace stays readable.
        SCOPED_TRACE(testing::PrintToString(line));
        auto script = ParseScript("screen 360x640\n" + line + "\nquit\n");
        ASSERT_FALSE(script);
        EXPECT_EQ(script.GetError().Message.rfind("line 2 ", 0), 0u) << script.GetError().Message;
        EXPECT_NE(script.GetError().Message.find("control character"), std::string::npos) << script.GetError().Message;
    }
}

// Each line is valid alone; only the order is wrong, and the error points at the late screen line.
TEST(ScriptParser, ScreenOnlyAsTheFirstCommand)
{
    auto script = ParseScript("tap 1 2\nscreen 360x640\n");
    ASSERT_FALSE(script);
    EXPECT_NE(script.GetError().Message.find("line 2"), std::string::npos);
    EXPECT_NE(script.GetError().Message.find("first command"), std::string::npos);
}

TEST(ScriptParser, MissingFileIsAnError)
{
    auto script = ParseScriptFile("/nonexistent/folder/tour.txt");
    ASSERT_FALSE(script);
    // There is no line to name here, so the message has to name the path.
    EXPECT_NE(script.GetError().Message.find("/nonexistent/folder/tour.txt"), std::string::npos);
}

} // namespace
} // namespace Tintara::App::Script
