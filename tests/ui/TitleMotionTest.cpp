#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/ParallaxLayer.hpp"
#include "engine/ui/Image.hpp"
#include "support/HomeUiFixture.hpp"

namespace {
class TitleMotionTest : public HomeUiFixture {
protected:
    TitleMotionTest() {
        engine::AudioSystem::Reset();
        engine::AudioSystem::Open(engine::AudioBackend::Silent);
    }
    ~TitleMotionTest() override { engine::AudioSystem::Reset(); }
};

// The shipped splash and home screens move: their theme's backdrop is drawn by parallax layers
// with clouds drifting on the game clock, and the hero on the title runs through four pictures.
TEST_F(TitleMotionTest, CloudsDriftAndTheTitleHeroRunsOnSplashAndHome) {
    for (const char* scene : {"SPLASH", "HOME"}) {
        SCOPED_TRACE(scene);
        runtime->scenes().LoadSceneAsync(scene);
        Steps(2);
        std::vector<engine::ParallaxLayer*> layers = runtime->FindObjectsOfType<engine::ParallaxLayer>();
        ASSERT_GE(layers.size(), 2u);
        engine::ParallaxLayer* clouds = nullptr;
        for (engine::ParallaxLayer* layer : layers) {
            if (layer->sprite == "Images/bg-clouds") clouds = layer;
        }
        ASSERT_NE(clouds, nullptr);
        const float before = clouds->OffsetX(0, engine::Time::time());
        engine::GameObject* hero = runtime->Find("TitleHero");
        ASSERT_NE(hero, nullptr);
        std::set<std::string> pictures;
        for (int i = 0; i < 30; ++i) {
            Steps(1);
            pictures.insert(hero->GetComponent<engine::Image>()->sprite());
        }
        EXPECT_GT(clouds->OffsetX(0, engine::Time::time()) - before, 0.1f) << "half a second of drift";
        EXPECT_EQ(pictures.size(), 4u);
    }
}

// The splash plays its jingle once, as it opens.
TEST_F(TitleMotionTest, TheSplashPlaysItsJingle) {
    engine::AudioSystem::ClearPlayed();
    runtime->scenes().LoadSceneAsync("SPLASH");
    Steps(10);
    int jingles = 0;
    for (const engine::PlayedSound& sound : engine::AudioSystem::Played()) jingles += sound.clip == "sounds/STAR_3.wav";
    std::string heard;
    for (const engine::PlayedSound& sound : engine::AudioSystem::Played()) heard += sound.clip + " ";
    EXPECT_EQ(jingles, 1) << heard;
}
}  // namespace
