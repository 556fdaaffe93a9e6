#include "platform/input/EventPump.h"

#include <SDL.h>

namespace Platform::Input {

void EventPump::Poll()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            _lifecycle.Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _lifecycle.SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _lifecycle.SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                _lifecycle.SetFocus(true);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                _lifecycle.SetFocus(false);
            else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                _lifecycle.SetPaused(true);
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                _lifecycle.SetPaused(false);
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                _backButton.OnNext(Rx::Unit{});
            break;
        default:
            break;
        }
    }
}

} // namespace Platform::Input
