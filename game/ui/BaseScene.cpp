/*
 * Starts the game's services once per runtime, from whichever scene controller wakes first, and
 * passes application pauses on to the ads service. Awake leads to RunStartupChain, which keeps its
 * once-only flag in the runtime's state, so later scenes in the same runtime find it set and
 * return. The steps run one after another in the order written.
 */
#include "game/ui/BaseScene.hpp"

#include <exception>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/data/AppConfig.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"
#include "game/online/ConnectionManager.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/services/AttributionManager.hpp"
#include "game/services/GameStatsManager.hpp"
#include "game/services/SocialManager.hpp"
#include "game/ui/SoundManager.hpp"

namespace {
// Logs the name before the call, so if a step hangs or throws, the last start-up line in the log
// names it.
template <typename F>
void StartupStep(const char* name, F&& step) {
    engine::Log::Info(std::string("Start-up: ") + name);
    step();
}
}  // namespace

BaseScene::RunState& BaseScene::Run() { return engine::Runtime::Current().State<RunState>(); }

void BaseScene::Awake() { RunStartupChain(); }

void BaseScene::OnApplicationPause(bool isPaused) { AdsManager::ApplicationPause(isPaused); }

void BaseScene::RunStartupChain() {
    // A reference, so setting it below marks the runtime's own state and not a local copy.
    bool& initAll = Run().initAll;
    if (initAll) return;
    // Set before the steps run: a step that led back here would return at once instead of starting
    // the chain again.
    initAll = true;
    // What the steps store (on a first start the installation's defaults, ids and tokens) is
    // written in one go.
    engine::PrefsBatch together;
    // Comes first so that the debug level is already in force while the later steps log.
    if (engine::Platform::IsDevelopmentBuild()) {
        // The development console is the runtime's log at debug level.
        StartupStep("debug console", [] { engine::Log::SetLevel(engine::LogLevel::Debug); });
    }
    StartupStep("AppConfig.InitAppConfig", [] { AppConfig::InitAppConfig(); });
    StartupStep("SoundManager.InitSound", [] { SoundManager::InitSound(); });
    StartupStep("GameManager.Init", [] { GameManager::Init(); });
    StartupStep("GameStatsManager.InitGameAnalytics", [] { GameStatsManager::InitGameAnalytics(); });
    StartupStep("AnalyticsManager.InitAnalytics", [] { AnalyticsManager::InitAnalytics(); });
    StartupStep("AttributionManager.InitAttribution", [] { AttributionManager::InitAttribution(); });
    StartupStep("AdsManager.InitAds", [] { AdsManager::InitAds(); });
    StartupStep("SocialManager.InitSocial", [] {
        if (SocialManager* social = SocialManager::Instance()) social->InitSocial();
    });
    StartupStep("ConnectionManager.InitConnection", [] { ConnectionManager::InitConnection(); });
    StartupStep("time of install", [] {
        // Zero means not stored yet, so later starts keep the first value. Dividing before the
        // cast matters: 1,700,000,000,000 ms becomes 1,700,000,000 s, which fits a 32-bit int
        // where the undivided value would not.
        if (engine::Prefs::GetInt(Constant::Pref::TIME_INSTALL, 0) == 0) {
            engine::Prefs::SetInt(Constant::Pref::TIME_INSTALL,
                                  static_cast<int>(AppUtils::CurrentTimeMiliseconds() / 1000));
        }
    });
}
