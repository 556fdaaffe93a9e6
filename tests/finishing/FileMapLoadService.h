/*
 * Stands in for the texture loader: loads are answered from a map of paths, while requests,
 * successful saves and cache drops are logged in call order. A test fills the map before the code
 * under test asks for a texture. It then reads the logs to see what was asked for, written or
 * released.
 */
#pragma once

#include "content/textures/NullTexturesLoadService.h"

#include <map>
#include <string>
#include <vector>

namespace Tintara::Testing {

using Game::Src::Services::TextureStream;

// Serves the files it holds; every other path fails as a missing file does.
class FileMapLoadService : public Game::Src::Services::NullTexturesLoadService {
public:
    std::map<std::string, Game::Src::Services::TexturePtr> Files;
    // Holds the failed requests too, since a path is noted before it is looked up.
    std::vector<std::string> Requested;
    std::vector<std::string> Saved;
    // The work textures dropped from the cache: "picture <id>" and "work <colours file>".
    std::vector<std::string> Released;
    bool FailSaves = false;

    void RemovePaintingTexturesFromCache(const Game::Src::Model::Picture& picture) override
    {
        Released.push_back("picture " + std::to_string(picture.Id));
    }
    void RemoveUserTexturesFromCache(const Game::Src::Model::UserImage& userImage) override
    {
        Released.push_back("work " + userImage.colorsFileName);
    }

    Platform::Core::Expected<void> SaveTexture(const Game::Src::Services::TexturePtr&, const std::string& path) override
    {
        // A refused save returns before the path is noted, so Saved lists successful writes alone.
        if (FailSaves)
            return Platform::Core::Fail(Platform::Core::Error::Kind::Io, "disk full");
        Saved.push_back(path);
        return {};
    }

    TextureStream GetTexture(
        const std::string& path, const std::string&, Game::Src::Services::ProgressObserver) override
    {
        Requested.push_back(path);
        auto found = Files.find(path);
        // The lookup happens at the call, not at the subscription: a later change to Files does
        // not reach a stream already handed out. A null entry counts as missing.
        Game::Src::Services::TexturePtr texture = found == Files.end() ? nullptr : found->second;
        // Captures copies, so the stream does not depend on this call's locals.
        return TextureStream([texture, path](Platform::Rx::Observer<Game::Src::Services::TexturePtr> observer) {
            if (texture) {
                observer.Next(texture);
                observer.Complete();
            } else {
                observer.Fail(Game::Src::Services::MakeTextureLoadError(Platform::Core::Error::Kind::Io, path));
            }
            return Platform::Rx::Subscription {};
        });
    }
};

} // namespace Tintara::Testing
