/*
 * Holds the state of one scripted paint run: the options and graphics device it borrows, a frame
 * scheduler moved by hand, the variables and commands that stand between the tools and the
 * coloring code, and the models built on top of them. Load takes the two picture textures, Execute
 * carries out one script command at a time, and WriteOutput produces the result at a given side.
 * Load and WriteOutput report failure through their return value, while Execute answers with a
 * bool. The session keeps references to its constructor arguments, so both must outlive it.
 */
#pragma once

#include "coloring/coloring/ColoringBook.h"
#include "coloring/model/BrushLibrary.h"
#include "coloring/model/TexturesModel.h"
#include "commands/paint_files.h"
#include "commands/paint_script.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/rx/ManualFrameScheduler.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Tools::Cli::Paint {

struct PaintOptions {
    std::filesystem::path Segments, Outlines, Script, Out, Assets;
    std::optional<std::filesystem::path> Work;
    std::string Name = "work";
    // Tier and Size stay empty when not given, so the code that reads them can tell an absent
    // option from a chosen value.
    std::optional<Game::Src::Services::DeviceTierDetector::Tier> Tier;
    std::optional<int> Size;
};

// The real engine on one picture: the textures model and coloring controller on a manual frame clock
// that advances one frame per script line.
class PaintSession {
public:
    PaintSession(const PaintOptions& options, Platform::Gfx::GraphicsDevice& device);
    ~PaintSession();

    // Loads the picture (and the saved work with --work); the error says what is wrong with which file.
    Platform::Core::Expected<void> Load(Platform::Gfx::TexturePtr segments, Platform::Gfx::TexturePtr outlines);
    // False when the command cannot run (message printed).
    bool Execute(const ScriptCommand& command);
    Platform::Core::Expected<void> WriteOutput(int size);

private:
    Platform::Core::Expected<Platform::Gfx::TexturePtr> LoadWorkTexture(Game::Src::Model::TextureType type);
    Platform::Core::Expected<void> LoadWork();
    // One call stands for one frame; the default step is 1/60 s, about 16.7 ms, and does not
    // depend on how long the work really takes.
    void Frame(double seconds = 1.0 / 60.0);
    void Pointer(ScriptCommand::Kind kind, Platform::Core::Vector2 position);

    // A reference and not a copy: passing a temporary PaintOptions would leave this dangling once
    // the constructor call ends.
    const PaintOptions& _options;
    Platform::Gfx::GraphicsDevice& _device;
    Platform::Rx::ManualFrameScheduler _frames;
    WorkFolderSaver _saver;
    Game::Src::ColoringBook::Model::ColoringBookParameters _parameters;
    std::unique_ptr<Game::Src::Services::DeviceTierDetector> _tier;
    Brelk::Variables::IntVariable _highResolution { "HighTierDeviceTextureResolution", 2048 };
    Brelk::Variables::IntVariable _mediumResolution { "MediumTierDeviceTextureResolution", 1024 };
    Brelk::Variables::ColorVariable _mainColor { "MainColor", Platform::Core::Color { 0, 0, 0, 1 } };
    Brelk::Variables::ColorVariable _secondaryColor { "SecondaryColor", Platform::Core::Color { 0, 0, 0, 1 } };
    Brelk::Variables::ToolTypeVariable _tool { "Tool", Game::Src::ColoringBook::Model::ToolType::Fill };
    Brelk::Variables::BoolVariable _undoAvailable { "UndoAvailable", false };
    Brelk::Variables::BoolVariable _redoAvailable { "RedoAvailable", false };
    Brelk::Variables::BoolVariable _ignoreSegments { "BrushIgnoreSegments", false };
    Brelk::Variables::FloatVariable _currentZoom { "CurrentCameraZoom", 18.f };
    Brelk::Variables::FloatReference _referenceZoom;
    Variables::Source::Commands::Command<> _undo, _redo;
    Variables::Source::Commands::Vector2Command _dragged, _pointerDown, _pointerUp;
    Variables::Source::Commands::IntCommand _colored;
    // The interface has to be implemented, but a command line run has nobody to report to, so both
    // events are dropped. The overrides are private here and are still reachable through the base
    // interface.
    class NoAnalytics : public Game::Src::ColoringBook::Coloring::IColoringAnalytics {
        void BatchColoringColoredMultipleSegments() override { }
        void UndoButtonClicked(int) override { }
    } _analytics;
    int _touches = 0;
    std::optional<Game::Src::ColoringBook::Model::BrushLibrary> _brushes;
    std::unique_ptr<Game::Src::ColoringBook::Model::TexturesModel> _model;
    std::unique_ptr<Game::Src::ColoringBook::Model::SelectedColoringToolModel> _toolModel;
    // Members are destroyed in reverse order, so the book goes first, then the tool model, the
    // textures model and the brushes, and only then the variables, commands, saver and scheduler
    // above. Keep new members that these objects refer to above them.
    std::unique_ptr<Game::Src::ColoringBook::Coloring::ColoringBook> _book;
};

// tintara-cli paint ...; `device` is an existing graphics device, or nullptr to make one.
int RunPaint(const std::vector<std::string>& args, Platform::Gfx::GraphicsDevice* device);

} // namespace Tools::Cli::Paint
