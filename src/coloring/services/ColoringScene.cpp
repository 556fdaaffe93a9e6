/*
 * Builds the colouring screen, wires its parts together and draws the picture. Create looks up the
 * shared registry commands and variables, constructs Parts from them, and then Start adds the
 * views, connects the input and starts the game set-up. From then on the parts talk mainly through
 * those registry entries: pointer commands link the input handler, the book and the view, and
 * flags such as loading, quitting and sharing reach the camera controls. DrawPicture keeps the
 * combined picture in a render target and recombines it only when the view or the size has
 * changed. The destructor undoes the wiring before the parts go, because the callbacks refer to
 * them.
 */
#include "coloring/services/ColoringScene.h"

#include "coloring/model/ColoringBookConstants.h"
#include "coloring/services/ColoringTopBar.h"
#include "coloring/services/GameQuitController.h"
#include "coloring/services/GameSetupService.h"
#include "coloring/services/MenuGameSetupScreens.h"
#include "coloring/services/TapBesideFlash.h"
#include "coloring/services/TextureBrushService.h"
#include "coloring/services/TexturesManager.h"
#include "coloring/view/CameraControls.h"
#include "coloring/view/CameraSceneData.h"
#include "coloring/view/ColoringView.h"
#include "coloring/view/InputHandler.h"
#include "palettes/ui/color_picker/CustomColorEditor.h"
#include "palettes/ui/controls/ColoringControls.h"
#include "palettes/ui/eye_dropper/EyeDropperController.h"
#include "palettes/ui/eye_dropper/EyeDropperView.h"
#include "platform/camera/OrthographicCamera.h"
#include "platform/camera/PanZoomCamera.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/input/EventPump.h"
#include "platform/rx/Operators.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "shell/services/GameStarter.h"
#include "shell/ui/navigation/HwButtonEmptyWindowsEvent.h"

