#pragma once

namespace Game::Src::Common {

// The empty base of the app's event records (plain objects sent through the EventDispatcher).
struct AbstractEvent { };

} // namespace Game::Src::Common
