/*
 * Sounds are played through AudioSource components and followed by stepping the runtime frame by
 * frame, mostly on the silent back end, where the end of a sound depends on the runtime's clock
 * alone. AudioSystem is global state, so tests reset it before opening a back end and again when
 * they finish. Its list of played sounds and its count of playing ones are the evidence the tests
 * read. The last two tests leave the fixture aside and open the system themselves, to cover the
 * fallback to silence and a real device back end.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"
#include "support/WavFile.hpp"

using namespace engine;

namespace {
// Gives each test a silent audio system and one source with a clip of 0.1 seconds, which at 60
// frames a second is 6 frames. The tests count steps against that length.
class SilentAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the open, so that nothing a former test left in the global system
        // carries over.
        AudioSystem::Reset();
        AudioSystem::Open(AudioBackend::Silent);
        WriteWav(dir.path() / "tenth.wav", 0.1);  // 6 frames
        source = runtime.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip((dir.path() / "tenth.wav").string());
        runtime.Step();  // frame 0, time 0
    }
    void TearDown() override {
        AudioSystem::Reset();
        // The resource root is global as well, and one test points it at its temporary directory,
        // which is about to disappear.
        Resources::SetRoot({});
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Step();
    }

    TempDir dir;
    Runtime runtime;
    // Belongs to the object created in `runtime`, so it is valid only while that object lives.
    AudioSource* source = nullptr;
};
}  // namespace

TEST_F(SilentAudioTest, PlaysForTheClipLengthOnTheRuntimeClock) {
    ASSERT_TRUE(source->clip && source->clip->IsValid());
    EXPECT_NEAR(source->clip->length(), 0.1, 1e-4);
    EXPECT_TRUE(AudioSystem::IsSilent());
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Steps(5);
    EXPECT_TRUE(source->IsPlaying()) << "5 of 6 frames";
    Steps(1);
    EXPECT_FALSE(source->IsPlaying()) << "ends on the 6th frame";

    // Playing again restarts from the beginning, also while it still plays.
    source->Play();
    // The second sound starts on frame 6 and would end on frame 12. Playing again on frame 10
    // moves the end to frame 16, so after 5 more steps, on frame 15, it must still be heard.
    Steps(4);
    source->Play();
    Steps(5);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    // Each Play adds an entry, restarts included, while Stop adds none. The third began on frame 5
    // + 1 + 4 = 10.
    ASSERT_EQ(AudioSystem::Played().size(), 3u);
    EXPECT_EQ(AudioSystem::Played()[0].clip, source->clip->path());
    EXPECT_EQ(AudioSystem::Played()[0].frame, 0);
    EXPECT_EQ(AudioSystem::Played()[2].frame, 10);
}

TEST_F(SilentAudioTest, LoopPlaysUntilStoppedAndTimeScaleDoesNotStretchSound) {
    source->loop = true;
    source->Play();
    runtime.SetTimeScale(0);
    // 120 frames are twenty times the clip's length, so only the loop can keep it playing.
    Steps(120);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(AudioSystem::Played().back().loop);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    source->loop = false;
    source->Play();
    Steps(6);
    EXPECT_FALSE(source->IsPlaying()) << "sound runs on unscaled time even with the game's clock stopped";
}

TEST_F(SilentAudioTest, PausedSoundLosesNoTime) {
    source->Play();
    Steps(3);
    // Of the 103 steps up to the resume only 3 count as heard. Two more make 5 of 6, and the next
    // one ends the sound.
    AudioSystem::SetPaused(true);
    Steps(100);
    EXPECT_TRUE(source->IsPlaying());
    AudioSystem::SetPaused(false);
    Steps(2);
    EXPECT_TRUE(source->IsPlaying()) << "5 of 6 frames heard";
    Steps(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SilentAudioTest, DestroyingTheSourceEndsItsSound) {
    auto* other = runtime.CreateObject("Other")->AddComponent<AudioSource>();
    other->clip = source->clip;
    // A looping sound cannot run out by itself, so the count can fall to 0 only because its object
    // was destroyed.
    other->loop = true;
    other->Play();
    EXPECT_EQ(AudioSystem::PlayingCount(), 1);
    runtime.Destroy(other->gameObject());
    Steps(1);
    EXPECT_EQ(AudioSystem::PlayingCount(), 0);
    // The shared clip is the same object: loaded once per path.
    EXPECT_EQ(AudioClip::Load((dir.path() / "tenth.wav").string()).get(), source->clip.get());
}

TEST_F(SilentAudioTest, MissingFileIsOneLogLineAndSilence) {
    LogCapture log;
    auto* quiet = runtime.CreateObject("Quiet")->AddComponent<AudioSource>();
    quiet->SetClip("sounds/NOT_THERE.wav");
    auto* again = runtime.CreateObject("Again")->AddComponent<AudioSource>();
    // The second source asks for the same missing path, and the log must still hold a single line
    // for both.
    again->SetClip("sounds/NOT_THERE.wav");
    quiet->Play();
    again->Play();
    Steps(1);
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_FALSE(quiet->clip->IsValid());
    EXPECT_EQ(log.Count("Audio: cannot load sounds/NOT_THERE.wav"), 1);
    EXPECT_TRUE(AudioSystem::Played().empty());

    // This source belongs to no game object and has no clip, and Play must cope with both.
    AudioSource empty;
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying()) << "no clip plays nothing";
}

TEST_F(SilentAudioTest, StoredTreesSetClipLoopAndVolume) {
    RegisterAudioComponents(ComponentRegistry::Global());
    // The stored tree names its clip relative to the resource root. The clip's path stays in that
    // relative form.
    Resources::SetRoot(dir.path());
    WriteWav(dir.path() / "sounds" / "JUMP.wav", 0.05);
    GameObject* built = PrefabLoader::BuildFromText(
        R"({"name": "Jump", "components": [{"type": "AudioSource",
            "fields": {"clip": "sounds/JUMP.wav", "loop": true, "volume": 0.5}}]})",
        "test");
    ASSERT_NE(built, nullptr);
    auto* stored = built->GetComponent<AudioSource>();
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->clip && stored->clip->IsValid());
    EXPECT_EQ(stored->clip->path(), "sounds/JUMP.wav");
    EXPECT_TRUE(stored->loop);
    EXPECT_FLOAT_EQ(stored->volume, 0.5f);
}

TEST(AudioSystem, WithoutADeviceItRunsSilentAndSaysSoOnce) {
    AudioSystem::Reset();
    LogCapture log;
    // The tests' SDL_AUDIODRIVER=dummy is no device to hear.
    AudioSystem::Open();
    AudioSystem::Open();
    EXPECT_TRUE(AudioSystem::IsSilent());
    EXPECT_EQ(log.Count("sounds are silent"), 1);
    AudioSystem::Reset();
}

TEST(AudioSystem, DeviceBackEndPlaysStopsAndAnswers) {
    AudioSystem::Reset();
    AudioSystem::Open(AudioBackend::Device);
    // Opening the device back end can still end in silence, and then there is nothing to test
    // here.
    if (AudioSystem::IsSilent()) GTEST_SKIP() << "SDL has no audio driver at all here";
    TempDir dir;
    // No frames are stepped in this test. Two seconds leave ample room for the checks before the
    // sound could end by itself.
    WriteWav(dir.path() / "long.wav", 2.0);
    Runtime runtime;
    AudioSource source;
    source.SetClip((dir.path() / "long.wav").string());
    ASSERT_TRUE(source.clip->IsValid());
    EXPECT_NEAR(source.clip->length(), 2.0, 0.01);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Started again so that Close has a playing sound to stop.
    source.Play();
    AudioSystem::Close();
    EXPECT_FALSE(source.IsPlaying()) << "closing stops every sound";
    AudioSystem::Open(AudioBackend::Device);
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "the clip is loaded again for the new device";
    source.Stop();
    AudioSystem::Reset();
}