namespace Game::Src::ColoringBook::Services {

namespace Commands = ::Variables::Source::Commands;
using Brelk::Variables::BoolVariable;
using Brelk::Variables::FloatVariable;
using Platform::Core::Error;

namespace {

// The registry entries the scene uses; every one is looked up before anything is built.
struct RegistryEntries {
    // These pointers are borrowed and nothing here deletes them. After a successful LookUp none of
    // them is null, which is why the rest of the scene dereferences them without a test.
    Commands::Command<>* Undo = nullptr;
    Commands::Command<>* Redo = nullptr;
    // The top bar's home button and the finishing screens raise this one; the plain Home command
    // goes to the set-up and quit services.
    Commands::Command<>* HomeWithAd = nullptr;
    // The top bar raises this as its finish command, and the set-up service receives it together
    // with the OpenFinishing callback.
    Commands::Command<>* Share = nullptr;
    Game::Src::Variables::HomeCommand* Home = nullptr;
    Commands::Vector2Command* Dragged = nullptr;
    Commands::Vector2Command* PointerDown = nullptr;
    Commands::Vector2Command* PointerUp = nullptr;
    Commands::IntCommand* Colored = nullptr;
    BoolVariable* UndoAvailable = nullptr;
    BoolVariable* RedoAvailable = nullptr;
    BoolVariable* BrushIgnoreSegments = nullptr;
    BoolVariable* IsLoadingGame = nullptr;
    BoolVariable* IsQuittingGame = nullptr;
    BoolVariable* CustomAdBannerDisplayed = nullptr;
    // Set by OpenFinishing and cleared by the callback it hands to the finishing screens.
    BoolVariable* IsSharingPicture = nullptr;
    BoolVariable* IsEyeDropping = nullptr;
    FloatVariable* CurrentCameraZoom = nullptr;
    FloatVariable* ReferenceCameraZoom = nullptr;
    // Read once, when the dropper is constructed; a later change does not reach a running scene
    // through that copy.
    FloatVariable* EyeDropperSampleOffset = nullptr;
    FloatVariable* EyeDropperMagnifierSize = nullptr;
    Brelk::Variables::IntVariable* DefaultColoringTool = nullptr;
};

// Stores a found entry, or adds the error to the list and leaves the pointer null. Two failures
// with messages A and B give "A; B".
template <class V> void Take(Platform::Core::Expected<V*> found, V*& into, std::string& missing)
{
    if (found) {
        into = *found;
        return;
    }
    missing += (missing.empty() ? "" : "; ") + found.GetError().Message;
}

// Goes through all the lookups even after one has failed, so a single error names every missing
// entry. A new field in RegistryEntries needs its Take line here, or it stays null and is
// dereferenced later.
Platform::Core::Expected<RegistryEntries> LookUp(Brelk::Variables::VariablesRegistry& registry)
{
    RegistryEntries e;
    std::string missing;
    Take(registry.GetCommand("UndoCommand"), e.Undo, missing);
    Take(registry.GetCommand("RedoCommand"), e.Redo, missing);
    Take(registry.GetCommand("HomeWithAdCommand"), e.HomeWithAd, missing);
    Take(registry.GetCommand("ShareCommand"), e.Share, missing);
    Take(registry.GetHomeCommand("HomeCommand"), e.Home, missing);
    Take(registry.GetVector2Command("OnDraggedCommand"), e.Dragged, missing);
    Take(registry.GetVector2Command("OnPointerDownCommand"), e.PointerDown, missing);
    Take(registry.GetVector2Command("OnPointerUpCommand"), e.PointerUp, missing);
    Take(registry.GetIntCommand("ColoredCommand"), e.Colored, missing);
    Take(registry.GetBool("UndoAvailable"), e.UndoAvailable, missing);
    Take(registry.GetBool("RedoAvailable"), e.RedoAvailable, missing);
    Take(registry.GetBool("BrushIgnoreSegments"), e.BrushIgnoreSegments, missing);
    Take(registry.GetBool("IsLoadingGame"), e.IsLoadingGame, missing);
    Take(registry.GetBool("IsQuittingGame"), e.IsQuittingGame, missing);
    Take(registry.GetBool("CustomAdBannerDisplayed"), e.CustomAdBannerDisplayed, missing);
    Take(registry.GetBool("IsSharingPicture"), e.IsSharingPicture, missing);
    Take(registry.GetBool("IsEyeDropping"), e.IsEyeDropping, missing);
    Take(registry.GetFloat("CurrentCameraZoom"), e.CurrentCameraZoom, missing);
    Take(registry.GetFloat("ReferenceCameraZoom"), e.ReferenceCameraZoom, missing);
    Take(registry.GetFloat("EyeDropperSampleOffset"), e.EyeDropperSampleOffset, missing);
    Take(registry.GetFloat("EyeDropperMagnifierSize"), e.EyeDropperMagnifierSize, missing);
    Take(registry.GetInt("DefaultColoringTool"), e.DefaultColoringTool, missing);
    if (!missing.empty())
        return Platform::Core::Fail(Error::Kind::NotFound, "the coloring scene's registry entries: " + missing);
    return e;
}

} // namespace

// Declared in dependency order: destruction runs the other way, so the UI and the set-up go first
// and the textures manager disposes the model's textures after the view stopped showing them.
struct ColoringScene::Parts {
    // Members are initialised in the order of their declaration, whatever the order in the
    // constructor's list, so moving a field changes what the others may use.
    Parts(Dependencies dependencies, RegistryEntries entries);
    void OpenFinishing();

