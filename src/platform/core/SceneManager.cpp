#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Platform::Core {

Scene::Scene(std::string name, const Rx::IFrameScheduler& clock)
    : _name(std::move(name))
    , _clock(clock)
    , _loadTime(clock.Time())
{
}

Scene::~Scene()
{
    Destroy();
}

void Scene::Destroy()
{
    // Callbacks may register more callbacks or unload other scenes; take them one at a time.
    while (!_onDestroy.empty()) {
        auto callback = std::move(_onDestroy.back());
        _onDestroy.pop_back();
        callback();
    }
    _bag.Clear();
}

SceneManager::~SceneManager()
{
    while (!_scenes.empty())
        Unload(_scenes.back()->Name());
}

Scene* SceneManager::Load(const std::string& name)
{
    if (IsLoaded(name)) {
        Log::Error("SceneManager - scene \"" + name + "\" is already loaded");
        return nullptr;
    }
    _scenes.push_back(std::make_unique<Scene>(name, _clock));
    _loaded.OnNext(name);
    return Find(name); // a subscriber may have unloaded it again
}

bool SceneManager::Unload(const std::string& sceneName)
{
    const std::string name = sceneName; // the argument may be the scene's own name
    auto found = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s->Name() == name; });
    if (found == _scenes.end())
        return false;
    // Out of the list first, so that code running during teardown no longer finds it.
    auto scene = std::move(*found);
    _scenes.erase(found);
    scene->Destroy();
    scene.reset();
    _unloaded.OnNext(name);
    return true;
}

Scene* SceneManager::Find(const std::string& name) const
{
    for (const auto& scene : _scenes)
        if (scene->Name() == name)
            return scene.get();
    return nullptr;
}

} // namespace Platform::Core
