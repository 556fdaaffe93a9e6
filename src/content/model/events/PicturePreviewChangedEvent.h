#pragma once

#include "content/model/Picture.h"
#include "shell/common/AbstractEvent.h"

namespace Game::Src::Model::Events {

// The saved preview of `Picture` has just changed: thumbnails showing it reload.
struct PicturePreviewChangedEvent : Common::AbstractEvent {
    Model::Picture Picture;
};

} // namespace Game::Src::Model::Events
