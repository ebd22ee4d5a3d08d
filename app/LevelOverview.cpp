/*
 * Makes one wide picture of a level from several screen-sized ones. It plays an attempt without
 * input until the level is visible, then moves the camera to the right one stretch at a time,
 * saving a temporary picture per frame. The temporary files are finally joined into the requested
 * file and deleted.
 */
#include "app/LevelOverview.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "app/LevelRun.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/tilemap/TiledMap.hpp"
#include "game/data/GameManager.hpp"
#include "game/ui/GameScene.hpp"

namespace {

// The session shows the level once its loading overlay is gone (1 s in) and nothing moves
// before play starts (2.5 s in).
constexpr int SETTLE_FRAMES = 80;

// Names a temporary picture beside the final one: "out/map.png" with k = 2 gives
// "out/map.part2.png".
std::filesystem::path Stretch(const std::filesystem::path& file, int k) {
    return file.parent_path() / (file.stem().string() + ".part" + std::to_string(k) + ".png");
}

// Lays the stretches side by side into `file`.
bool Join(const std::vector<std::filesystem::path>& parts, const std::filesystem::path& file) {
    std::vector<SDL_Surface*> pictures;
    int width = 0, height = 0;
    for (const auto& part : parts) {
        SDL_Surface* p = IMG_Load(part.string().c_str());
        // Stopping early leaves fewer pictures than parts, which the size comparison below turns
        // into a failure. Those already loaded are still freed.
        if (!p) break;
        pictures.push_back(p);
        width += p->w;
        height = std::max(height, p->h);
    }
    bool ok = pictures.size() == parts.size() && width > 0;
    SDL_Surface* out = ok ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int x = 0;
    for (SDL_Surface* p : pictures) {
        if (out) {
            SDL_Rect at{x, 0, p->w, p->h};
            SDL_BlitSurface(p, nullptr, out, &at);
        }
        x += p->w;
        SDL_FreeSurface(p);
    }
    ok = out && IMG_SavePNG(out, file.string().c_str()) == 0;
    if (out) SDL_FreeSurface(out);
    // The parts are deleted whether or not the joining worked, so a failed run does not leave them
    // behind.
    for (const auto& part : parts) std::filesystem::remove(part);
    return ok;
}

}  // namespace

namespace LevelOverview {

// The map is loaded here only to learn whether the level exists and how large it is; the attempt
// builds its own level.
bool Write(int level, const std::filesystem::path& file) {
    const auto map = engine::TiledMap::Load(engine::Resources::File("levels/Level" + std::to_string(level) + ".tmj"));
    if (!map) {
        std::cerr << "bricklands: no level " << level << "\n";
        return false;
    }
    LevelRun run(level, 1);
    engine::Renderer renderer;
    engine::RendererSettings settings;
    settings.headless = true;
    if (!renderer.Open(settings)) {
        std::cerr << "bricklands: no renderer for the overview\n";
        return false;
    }
    engine::RenderSystem render(run.runtime(), renderer);
    while (run.frames() < SETTLE_FRAMES) run.Step();
    // By now 80 frames have run, about 1.33 s at 60 steps a second, between the overlay's end and
    // the start of play.
    GameScene* game = GameManager::Get().game.Get();
    engine::Camera* camera = game ? game->mainCamera.Get() : nullptr;
    if (!camera) {
        std::cerr << "bricklands: level " << level << " has no camera to draw with\n";
        return false;
    }
    // The head-up display and the banner are not part of the level.
    if (engine::GameObject* canvas = engine::GameObject::Find("MainCanvas")) canvas->SetActive(false);
    // The whole height of the map on the screen; the session draws the level 1.15 times as wide.
    const float height = static_cast<float>(map->height);
    // The size is half the visible height: a map 18 high gives 9, and with a 16:9 screen each
    // stretch is 32 wide. If the level is 115 wide, k runs from 0 to 3 with centres at 16, 48, 80
    // and 112, and the last picture reaches past the end.
    camera->orthographicSize = height / 2;
    const float stretch = height * camera->aspect();
    const float width = static_cast<float>(map->width) * 1.15f;
    std::vector<std::filesystem::path> parts;
    for (int k = 0; k * stretch < width; ++k) {
        engine::Transform& t = camera->transform();
        t.SetPosition({stretch * (static_cast<float>(k) + 0.5f), height / 2, t.position().z});
        parts.push_back(Stretch(file, k));
        // The request comes before the step, so that the frame drawn with the camera in its new
        // place is the one saved.
        render.RequestScreenshot(parts.back());
        run.Step();
    }
    if (!Join(parts, file)) {
        std::cerr << "bricklands: cannot write " << file << "\n";
        return false;
    }
    return true;
}

}  // namespace LevelOverview
