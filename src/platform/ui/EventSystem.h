#pragma once

#include "platform/input/PointerEvent.h"
#include "platform/ui/Canvas.h"

#include <functional>
#include <vector>

namespace Platform::Ui {

// Routes pointer and wheel events into a canvas. Per pointer: the press goes to the topmost raycast
// target under it (bubbling up to the first view that handles it); moving farther than DragThreshold
// starts a drag on the first ancestor-or-self that accepts one; release sends up and, when no drag
// happened and the pointer is still over the pressed view, click. Presses that hit nothing belong to
// the world receiver until they end.
class EventSystem {
public:
    explicit EventSystem(Canvas& canvas);

    int DragThreshold = 10; // pixels

    void Process(const Input::PointerEvent& event);
    void Process(const Input::WheelEvent& event);

    void SetWorldReceiver(std::function<void(const Input::PointerEvent&)> receiver);
    std::function<void(const Input::WheelEvent&)> WorldWheel;

    // True while some pointer pressed on the UI is down.
    bool AnyUiPointerDown() const;

private:
    struct Pointer {
        int Id = -1;
        bool World = false;
        bool DragRefused = false; // moved far but no view took the drag
        ViewRef PressHit; // the raycast hit at the press
        ViewRef PressTarget; // the view that took OnPointerDown
        ViewRef DragTarget;
        PointerEventData Data;
        Core::Vector2 PressPixels;
    };

    Pointer* Find(int id);
    void Down(const Input::PointerEvent& event);
    void Move(Pointer& pointer, const Input::PointerEvent& event);
    void Up(Pointer& pointer, const Input::PointerEvent& event);
    void Cancel(Pointer& pointer);
    void Release(int id);
    bool IsLive(const ViewRef& ref) const;
    void BeginDragIfFar(Pointer& pointer, Core::Vector2 pixels);
    void Click(Pointer& pointer);

    Canvas& _canvas;
    std::function<void(const Input::PointerEvent&)> _worldReceiver;
    std::vector<Pointer> _pointers;
};

} // namespace Platform::Ui
