/*
 * Runs the coloring engine without a window, with script commands in place of a user's input. The
 * session owns the command and value objects that the textures model, the tool model and the book
 * are wired to. Execute sets those values or fires those commands and then steps a frame, so the
 * engine can react before the next command. Load has to succeed before Execute is called, and
 * WriteOutput comes last because it releases layers that painting needs.
 */
#include "commands/paint_session.h"

#include "coloring/model/SavedWork.h"
#include "platform/core/Log.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/image/Codec.h"
#include "platform/storage/Files.h"

#include <cstdio>
#include <malloc.h>

namespace Tools::Cli::Paint {

namespace Model = Game::Src::ColoringBook::Model;
using Game::Src::Model::TextureType;
using Platform::Core::Error;
using Platform::Core::Fail;
using Kind = ScriptCommand::Kind;

// Only prepares the values; files are first touched in Load. Without --work the saver gets an
// empty folder, which is why Execute refuses "save" in that case.
PaintSession::PaintSession(const PaintOptions& options, Platform::Gfx::GraphicsDevice& device)
    : _options(options)
    , _device(device)
    , _saver(options.Work.value_or(std::filesystem::path {}))
{
    // Read into locals so that the lambda holds plain copies and does not refer to the device.
    const int level = device.CapabilityLevel();
    const int memory = device.SystemMemoryMb();
    // A desktop run grades itself as the default phone screen of the app.
    _tier = std::make_unique<Game::Src::Services::DeviceTierDetector>(
        [level, memory] {
            return Game::Src::Services::DeviceFacts { 1080, 1920, memory, level, std::nullopt };
        },
        options.Tier);
    _parameters.UserImage = std::make_shared<Game::Src::Model::UserImage>();
    // Loading and saving both ask this one UserImage for their paths, so a later run with the same
    // --name and --work finds the files saved here.
    _parameters.UserImage->colorsFileName = options.Name + "_colors.png";
    // The zoom command multiplies this reference: "zoom 2" sets the current zoom to 36 and "zoom
    // 1" makes the two equal.
    _referenceZoom.ConstantValue = 18.f;
}

PaintSession::~PaintSession()
{
    // The book is missing when Load failed early. It was given the model as a dependency, so it is
    // shut down and destroyed before the model goes.
    if (_book)
        _book->PrepareForQuit();
    _book.reset();
    _model.reset();
}

// Builds the parts in order of dependence: brushes, model, tool model, then the book that uses the
// last two. Pictures and saved work are put in only after the book is initialised. An error leaves
// the session partly built, which the destructor copes with.
Platform::Core::Expected<void> PaintSession::Load(
    Platform::Gfx::TexturePtr segments, Platform::Gfx::TexturePtr outlines)
{
    TINTARA_TRY_ASSIGN(auto brushes, Model::BrushLibrary::Load(_options.Assets));
    _brushes = std::move(brushes);
    // The SceneTime callback captures this, as TouchCount does further down, so the session must
    // not be moved or copied once it is loaded.
    _model = std::make_unique<Model::TexturesModel>(Model::TexturesModel::Dependencies { .Device = _device,
        .TexturesLoadService = _saver,
        .Parameters = _parameters,
        .DeviceTierDetector = *_tier,
        .HighTierDeviceTextureResolution = _highResolution,
        .MediumTierDeviceTextureResolution = _mediumResolution,
        .AssetsFolder = _options.Assets,
        .SceneTime = [this] { return static_cast<float>(_frames.Time()); } });
    if (!_model->Load())
        return Fail(
            Error::Kind::NotFound, "the coloring shaders or images are missing under " + _options.Assets.string());
    _toolModel = std::make_unique<Model::SelectedColoringToolModel>(_mainColor, _secondaryColor, _tool);
    // The library's first brush is in use until the script has a "brush" command.
    _toolModel->SelectedBrush = _brushes->Brushes().front();
    _book = std::make_unique<Game::Src::ColoringBook::Coloring::ColoringBook>(
        Game::Src::ColoringBook::Coloring::ColoringBook::Dependencies { .UndoCommand = _undo,
            .RedoCommand = _redo,
            .UndoAvailable = _undoAvailable,
            .RedoAvailable = _redoAvailable,
            .ColoringTool = *_toolModel,
            .TexturesModel = *_model,
            .CurrentCameraZoom = _currentZoom,
            .ReferenceCameraZoom = _referenceZoom,
            .DeviceTierDetector = *_tier,
            .OnDraggedCommand = _dragged,
            .OnPointerDownCommand = _pointerDown,
            .OnPointerUpCommand = _pointerUp,
            .BrushIgnoreSegments = _ignoreSegments,
            .ColoredCommand = _colored,
            .Analytics = _analytics,
            .Frames = _frames,
            .TouchCount = [this] { return _touches; } });
    _book->Init();

    _model->InitPaintTextureResolutions();
    _model->ChangesCount = 0;
    _model->TextureSegments.ForceSetValue(std::move(segments));
    _model->TextureOutlines.ForceSetValue(std::move(outlines));
    return LoadWork();
}

// A null texture is a success and means nothing was saved: no --work, no path for this type, or no
// such file. A file that exists but cannot be loaded is an error, reported as Invalid whatever the
// cause, so the command exits with the bad image status.
Platform::Core::Expected<Platform::Gfx::TexturePtr> PaintSession::LoadWorkTexture(TextureType type)
{
    if (_options.Work) {
        const auto path = _parameters.UserImage->TexturePath(type, _options.Work->string());
        if (path && std::filesystem::exists(*path)) {
            auto texture = LoadPng(*path);
            if (!texture)
                return Fail(Error::Kind::Invalid, *path + ": " + texture.GetError().Message);
            return *texture;
        }
    }
    return Platform::Gfx::TexturePtr {};
}

Platform::Core::Expected<void> PaintSession::LoadWork()
{
    // The order fixes the indexes used below: 0 is colors, 1 secondary colors, 2 effects.
    TextureType lookups[] = { TextureType::Colors, TextureType::ColorsSecondary, TextureType::Effects };
    Platform::Gfx::TexturePtr loaded[3];
    for (int i = 0; i < 3; ++i) {
        TINTARA_TRY_ASSIGN(auto texture, LoadWorkTexture(lookups[i]));
        if (texture) {
            TINTARA_TRY_ASSIGN(loaded[i], Model::SavedWork::Lookup(texture, texture->Name));
        }
    }
    // Work saved with colors but without a secondary file gets its secondary colors derived from
    // the first. This has to come before the fallback below, which would put the default texture
    // there instead.
    if (!loaded[1] && loaded[0])
        loaded[1] = Model::SavedWork::SecondColorsFrom(*loaded[0]);
    // Each texture falls back to its default on its own, so a work folder may hold only some of
    // the files.
    auto lookup = [&](int i) { return loaded[i] ? loaded[i] : _model->GetDefaultTexture(lookups[i]); };
    _model->TextureColors.ForceSetValue(lookup(0));
    _model->TextureSecondaryColors.ForceSetValue(lookup(1));
    _model->TextureEffects.ForceSetValue(lookup(2));

    TINTARA_TRY_ASSIGN(auto paintMap, LoadWorkTexture(TextureType::PaintMap));
    // With no saved paint map, nullptr is passed and the paint textures are still created.
    if (!_model->CreatePaintTextures(paintMap ? Model::SavedWork::PaintMap(paintMap) : nullptr))
        return Fail(Error::Kind::Invalid, "saved paint map is not a square multiple of 512");
    Frame();
    // Decoding the picture's files left large freed buffers behind.
    malloc_trim(0);
    return {};
}

void PaintSession::Frame(double seconds)
{
    _frames.Step(seconds);
    // Ends the frame's GPU work as presenting a frame does, so the driver's queue does not pile up.
    _device.Finish();
}

// Sends one pointer event and runs one frame for it. The touch count is raised before the down
// command and cleared after the up command, so the engine's TouchCount callback reads 1 while
// either is handled.
void PaintSession::Pointer(Kind kind, Platform::Core::Vector2 position)
{
    switch (kind) {
    case Kind::Down:
        _touches = 1;
        _pointerDown.Execute(position);
        break;
    case Kind::Drag:
        _dragged.Execute(position);
        break;
    default:
        _pointerUp.Execute(position);
        _touches = 0;
        break;
    }
    Frame();
}

// Commands that break out of the switch share the single frame at the end. Those that return true
// have already advanced time themselves. False means the reason has been printed and the script
// must stop.
bool PaintSession::Execute(const ScriptCommand& command)
{
    switch (command.What) {
    case Kind::Tool:
        // The dereference relies on ParseLine having accepted the name.
        _tool.SetCurrentValue(*Model::SelectedColoringToolModel::ToolFromName(command.Text));
        break;
    case Kind::Color:
        _mainColor.SetCurrentValue(command.Main);
        _secondaryColor.SetCurrentValue(command.Secondary);
        break;
    case Kind::Brush: {
        auto brush = _brushes->Find(command.Number);
        if (!brush) {
            std::fprintf(stderr, "paint: line %d: no brush with id %d\n", command.Line, command.Number);
            return false;
        }
        _toolModel->SelectedBrush = brush;
        break;
    }
    case Kind::Batch:
        _toolModel->BatchColoring.ForceSetValue(command.On);
        break;
    case Kind::IgnoreSegments:
        _ignoreSegments.SetCurrentValue(command.On);
        break;
    case Kind::Tap:
        // Press and release take a frame each, so the engine never sees both in the same one.
        Pointer(Kind::Down, command.From);
        Pointer(Kind::Up, command.From);
        return true;
    case Kind::Down:
    case Kind::Drag:
    case Kind::Up:
        Pointer(command.What, command.From);
        return true;
    case Kind::Stroke:
        Pointer(Kind::Down, command.From);
        // Starts at 1 because the press already covers the start point, and the last step lands on
        // the end point. From x 0.2 to 0.6 in 4 steps, the drags go to 0.3, 0.4, 0.5 and 0.6. With
        // press and release, that stroke takes 6 frames. The cast to float avoids an integer
        // division, which would give 0 for all steps but the last.
        for (int i = 1; i <= command.Number; ++i)
            Pointer(Kind::Drag, command.From + (command.To - command.From) * (static_cast<float>(i) / command.Number));
        Pointer(Kind::Up, command.To);
        return true;
    case Kind::Undo:
        _undo.Execute();
        break;
    case Kind::Redo:
        _redo.Execute();
        break;
    case Kind::Wait:
        _frames.Advance(command.Value);
        return true;
    case Kind::Zoom:
        _currentZoom.SetCurrentValue(_referenceZoom.Value() * static_cast<float>(command.Value));
        break;
    case Kind::Pick:
        // Goes to standard output while errors go to standard error, so a caller can collect the
        // picked colours separately.
        std::printf("%s\n", FormatHexColor(_model->GetCombinedColor(command.From)).c_str());
        break;
    case Kind::Save:
        if (!_options.Work) {
            std::fprintf(stderr, "paint: line %d: save needs --work DIR\n", command.Line);
            return false;
        }
        _model->SaveAllTextures(true, Game::Src::Services::ITexturesLoadService::SaveMode::Immediate);
        // The flag can be read at once because the saver writes synchronously. It also covers
        // failures from earlier saves in this session.
        if (_saver.Failed()) {
            std::fprintf(stderr, "paint: line %d: saving failed\n", command.Line);
            return false;
        }
        break;
    }
    Frame();
    return true;
}

// Ends painting for good: after the releases below, no further command may be executed.
Platform::Core::Expected<void> PaintSession::WriteOutput(int size)
{
    // The destructor makes the same call again, so PrepareForQuit has to tolerate running twice.
    _book->PrepareForQuit();
    // Only the paint layer is read from here on: the base and stroke layers give their memory back first.
    for (const auto* layer : { &_model->PaintBaseTexture, &_model->TempPaintTexture })
        if (const auto& target = layer->CurrentValue())
            target->Release();
    _model->ReleasePaintMapCopy();
    // Waits for the driver and lets it free the layers.
    _device.ReturnReleasedMemory();
    // The allocator keeps freed pages (decoded files, the driver's queues, the paint map) unless asked.
    malloc_trim(0);
    auto material = _model->CreateCombineMaterial();
    TINTARA_TRY_ASSIGN(auto image, _model->CreateFinalImage(size, *material));
    TINTARA_TRY_ASSIGN(auto png, Platform::Image::EncodePng(image));
    // Frees the raw pixels before the file is written; only the encoded PNG is still needed.
    image = {};
    return Platform::Storage::WriteFileAtomic(_options.Out, png);
}

} // namespace Tools::Cli::Paint
