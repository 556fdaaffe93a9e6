#include "coloring/view/InputHandler.h"

#include <utility>

namespace Game::Src::ColoringBook::Coloring {

using Platform::Core::Vector2;
using Platform::Input::PointerEvent;

InputHandler::InputHandler(Dependencies d)
    : _raycastingCamera(d.RaycastingCamera)
    , _collider(d.Collider)
    , _onDraggedCommand(d.OnDraggedCommand)
    , _onPointerDownCommand(d.OnPointerDownCommand)
    , _onPointerUpCommand(d.OnPointerUpCommand)
{
    _subscription = d.PicturePointer.Subscribe([this](const PointerEvent& event) { Handle(event); });
}

Vector2 InputHandler::NormalizedPosition(Vector2 screenPoint) const
{
    const Vector2 world = _raycastingCamera.ScreenToWorld(screenPoint);
    const Vector2 local = world - _collider.Center;
    return { local.x / _collider.Size.x + 0.5f, local.y / _collider.Size.y + 0.5f };
}

namespace {

bool IsBeside(Vector2 normalized)
{
    return normalized.x < 0 || normalized.x > 1 || normalized.y < 0 || normalized.y > 1;
}

} // namespace

void InputHandler::Handle(const PointerEvent& event)
{
    const Vector2 position = NormalizedPosition(event.Position);
    switch (event.Kind) {
    case PointerEvent::Phase::Down:
        _pressedBeside = IsBeside(position);
        _onPointerDownCommand.Execute(position);
        _onPointerDown.OnNext(event);
        break;
    case PointerEvent::Phase::Move:
        _onDraggedCommand.Execute(position);
        break;
    case PointerEvent::Phase::Up:
        _onPointerUpCommand.Execute(position);
        if (std::exchange(_pressedBeside, false) && IsBeside(position))
            _onTapBeside.OnNext(event.Position);
        break;
    case PointerEvent::Phase::Cancel:
        _pressedBeside = false;
        // A second finger ends the gesture as a zoom: the coloring controller takes a press while two
        // fingers are down as the start of a zoom, and the release after it ends a stroke without its
        // final stamp (and fills nothing).
        _onPointerDownCommand.Execute(position);
        _onPointerUpCommand.Execute(position);
        break;
    }
}

} // namespace Game::Src::ColoringBook::Coloring
