/*
 * Provides a small known picture and a test fixture that runs the real textures model and
 * colouring controller on it. Tests change the shared variables, send pointer commands and move a
 * manual clock; the controller reacts and writes into the model's textures. The result is read
 * back either from the model on the CPU or from a GPU render, and the two can be compared pixel by
 * pixel. Set-up has a fixed order: tier, model, tool, controller, then the picture.
 */
#pragma once

#include "FakeTexturesLoadService.h"
#include "GpuTest.h"
#include "coloring/coloring/ColoringBook.h"
#include "coloring/model/ColorRules.h"
#include "coloring/model/ColoringBookConstants.h"
#include "coloring/model/TexturesModel.h"
#include "platform/core/Log.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <memory>
#include <string>
#include <vector>

namespace Tintara::Testing {

using namespace Game::Src::ColoringBook;
using Game::Src::ColoringBook::Coloring::ColoringBook;
using Game::Src::Services::DeviceTierDetector;
using Platform::Core::Color;
using Platform::Core::Color32;
using Platform::Core::Vector2;
using Platform::Gfx::Texture;
using Platform::Gfx::TexturePtr;

// A 64 x 64 picture of six segments in a 3 x 2 grid, split by one-pixel lines at x = 21, x = 42 and y = 32.
struct FixturePicture {
    static constexpr int Side = 64;
    struct Segment {
        Color32 Id; // R, G = lookup pixel, B = size
        Vector2 Center;
    };
    // Segment 4 has size 0: the smallest encodable size stands in.
    static std::vector<Segment> Segments()
    {
        // The centres follow from the lines: column 0 covers pixels 0 to 20, centre 10.5; column 1
        // covers 22 to 41, centre 32; column 2 covers 43 to 63, centre 53.5. The rows cover 0 to
        // 31 and 33 to 63, with centres 16 and 48.5. Each lookup pixel is different, so no two
        // segments share a stored colour.
        return {
            { { 10, 5, 128 }, { 10.5f / 64, 16.f / 64 } },
            { { 30, 12, 77 }, { 32.f / 64, 16.f / 64 } },
            { { 50, 19, 51 }, { 53.5f / 64, 16.f / 64 } },
            { { 70, 26, 153 }, { 10.5f / 64, 48.5f / 64 } },
            { { 90, 33, 0 }, { 32.f / 64, 48.5f / 64 } },
            { { 110, 40, 102 }, { 53.5f / 64, 48.5f / 64 } },
        };
    }
    static bool IsLine(int x, int y) { return x == 21 || x == 42 || y == 32; }
    // Valid only where IsLine is false, because a line pixel would be counted with the segment
    // after it. Pixel (50, 40) gives 2 + 3 = 5.
    static int SegmentAt(int x, int y) { return (x < 21 ? 0 : x < 42 ? 1 : 2) + (y < 32 ? 0 : 3); }
    // The half pixel moves the position from the pixel's corner to its middle, so pixel 0 maps to
    // 0.5 / 64 rather than 0.
    static Vector2 PixelCenter(int x, int y) { return { (x + 0.5f) / Side, (y + 0.5f) / Side }; }

    static TexturePtr SegmentMap()
    {
        auto texture = Texture::Create(Side, Side, Platform::Gfx::TextureFormat::RGB8);
        const auto segments = Segments();
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                texture->SetPixel(x, y, IsLine(x, y) ? Color32 { 255, 255, 0 } : segments[SegmentAt(x, y)].Id);
        return texture;
    }
    static TexturePtr Outlines()
    {
        auto texture = Texture::Create(Side, Side, Platform::Gfx::TextureFormat::RGBA8);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                texture->SetPixel(x, y, IsLine(x, y) ? Color32 { 0, 0, 0, 255 } : Color32 { 0, 0, 0, 0 });
        return texture;
    }
};

// Records the calls so that tests can check how often, and with what argument, the controller
// reported something.
class FakeAnalytics : public Coloring::IColoringAnalytics {
public:
    int MultipleSegments = 0;
    std::vector<int> UndoClicks;
    void BatchColoringColoredMultipleSegments() override { ++MultipleSegments; }
    void UndoButtonClicked(int redoSteps) override { UndoClicks.push_back(redoSteps); }
};

// Collects log lines while alive.
class LogCapture {
public:
    // The sink lambda holds `this`, so the object has to stay at the same address while it is
    // subscribed.
    LogCapture()
        : _sink(Platform::Core::Log::AddSink(
            [this](Platform::Core::LogLevel, std::string_view line) { Lines.emplace_back(line); }))
    {
    }
    // Counts matching lines, not matches: a line that contains the text twice adds one, and an
    // empty text matches every line.
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const auto& line : Lines)
            count += line.find(text) != std::string::npos;
        return count;
    }
    std::vector<std::string> Lines;