    // D and R come first because the initialisers below read them, and so they are also destroyed
    // last.
    Dependencies D;
    RegistryEntries R;
    CameraSceneData SceneData;
    // Given to the view and the input handler while still at its defaults; the constructor's body
    // sets centre and size. Neither may rely on its values during construction.
    PictureArea Picture;
    // Has no screen size until the constructor's body sets one, after all the members have been
    // built.
    Platform::Camera::OrthographicCamera Camera;
    Platform::Camera::PanZoomCamera PanZoom;
    // Stands before the textures manager because that one's BeforeSave callback runs the book's
    // pending clearings.
    Coloring::ColoringBook Book;
    TexturesManager Textures;
    Coloring::ColoringView View;
    Coloring::InputHandler Input;
    CameraControls Controls;
    MenuGameSetupScreens Screens;
    GameQuitController Quit;
    GameSetupService Setup;
    // The events and the dropper's model are declared ahead of the service or controller that is
    // handed them.
    Analytics::AnalyticsEvent PatternSelectedEvent;
    TextureBrushService Patterns;
    Palettes::UI::EyeDropperModel DropperModel;
    Analytics::AnalyticsEvent DropperEvent;
    Palettes::UI::EyeDropperController Dropper;
    Palettes::UI::CustomColorEditor ColorEditor;
    // The views belong to the UI layer and these only refer to them. Get() can return null, as it
    // does for ControlsLayer when the controls could not be created, so each use tests it.
    Platform::Ui::ViewRef TopBar;
    Platform::Ui::ViewRef ControlsLayer;
    Platform::Ui::ViewRef Magnifier;
    Platform::Ui::ViewRef Flash;
    // The callbacks behind these three refer to parts of the scene or to its views, so the
    // destructor disposes them by hand before either goes.
    Platform::Rx::Subscription TapBeside;
    Platform::Rx::Subscription Pinch;
    Platform::Rx::Subscription Keys;
    // The picture as last combined, drawable-sized: frames where only the controls move show it again.
    Platform::Gfx::RenderTargetPtr Composite;
    // Made on the first DrawPicture and kept for the life of the scene.
    std::unique_ptr<Platform::Gfx::Material> CompositeBlit;
};

namespace {

Coloring::ColoringBook::Dependencies BookDependencies(const ColoringScene::Dependencies& d, const RegistryEntries& r)
{
    // The touch count is asked for long after this function has returned, so the callback captures
    // the input object rather than the parameter d.
    auto& input = d.Input;
    return { .UndoCommand = *r.Undo,
        .RedoCommand = *r.Redo,
        .UndoAvailable = *r.UndoAvailable,
        .RedoAvailable = *r.RedoAvailable,
        .ColoringTool = d.ToolModel,
        .TexturesModel = d.TexturesModel,
        .CurrentCameraZoom = *r.CurrentCameraZoom,
        .ReferenceCameraZoom = Brelk::Variables::FloatReference(*r.ReferenceCameraZoom),
        .DeviceTierDetector = d.DeviceTierDetector,
        .OnDraggedCommand = *r.Dragged,
        .OnPointerDownCommand = *r.PointerDown,
        .OnPointerUpCommand = *r.PointerUp,
        .BrushIgnoreSegments = *r.BrushIgnoreSegments,
        .ColoredCommand = *r.Colored,
        .Analytics = d.Analytics,
        .Frames = d.Frames,
        .TouchCount = [&input] { return input.TouchCount(); } };
}

} // namespace

// Handed to the set-up service as a callback. The flag is raised before the screens open, so even
// a close that is reported at once leaves it lowered.
void ColoringScene::Parts::OpenFinishing()
{
    // Returns before the flag is raised: with no screens to close, nothing would lower it again
    // and the camera would stay locked.
    if (!D.OpenFinishing)
        return;
    // The camera stays put while the finishing screens lie over the picture.
    R.IsSharingPicture->SetCurrentValue(true);
    // Both callbacks capture registry entries and not the scene, so they do not depend on the
    // scene still existing when they are called.
    D.OpenFinishing(
        D.Parameters.UserImage, [home = R.HomeWithAd] { home->Execute(); },
        [sharing = R.IsSharingPicture] { sharing->SetCurrentValue(false); });
}

// The initialisers read D, since the parameter has been moved from by then. Callbacks that capture
// this touch only members declared before their receiver: BeforeSave uses Book, the set-up uses
// Controls, D and R, and the dropper uses Input and Camera. Keep that order when adding one, so
// that a receiver may call back at any point of its life. The dropper takes its drag threshold
// from PanZoom, so that both start from the same limit for telling a drag from a press.
ColoringScene::Parts::Parts(Dependencies dependencies, RegistryEntries entries)
    : D(std::move(dependencies))
    , R(entries)
    , SceneData(CameraSceneData::Load(D.AssetFolder / "coloring" / "camera.json"))
    , PanZoom(Camera, D.Frames)
    , Book(BookDependencies(D, R))
    , Textures({ .Parameters = D.Parameters,
          .TexturesModel = D.TexturesModel,
          .TexturesLoadService = D.TexturesLoadService,
          .IsGameQuitting = *R.IsQuittingGame,
          .Advertising = D.Advertising,
          .Lifecycle = D.Lifecycle,
          .AssetFolder = D.AssetFolder.string(),
          .DataFolder = D.UserImages.DataFolder(),
          .BeforeSave = [this] { Book.RunPendingClearings(); } })
    , View({ .Device = D.Device,
          .TexturesModel = D.TexturesModel,
          .IsGameLoading = Brelk::Variables::BoolReference(*R.IsLoadingGame),
          .IsQuittingTheGame = *R.IsQuittingGame,
          .DeviceTierDetector = D.DeviceTierDetector,
          .Camera = Camera,
          .Picture = Picture,
          .PictureSide = SceneData.PictureSide,
          .Frames = D.Frames,
          .SceneTime = [&scene = D.Scene] { return static_cast<float>(scene.SceneTime()); },
          .UndoCommand = *R.Undo,
          .RedoCommand = *R.Redo,
          .OnPointerDownCommand = *R.PointerDown,
          .OnDraggedCommand = *R.Dragged,
          .OnPointerUpCommand = *R.PointerUp })
    , Input({ .RaycastingCamera = Camera,
          .Collider = Picture,
          .OnDraggedCommand = *R.Dragged,
          .OnPointerDownCommand = *R.PointerDown,
          .OnPointerUpCommand = *R.PointerUp,
          .PicturePointer = PanZoom.PicturePointer() })
    , Controls({ .InputController = PanZoom,
          .ColoringBookCamera = Camera,
          .ColoringTool = D.ToolModel,
          .CurrentCameraZoom = *R.CurrentCameraZoom,
          .ReferenceCameraZoom = *R.ReferenceCameraZoom,
          .CustomAdBannerDisplayed = *R.CustomAdBannerDisplayed,
          .IsLoadingGame = Brelk::Variables::BoolReference(*R.IsLoadingGame),
          .IsQuittingGame = Brelk::Variables::BoolReference(*R.IsQuittingGame),
          .IsSharingPicture = Brelk::Variables::BoolReference(*R.IsSharingPicture),
          .IsEyeDropping = R.IsEyeDropping->AsObservable(),
          .IsTablet = D.IsTablet,
          .Frames = D.Frames,
          .Scene = SceneData })
    , Screens(D.MenuManager, D.Localization)
    , Quit({ .HomeCommand = *R.Home,
          .HomeWithAdCommand = *R.HomeWithAd,
          .BackButtonWithNoWindow = Platform::Rx::Select(D.Events.Receive<UI::Common::HwButtonEmptyWindowsEvent>(),
              [](const UI::Common::HwButtonEmptyWindowsEvent&) { return Platform::Rx::Unit {}; }),
          .IsQuittingGame = *R.IsQuittingGame,
          .ColoringBook = Book,
          .TexturesModel = D.TexturesModel,
          .TexturesLoadService = D.TexturesLoadService,
          .Parameters = D.Parameters,
          .UserImagesService = D.UserImages,
          .Events = D.Events,
          .CloseGame = [&starter = D.GameStarter](bool showAd) { starter.Close(showAd); },
          .Frames = D.Frames })
    , Setup({ .ColoringBook = Book,
          .TexturesManager = Textures,
          .TexturesModel = D.TexturesModel,
          .SetupCameraDefaultSize = [this] { Controls.SetupCameraDefaultSize(); },
          .InitCamera = [this] { Controls.Init(); },
          .IsLoadingGame = *R.IsLoadingGame,
          .Parameters = D.Parameters,
          .UserImagesService = D.UserImages,
          .HomeCommand = *R.Home,
          .ShareCommand = *R.Share,
          .ColoringToolModel = D.ToolModel,
          .PalettesModel = D.Palettes,
          .DefaultColoringTool = *R.DefaultColoringTool,
          .Screens = Screens,
          .OpenFinishing = [this] { OpenFinishing(); } })
    , PatternSelectedEvent("texture_brush_texture_selected", D.AnalyticsTracker, D.UserImages)
    , Patterns({ .ColoringBook = Book,
          .Model = D.ToolModel,
          .TextureBrush = D.TextureBrush,
          .TexturesLoadService = D.TexturesLoadService,
          .TextureBrushTextureSelected = PatternSelectedEvent })
    , DropperModel(*R.IsEyeDropping)
    , DropperEvent("eye_dropper_color_selected", D.AnalyticsTracker, D.UserImages)
    , Dropper({ .Frames = D.Frames,
          .Model = DropperModel,
          .TexturesModel = D.TexturesModel,
          .ColoringToolModel = D.ToolModel,
          .EyeDropperColorSelectedAnalyticsEvent = DropperEvent,
          .PicturePointer = PanZoom.PicturePointer(),
          .ScreenToPicture = [this](Platform::Core::Vector2 screen) { return Input.NormalizedPosition(screen); },
          .ScreenHeight = [this] { return Camera.ScreenHeight(); },
          .LongPressTime = ColoringBookConstants::LongPressTime,
          .DragThreshold = PanZoom.DragThreshold,
          .SampleOffset = R.EyeDropperSampleOffset->CurrentValue() })
    , ColorEditor(D.MenuManager, D.ToolModel)
{
    // The camera controls size and place the camera for the screen when the game sets up.
    Camera.SetScreenSize(D.Screen.Width, D.Screen.Height);
    // The picture is a square whose side and centre come from the camera data; the view is given
    // the same side.
    Picture.Center = SceneData.PictureCenter;
    Picture.Size = { SceneData.PictureSide, SceneData.PictureSide };
}

// The lookup runs before the dependencies are moved into Parts, so a missing entry returns an
// error with nothing built and no view added.
Platform::Core::Expected<std::unique_ptr<ColoringScene>> ColoringScene::Create(Dependencies dependencies)
{
    TINTARA_TRY_ASSIGN(auto entries, LookUp(dependencies.Registry));
    auto scene
        = std::unique_ptr<ColoringScene>(new ColoringScene(std::make_unique<Parts>(std::move(dependencies), entries)));
    // Start is a separate step because it hands out references to the parts, which must all exist
    // by then.
    scene->Start();
    return scene;
}

ColoringScene::ColoringScene(std::unique_ptr<Parts> parts)
    : _parts(std::move(parts))
{
}

// Adds the views first, then connects the input, then starts the game. Parts lives on the heap, so
// the references captured here stay valid until the destructor resets it.
void ColoringScene::Start()
{
    auto& p = *_parts;
    auto& topBar = p.D.UiLayer.AddChild<ColoringTopBar>(ColoringTopBar::Dependencies { .Theme = p.D.Theme,
        .HomeCommand = *p.R.HomeWithAd,
        .UndoCommand = *p.R.Undo,
        .RedoCommand = *p.R.Redo,
        .UndoAvailable = *p.R.UndoAvailable,
        .RedoAvailable = *p.R.RedoAvailable,
        .FinishCommand = *p.R.Share });
    p.TopBar = topBar.Ref();
    StartControls();
    // Null if the root is not a canvas. The callbacks below then use screen coordinates unchanged.
    auto* canvas = dynamic_cast<Platform::Ui::Canvas*>(&p.D.UiLayer.Root());
    auto& magnifier = p.D.UiLayer.AddChild<Palettes::UI::EyeDropperView>(
        Palettes::UI::EyeDropperView::Dependencies { .Model = p.DropperModel,
            .ColoringToolModel = p.D.ToolModel,
            .Tweens = p.D.Tweens,
            .ScreenToCanvas
            = [canvas](Platform::Core::Vector2 screen) { return canvas ? canvas->ScreenToCanvas(screen) : screen; } });
    p.Magnifier = magnifier.Ref();
    auto& flash = p.D.UiLayer.AddChild<TapBesideFlash>(p.D.Tweens, p.D.Theme);
    p.Flash = flash.Ref();
    // The callback holds the flash view by reference, so this subscription has to end before the
    // view is detached, as the destructor does.
    p.TapBeside = p.Input.OnTapBeside().Subscribe([&flash, canvas](const Platform::Core::Vector2& screen) {
        flash.FlashAt(canvas ? canvas->ScreenToCanvas(screen) : screen);
    });
    // Presses that hit no UI are the picture's: the pan-and-zoom camera sorts them into gestures.
    p.D.EventSystem.SetWorldReceiver(
        [&panZoom = p.PanZoom](const Platform::Input::PointerEvent& e) { panZoom.Process(e); });
    // The event system outlives this scene's parts and keeps both world hooks, so the destructor
    // has to clear them.
    p.D.EventSystem.WorldWheel = [&panZoom = p.PanZoom](const Platform::Input::WheelEvent& e) { panZoom.Process(e); };
    // Pinches come straight from the input source, not through the event system's world hooks, so
    // they need a subscription of their own.
    p.Pinch = p.D.Input.Pinch().Subscribe(
        [&panZoom = p.PanZoom](const Platform::Input::PinchEvent& e) { panZoom.Process(e); });
    // Keyboard shortcuts act while the picture takes input (not while loading, quitting or sharing).
    p.Keys = p.D.Input.Keys().Subscribe([&p](const Platform::Input::KeyCommand& command) {
        using Platform::Input::KeyCommand;
        // This gate covers undo and redo too, not just the camera keys.
        if (!p.PanZoom.InputEnabled())
            return;
        // An undo or redo that is not available at the moment fails both tests and goes on to the
        // camera, so Process must accept those commands as well.
        if (command == KeyCommand::Undo && p.R.UndoAvailable->CurrentValue())
            p.R.Undo->Execute();
        else if (command == KeyCommand::Redo && p.R.RedoAvailable->CurrentValue())
            p.R.Redo->Execute();
        else
            p.PanZoom.Process(command);
    });
    // Comes last, so that the views and input hooks are in place before the set-up begins to
    // change the shared state.
    p.Setup.Start();
}

// The order matters: input is cut off first, then the book's pending work is stopped, then the
// views go, and the parts last. Resetting the parts earlier would leave callbacks and views
// pointing at destroyed objects.
ColoringScene::~ColoringScene()
{
    auto& p = *_parts;
    p.D.EventSystem.SetWorldReceiver(nullptr);
    p.D.EventSystem.WorldWheel = nullptr;
    p.Pinch.Dispose();
    p.Keys.Dispose();
    // Pending brush clearings and the autosave timer must not outlive the textures.
    p.Book.PrepareForQuit();
    // The top bar was given only the theme and registry entries, none of the objects built in
    // Parts, so it can take the ordinary way out, unlike the views below.
    if (auto* topBar = p.TopBar.Get())
        topBar->Destroy();
    // These watch the scene's own objects (the colour editor, the dropper): they go now, not at the
    // end of the frame.
    p.TapBeside.Dispose();
    // An empty reference is skipped, which covers controls that never started.
    for (const auto& view : { p.ControlsLayer, p.Magnifier, p.Flash })
        if (auto* v = view.Get())
            v->Detach();
    // Fetched before the reset, because p refers to the destroyed Parts from the next line on.
    auto& device = p.D.Device;
    _parts.reset();
    // The picture's layers are gone: let the driver hand their memory back now, not at some later burst.
    device.ReturnReleasedMemory();
}

// Builds the palette and tool controls in the phone or tablet layout. The choice is made once here
// and holds for the life of the scene.
void ColoringScene::StartControls()
{
    auto& p = *_parts;
    using Palettes::UI::ColoringControls;
    auto controls = ColoringControls::Create(
        { p.D.Registry, p.D.Tweens, p.D.Frames, p.D.Theme, p.D.Localization, p.D.HwButtons, p.D.Pointer, p.D.ToolModel,
            p.D.Palettes, p.D.Brushes, p.D.DeviceTierDetector, p.D.AnalyticsTracker, p.D.UserImages,
            [&editor = p.ColorEditor](const Palettes::UI::ColorPickerRequest& request) {
                // A request without an owner is ignored, as the editor needs one to open on.
                if (request.Owner)
                    editor.Open(*request.Owner, request.Entry);
            },
            p.D.IsTablet.Validate() ? ColoringControls::Layout::Tablet : ColoringControls::Layout::Phone,
            p.D.AssetFolder });
    // A failure is logged but does not stop the scene: the picture and top bar still work,
    // ControlsLayer stays empty and Controls() returns null.
    if (!controls) {
        Platform::Core::Log::Error("Coloring scene - the controls cannot start: " + controls.GetError().Message);
        return;
    }
    // Ownership moves to the UI layer; only the reference is kept here.
    p.ControlsLayer = p.D.UiLayer.AddChild(std::move(*controls)).Ref();
}

// Null when the controls failed to start or their view is gone, since a dynamic_cast of null gives
// null. Callers must test the result.
Palettes::UI::ColoringControls* ColoringScene::Controls() const
{
    return dynamic_cast<Palettes::UI::ColoringControls*>(_parts->ControlsLayer.Get());
}

// Draws into the given target, or to the screen when it is null. It works in two steps: the layers
// are combined into Composite only when needed, and Composite is then copied out on every call.
void ColoringScene::DrawPicture(Platform::Gfx::RenderTarget* into)
{
    auto& p = *_parts;
    auto& device = p.D.Device;
    const auto drawable = device.GetDrawableSize();
    const Platform::Gfx::DrawableSize size
        = into ? Platform::Gfx::DrawableSize { into->Width(), into->Height() } : drawable;
    bool recombine = p.View.NeedsRedraw();
    // Covers the first frame, a resized screen and a target of another size. Alternating between
    // two sizes recreates the composite on each switch, as only one is kept.
    if (!p.Composite || p.Composite->Width() != size.Width || p.Composite->Height() != size.Height) {
        p.Composite = device.CreateRenderTarget(size.Width, size.Height);
        p.Composite->Name = "PictureComposite";
        // A new target holds no picture yet, so it must be filled even if the view reports no
        // change.
        recombine = true;
    }
    if (!p.CompositeBlit)
        p.CompositeBlit = std::make_unique<Platform::Gfx::Material>(device.CopyShader());
    if (recombine) {
        // Opaque over the screen's background: showing it is one plain copy, with no clear before it.
        p.Composite->MakeActive();
        p.Composite->Clear(p.D.Theme.Color.Background);
        p.View.Draw();
    }
    // Combining has made the composite the active target, so the real destination must be set
    // after it and before the copy.
    device.SetActiveTarget(into);
    // Bound again on each call, because the composite may have been replaced above.
    p.CompositeBlit->SetTexture("_MainTex", p.Composite);
    device.Draw(*p.CompositeBlit, { 0, 0, size.Width, size.Height });
}

// Answers for the picture alone. A changed size is not considered here; DrawPicture finds that out
// by itself.
bool ColoringScene::NeedsRedraw() const
{
    return _parts->View.NeedsRedraw();
}

// The camera gets its size first, so that the controls refit against the new screen. The composite
// is left alone, as the next DrawPicture compares it with its destination.
void ColoringScene::SetScreenSize(int widthPixels, int heightPixels)
{
    _parts->Camera.SetScreenSize(widthPixels, heightPixels);
    _parts->Controls.RefitToScreen();
}

} // namespace Game::Src::ColoringBook::Services
