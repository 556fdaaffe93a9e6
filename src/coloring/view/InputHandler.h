#pragma once

#include "coloring/view/CameraSceneData.h"
#include "platform/camera/OrthographicCamera.h"
#include "platform/input/PointerEvent.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"
#include "variables/commands/Command.h"

namespace Game::Src::ColoringBook::Coloring {

// Turns the picture's pointer gestures into picture coordinates ((0, 0) the picture's bottom-left
// corner, (1, 1) its top-right) and executes the pointer commands the coloring controller listens to.
class InputHandler {
public:
    struct Dependencies {
        const Platform::Camera::OrthographicCamera& RaycastingCamera;
        const PictureArea& Collider;
        ::Variables::Source::Commands::Vector2Command& OnDraggedCommand;
        ::Variables::Source::Commands::Vector2Command& OnPointerDownCommand;
        ::Variables::Source::Commands::Vector2Command& OnPointerUpCommand;
        // The picture's gestures in screen pixels (the pan-and-zoom camera's PicturePointer).
        Platform::Rx::Observable<Platform::Input::PointerEvent> PicturePointer;
    };

    explicit InputHandler(Dependencies dependencies);
    InputHandler(const InputHandler&) = delete;
    InputHandler& operator=(const InputHandler&) = delete;

    Platform::Core::Vector2 NormalizedPosition(Platform::Core::Vector2 screenPoint) const;
    // Every press on the picture, as the raw event.
    Platform::Rx::Observable<Platform::Input::PointerEvent> OnPointerDown() const
    {
        return _onPointerDown.AsObservable();
    }
    // A tap that began and ended beside the picture (it fills nothing), in screen pixels.
    Platform::Rx::Observable<Platform::Core::Vector2> OnTapBeside() const { return _onTapBeside.AsObservable(); }

private:
    void Handle(const Platform::Input::PointerEvent& event);

    const Platform::Camera::OrthographicCamera& _raycastingCamera;
    const PictureArea& _collider;
    ::Variables::Source::Commands::Vector2Command& _onDraggedCommand;
    ::Variables::Source::Commands::Vector2Command& _onPointerDownCommand;
    ::Variables::Source::Commands::Vector2Command& _onPointerUpCommand;
    Platform::Rx::Subject<Platform::Input::PointerEvent> _onPointerDown;
    Platform::Rx::Subject<Platform::Core::Vector2> _onTapBeside;
    bool _pressedBeside = false;
    Platform::Rx::Subscription _subscription;
};

} // namespace Game::Src::ColoringBook::Coloring
