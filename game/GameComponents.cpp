/*
 * Gathers the component kinds of the engine and the game into the one global registry, under the
 * names that stored data uses. RegisterGameComponents is the entry point: it runs the engine's
 * registration functions first, then those of the game's areas, and adds a few small kinds itself.
 * A flag local to the function makes later calls return at once. A new component kind has to be
 * reached from here, or from a function called here, to be registered by this call.
 */
#include "game/GameComponents.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/enemy/EnemyComponents.hpp"
#include "game/player/PlayerComponents.hpp"
#include "game/session/MoveControl.hpp"
#include "game/session/SessionComponents.hpp"
#include "game/session/TouchControlsLook.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/GameSceneComponents.hpp"
#include "game/ui/GameSoundPrefab.hpp"
#include "game/ui/HomeComponents.hpp"
#include "game/ui/ImageAnimCanvas.hpp"
#include "game/ui/SelectComponents.hpp"
#include "game/ui/SplashScene.hpp"
#include "game/ui/TextLoading.hpp"
#include "game/ui/TimeCountDown.hpp"
#include "game/ui/ToastPrefab.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/WorldComponents.hpp"

namespace {
// Covers the small UI kinds whose fields are listed here and not in a registration function of
// their own area. It has no guard against a second call and relies on the flag in
// RegisterGameComponents.
void RegisterWidgets(engine::ComponentRegistry& registry) {
    registry.Register<BaseButton>("BaseButton")
        .Field("soundButton", &BaseButton::soundButton)
        .Field("disableAlphaRatio", &BaseButton::disableAlphaRatio);
    registry.Register<MoveControl>("MoveControl")
        .Setter("directImgs",
                [](MoveControl& pad, const engine::FieldValue& v, engine::ObjectLinker& linker) {
                    // The images are converted into a temporary list first, so a value that fails
                    // to convert or has the wrong length leaves the control's images untouched
                    // instead of half replaced.
                    std::vector<engine::Weak<engine::Image>> images;
                    // The count must equal the number of places directImgs already has. The copy
                    // below writes over existing elements and does not grow the container, so a
                    // longer list would run past its end and a shorter one would leave old entries
                    // behind.
                    if (!engine::fields::Convert<std::vector<engine::Weak<engine::Image>>>::Set(images, v, linker) ||
                        images.size() != pad.directImgs.size()) {
                        return false;
                    }
                    std::copy(images.begin(), images.end(), pad.directImgs.begin());
                    return true;
                })
        .Field("normalColor", &MoveControl::normalColor)
        .Field("pressColor", &MoveControl::pressColor);
    registry.Register<TimeCountDown>("TimeCountDown").Field("countDownTo1", &TimeCountDown::countDownTo1);
    registry.Register<TextLoading>("TextLoading").Field("running", &TextLoading::running);
    registry.Register<ImageAnimCanvas>("ImageAnimCanvas")
        .Field("sprites", &ImageAnimCanvas::sprites)
        .Field("image", &ImageAnimCanvas::image)
        .Field("period", &ImageAnimCanvas::period)
        .Field("running", &ImageAnimCanvas::running);
    registry.Register<TouchControlsLook>("TouchControlsLook")
        .Field("fadedAlpha", &TouchControlsLook::fadedAlpha)
        .Field("fadeSeconds", &TouchControlsLook::fadeSeconds);
    registry.Register<ToastPrefab>("ToastPrefab")
        .Field("dialog", &ToastPrefab::dialog)
        .Field("textContent", &ToastPrefab::textContent);
}
}  // namespace

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made during registration returns at once instead of
    // registering everything twice. It also means that if a registration throws, a later call does
    // not try again.
    done = true;
    auto& registry = engine::ComponentRegistry::Global();
    engine::RegisterRenderComponents(registry);
    // This one has its own check for an already filled registry, so it does no harm if the UI
    // components were registered in the global registry before this function ran.
    engine::RegisterUiComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    RegisterWorldLevelComponents(registry);
    // Takes no registry argument, unlike its neighbours, so passing a different registry to the
    // other calls would not redirect this one.
    LevelLoader::RegisterLevelLoader();
    RegisterSoundComponents(registry);
    registry.Register<SplashScene>("SplashScene").Field("splashSound", &SplashScene::splashSound);
    RegisterHomeComponents(registry);
    RegisterGameSceneComponents(registry);
    RegisterSessionComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterBrickComponents(registry);
    RegisterFixtureComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterSwimFlyEnemyComponents(registry);
    RegisterShootingEnemyComponents(registry);
    RegisterBossComponents(registry);
    RegisterWidgets(registry);
    RegisterSelectComponents(registry);
}
