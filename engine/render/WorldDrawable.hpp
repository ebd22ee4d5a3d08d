#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/CreationOrderList.hpp"
#include "engine/render/DrawnMotion.hpp"

namespace engine {

class Camera;
class Renderer;
class Runtime;

// Anything drawn in the world through the camera. The world is drawn by `sortingOrder`, then
// far to near (higher z first), then in creation order.
class WorldDrawable : public Behaviour {
public:
    WorldDrawable();
    ~WorldDrawable() override;

    int sortingOrder = 0;

    virtual void Draw(Renderer& renderer, const Camera& camera) = 0;
    unsigned long long creationIndex() const { return creationIndex_; }
    // Its position at the last two steps, for drawing between them.
    DrawnMotion& motion() { return motion_; }

    // Every drawable alive in the process (all runtimes), in creation order.
    static const CreationOrderList<WorldDrawable*>& All();

private:
    unsigned long long creationIndex_ = 0;
    DrawnMotion motion_;
};

}  // namespace engine
