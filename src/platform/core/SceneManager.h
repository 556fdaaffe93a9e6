#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Core {

// One loaded scene. What it owns (subscriptions in Bag(), destroy callbacks) ends when it unloads.
class Scene {
public:
    Scene(std::string name, const Rx::IFrameScheduler& clock);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    // Seconds of frame time since the scene loaded.
    double SceneTime() const { return _clock.Time() - _loadTime; }
    Rx::DisposableBag& Bag() { return _bag; }
    // Runs when the scene unloads, newest first, before the bag is cleared.
    void OnDestroy(std::function<void()> callback) { _onDestroy.push_back(std::move(callback)); }

private:
    friend class SceneManager;
    void Destroy();

    std::string _name;
    const Rx::IFrameScheduler& _clock;
    double _loadTime;
    Rx::DisposableBag _bag;
    std::vector<std::function<void()>> _onDestroy;
};

// Scenes loaded additively by name and unloaded. Main thread only; the clock outlives the manager.
class SceneManager {
public:
    explicit SceneManager(const Rx::IFrameScheduler& clock)
        : _clock(clock)
    {
    }
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    // Unloads what is still loaded, newest first.
    ~SceneManager();

    // Loads a scene on top of the others. A name already loaded is refused (logged): nullptr.
    Scene* Load(const std::string& name);
    // Destroys the scene's belongings and publishes Unloaded. False when it was not loaded.
    bool Unload(const std::string& name);

    Scene* Find(const std::string& name) const;
    bool IsLoaded(const std::string& name) const { return Find(name) != nullptr; }

    // The scene's name, after it loaded (its bag is ready to take subscriptions).
    Rx::Observable<std::string> Loaded() const { return _loaded.AsObservable(); }
    // The scene's name, after its belongings ended.
    Rx::Observable<std::string> Unloaded() const { return _unloaded.AsObservable(); }

private:
    const Rx::IFrameScheduler& _clock;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Rx::Subject<std::string> _loaded;
    Rx::Subject<std::string> _unloaded;
};

} // namespace Platform::Core