private:
    // Declared after Lines because members are destroyed in reverse order: the subscription goes
    // first, while the vector it writes to still exists.
    Platform::Rx::Subscription _sink;
};

// The real textures model and coloring controller on the fixture picture, with a manual frame clock.
class ColoringTest : public GpuTest {
protected:
    using Tier = DeviceTierDetector::Tier;

    // Called from SetUp, when the object is fully built, so an override in a derived fixture takes
    // effect.
    virtual Tier DeviceTier() const { return Tier::Low; }

    void SetUp() override
    {
        GpuTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be checked here
        // before anything uses the device.
        if (IsSkipped())
            return;
        // The tier is forced, so no function that reads device facts is needed.
        tier = std::make_unique<DeviceTierDetector>(nullptr, DeviceTier());
        parameters.UserImage = std::make_shared<Game::Src::Model::UserImage>();
        // SceneTime reads the manual clock, so animated colours change only when a test moves the
        // frames on.
        model = std::make_unique<Model::TexturesModel>(Model::TexturesModel::Dependencies { .Device = Device(),
            .TexturesLoadService = service,
            .Parameters = parameters,
            .DeviceTierDetector = *tier,
            .HighTierDeviceTextureResolution = highResolution,
            .MediumTierDeviceTextureResolution = mediumResolution,
            .AssetsFolder = TINTARA_TEST_ASSETS,
            .SceneTime = [this] { return static_cast<float>(frames.Time()); } });
        // A fatal failure in SetUp keeps googletest from running the test body, so tests may use
        // the model without checking it.
        ASSERT_TRUE(model->Load());
        // The tool model works on the fixture's own variables, so setting mainColor or toolType in
        // a test is enough to change what the controller uses.
        tool = std::make_unique<Model::SelectedColoringToolModel>(mainColor, secondaryColor, toolType);
        tool->SelectedBrush = MakeBrush();
        // The same value as currentZoom's initial 18, so both zooms start out equal.
        referenceZoom.ConstantValue = 18.f;
        // TouchCount reads `touches` at the moment it is asked, which is why the input helpers set
        // it before they send a command. The fixed seed makes random choices repeat from run to
        // run.
        book = std::make_unique<ColoringBook>(ColoringBook::Dependencies { .UndoCommand = undo,
            .RedoCommand = redo,
            .UndoAvailable = undoAvailable,
            .RedoAvailable = redoAvailable,
            .ColoringTool = *tool,
            .TexturesModel = *model,
            .CurrentCameraZoom = currentZoom,
            .ReferenceCameraZoom = referenceZoom,
            .DeviceTierDetector = *tier,
            .OnDraggedCommand = dragged,
            .OnPointerDownCommand = pointerDown,
            .OnPointerUpCommand = pointerUp,
            .BrushIgnoreSegments = ignoreSegments,
            .ColoredCommand = colored,
            .Analytics = analytics,
            .Frames = frames,
            .TouchCount = [this] { return touches; },
            .RandomSeed = 1234u });
        book->Init();
        LoadPicture();
    }

