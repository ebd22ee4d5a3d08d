#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Runtime;

// Loads scenes by name. A load is asynchronous: the old scene keeps running until the start of the
// next frame, when its objects are destroyed (those marked to survive stay) and the new scene's
// stored tree, assets/scenes/NAME.json, is built.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}

    void LoadSceneAsync(std::string name);
    bool HasPending() const { return pending_.has_value(); }
    const std::string& activeScene() const { return active_; }
    // Called by the frame loop at the frame boundary.
    void ApplyPending();

private:
    Runtime& runtime_;
    std::optional<std::string> pending_;
    std::string active_;
};

}  // namespace engine