    // Puts a blank picture into the model. The paint resolutions are set up first, and the paint
    // textures are created last, once the segment map and colour textures are in place.
    void LoadPicture()
    {
        model->InitPaintTextureResolutions();
        model->ChangesCount = 0;
        model->TextureSegments.ForceSetValue(FixturePicture::SegmentMap());
        model->TextureOutlines.ForceSetValue(FixturePicture::Outlines());
        model->TextureColors.ForceSetValue(model->GetDefaultTexture(Game::Src::Model::TextureType::Colors));
        model->TextureSecondaryColors.ForceSetValue(
            model->GetDefaultTexture(Game::Src::Model::TextureType::ColorsSecondary));
        model->TextureEffects.ForceSetValue(model->GetDefaultTexture(Game::Src::Model::TextureType::Effects));
        ASSERT_TRUE(model->CreatePaintTextures(nullptr));
    }

    // A hard 16-pixel disc about 5 picture pixels wide on the 512 paint layer.
    static Model::ColoringBrushPtr MakeBrush()
    {
        auto brush = std::make_shared<Model::ColoringBrush>();
        brush->Id = 1;
        brush->BrushSize = 1.25f;
        brush->BrushMinDistance = 0.02f;
        auto stamp = Texture::Create(16, 16, Platform::Gfx::TextureFormat::RGBA8);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Measured from the pixel's middle to the stamp's centre at 8. Pixel (0, 8) gives
                // 56.25 + 0.25 = 56.5, inside 64; the corner (0, 0) gives 112.5, outside. Alpha is
                // 255 or 0 with no soft rim, so an opaque stroke leaves exactly 255.
                const float dx = x + 0.5f - 8.f, dy = y + 0.5f - 8.f;
                stamp->SetPixel(x, y, { 255, 255, 255, static_cast<std::uint8_t>(dx * dx + dy * dy < 64.f ? 255 : 0) });
            }
        brush->BrushTexture = stamp;
        return brush;
    }

    void SetTool(Model::ToolType t, Color main, Color secondary)
    {
        // The tool has to change before the colours. Selecting Outlines overwrites mainColor with
        // the outline colour, and while Outlines is still selected a new main colour would
        // recolour the outlines.
        toolType.SetCurrentValue(t);
        mainColor.SetCurrentValue(main);
        secondaryColor.SetCurrentValue(secondary);
    }

    void Step(double seconds = 1.0 / 60.0) { frames.Step(seconds); }
    void Advance(double seconds) { frames.Advance(seconds); }

    // Holds the pointer for a single frame, far too short for a long press. The count drops to 0
    // after the up command, and the last step gives the controller one frame without a touch.
    void Tap(Vector2 p)
    {
        touches = 1;
        pointerDown.Execute(p);
        Step();
        pointerUp.Execute(p);
        touches = 0;
        Step();
    }
    // Down at `from`, `steps` drags to `to`, up at `to`, one frame apart.
    void Stroke(Vector2 from, Vector2 to, int steps)
    {
        touches = 1;
        pointerDown.Execute(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            // Starting at 1 skips `from`, and the last drag lands on `to`. From x = 0.08 to 0.24
            // in 4 steps the drags are at 0.12, 0.16, 0.20 and 0.24. The cast prevents an integer
            // division, which would give 0 until the last step. With 0 steps there is no drag at
            // all.
            dragged.Execute(from + (to - from) * (static_cast<float>(i) / steps));
            Step();
        }
        pointerUp.Execute(to);
        touches = 0;
        Step();
    }

    // Renders at the picture's own size, so one output pixel matches one picture pixel. The new
    // material has no fill animation switched on.
    TexturePtr Render()
    {
        auto material = model->CreateCombineMaterial();
        return model->CreateFinalTexture(FixturePicture::Side, model->TextureSegments.CurrentValue(),
            model->TextureOutlines.CurrentValue(), model->TextureColors.CurrentValue(),
            model->TextureSecondaryColors.CurrentValue(), model->PaintTexture.CurrentValue(),
            model->TextureEffects.CurrentValue(), *material);
    }

    // The CPU colour rule plus the line art in the outline colour, at a pixel centre.
    Color ExpectedPixel(int x, int y)
    {
        const Vector2 p = FixturePicture::PixelCenter(x, y);
        Color color = model->GetCombinedColor(p);
        // The model keeps no CPU copy of the line art; the fixture's own is the same.
        static const TexturePtr lineArt = FixturePicture::Outlines();
        const Color outline = Color::FromColor32(lineArt->GetPixel(x, y));
        // Coverage is alpha times darkness, and the three weights add up to 1. Opaque black gives
        // 1 and shows the outline colour; a transparent pixel gives 0 and keeps the fill; opaque
        // white would give 0 too.
        const float coverage = outline.a * (1.f - (0.299f * outline.r + 0.587f * outline.g + 0.114f * outline.b));
        const Color line = model->GetOutlineColor();
        return Color::Lerp(color, { line.r, line.g, line.b, 1.f }, coverage);
    }

    // Every pixel of the render equals the CPU rule within one step per channel.
    void ExpectRenderMatchesCpu(const std::string& what)
    {
        const auto rendered = Render();
        ASSERT_TRUE(rendered) << what;
        int mismatches = 0;
        for (int y = 0; y < FixturePicture::Side; ++y)
            for (int x = 0; x < FixturePicture::Side; ++x) {
                // Both sides are compared as 8-bit values, and one step of difference allows for
                // rounding. The subtraction is done in int, so a smaller left side does not wrap
                // around. Alpha is not compared.
                const Color32 expected = ExpectedPixel(x, y).ToColor32();
                const Color32 actual = rendered->GetPixel(x, y);
                const bool close = std::abs(expected.r - actual.r) <= 1 && std::abs(expected.g - actual.g) <= 1
                    && std::abs(expected.b - actual.b) <= 1;
                // The increment runs for each pixel that is off, but only the first five are
                // printed, so a broken shader does not flood the log with up to 4096 messages.
                if (!close && ++mismatches <= 5)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") rendered " << int(actual.r) << ","
                                  << int(actual.g) << "," << int(actual.b) << " expected " << int(expected.r) << ","
                                  << int(expected.g) << "," << int(expected.b);
            }
        EXPECT_EQ(mismatches, 0) << what;
    }

    Color32 PaintPixelAt(Vector2 p) { return model->GetPaintMapColor(p).ToColor32(); }

    // Members are destroyed in reverse order, so the clock, variables and commands declared up
    // here outlive the book, tool and model that were built on them. Keep those three at the end,
    // in this order.
    Platform::Rx::ManualFrameScheduler frames;
    FakeTexturesLoadService service;
    FakeAnalytics analytics;
    Model::ColoringBookParameters parameters;
    std::unique_ptr<DeviceTierDetector> tier;
    Brelk::Variables::IntVariable highResolution { "high", 2048 };
    Brelk::Variables::IntVariable mediumResolution { "medium", 1024 };
    Brelk::Variables::ColorVariable mainColor { "main", Color { 1, 1, 1, 1 } };
    Brelk::Variables::ColorVariable secondaryColor { "secondary", Color { 1, 1, 1, 1 } };
    Brelk::Variables::ToolTypeVariable toolType { "tool", Model::ToolType::Fill };
    Brelk::Variables::BoolVariable undoAvailable { "undoAvailable", false };
    Brelk::Variables::BoolVariable redoAvailable { "redoAvailable", false };
    Brelk::Variables::BoolVariable ignoreSegments { "ignoreSegments", false };
    Brelk::Variables::FloatVariable currentZoom { "zoom", 18.f };
    Brelk::Variables::FloatReference referenceZoom;
    Variables::Source::Commands::Command<> undo, redo;
    Variables::Source::Commands::Vector2Command dragged, pointerDown, pointerUp;
    Variables::Source::Commands::IntCommand colored;
    // Number of fingers down, as the controller sees it. A test that sends pointer commands itself
    // has to set and clear it.
    int touches = 0;
    std::unique_ptr<Model::TexturesModel> model;
    std::unique_ptr<Model::SelectedColoringToolModel> tool;
    std::unique_ptr<ColoringBook> book;
};

// Inline, so that the header can define these colours once for all the test files that include it.
inline const Color Red { 1, 0, 0, 1 };
inline const Color Blue { 0, 0, 1, 1 };
inline const Color Green { 0, 1, 0, 1 };
inline const Color White { 1, 1, 1, 1 };

} // namespace Tintara::Testing
