/*
 * Small time-driven widgets are stepped frame by frame, and what they display is recorded along
 * with the frame at which it changed. One frame is 1/60 s, so periods are checked as exact frame
 * counts: 0.1 s is 6 frames and 0.5 s is 30. A widget needs one frame to start before its timing
 * can be relied on. The toast test needs no scene and checks a plain calculation.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/ImageAnimCanvas.hpp"
#include "game/ui/TextLoading.hpp"
#include "game/ui/TimeCountDown.hpp"
#include "game/ui/Toast.hpp"
#include "support/GameFixture.hpp"

namespace {
class WidgetsTest : public GameFixture {
protected:
    // The text component is added before the widget on the same object and handed back through the
    // reference. Its "start" value shows whether the widget has written anything yet.
    template <typename T>
    T* MakeOnText(engine::Text*& text) {
        engine::GameObject* o = engine::GameObject::Create("Widget");
        text = o->AddComponent<engine::Text>();
        text->text = "start";
        return o->AddComponent<T>();
    }
};
}  // namespace

TEST_F(WidgetsTest, CountdownToOneShowsEverySecondAndCallsOnceAfterTen) {
    engine::Text* text = nullptr;
    auto* timer = MakeOnText<TimeCountDown>(text);
    Frames(1);
    int calls = 0;
    // The last argument selects rounding up: after one frame 9.98 s remain and "10" is shown, so
    // the count ends at "1" and "0" is never seen.
    timer->RunDown(10, [&] { ++calls; }, true);
    EXPECT_EQ(text->text, "start") << "the text waits for the next frame";
    std::vector<std::string> shown;
    for (int frame = 1; frame <= 600; ++frame) {
        Frames(1);
        if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
        ASSERT_EQ(calls, 0) << "frame " << frame;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    Frames(1);
    EXPECT_EQ(calls, 1) << "in the first frame after 10 s";
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer->running);
}

TEST_F(WidgetsTest, LevelTimerShowsFromTheFirstFrameAndCanBeFrozen) {
    engine::Text* text = nullptr;
    auto* timer = MakeOnText<TimeCountDown>(text);
    Frames(1);
    int calls = 0;
    timer->RunDown(300, [&] { ++calls; }, false);
    Frames(1);
    // Without rounding up, 300 s less one frame is 299.98 and shows as 299.
    EXPECT_EQ(text->text, "299");
    timer->running = false;
    const float left = timer->GetRemainTime();
    Frames(120);
    EXPECT_FLOAT_EQ(timer->GetRemainTime(), left);
    timer->RunDown(0.5f, [&] { ++calls; }, false);
    // RunDown sets the timer going again, so it has to be frozen afterwards. The 60 frames that
    // follow are twice the 0.5 s it was given.
    timer->running = false;
    Frames(60);
    EXPECT_EQ(calls, 0) << "a frozen timer never finishes";
}

TEST_F(WidgetsTest, LoadingDotsCycleAndStopWhereTheyAre) {
    engine::Text* text = nullptr;
    auto* loading = MakeOnText<TextLoading>(text);
    loading->running = true;
    Frames(1);  // starts
    std::vector<std::pair<long long, std::string>> changes;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        // Only changes are stored, each with its frame number, so the difference between two
        // neighbours is how long a text stayed.
        if (changes.empty() || changes.back().second != text->text) changes.emplace_back(runtime->frameCount(), text->text);
    }
    ASSERT_GE(changes.size(), 5u);
    const std::vector<std::string> order = {"start", "LOADING.", "LOADING..", "LOADING...", "LOADING."};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(changes[i].second, order[i]);
    EXPECT_EQ(changes[2].first - changes[1].first, 30) << "\"LOADING.\" stays 0.5 s";
    EXPECT_EQ(changes[3].first - changes[2].first, 30) << "\"LOADING..\" stays 0.5 s";
    EXPECT_EQ(changes[4].first - changes[3].first, 60) << "\"LOADING...\" stays 1 s";

    while (text->text != "LOADING..") Frames(1);
    loading->SetRunning(false);
    // A full cycle takes 30 + 30 + 60 = 120 frames, so 200 without a change means the dots have
    // really stopped.
    Frames(200);
    EXPECT_EQ(text->text, "LOADING..");
}

TEST_F(WidgetsTest, PictureFramesChangeEveryPeriodInOrderAndStopWhereTheyAre) {
    engine::GameObject* o = engine::GameObject::Create("Frames");
    auto* image = o->AddComponent<engine::Image>();
    image->SetSprite("still");
    auto* frames = o->AddComponent<ImageAnimCanvas>();
    frames->image = engine::Weak<engine::Image>(image);
    frames->sprites = {"a", "b", "c"};
    frames->period = 0.1f;
    frames->running = true;
    Frames(1);  // starts
    std::vector<std::pair<long long, std::string>> changes;
    for (int i = 0; i < 60; ++i) {
        if (changes.empty() || changes.back().second != image->sprite()) changes.emplace_back(runtime->frameCount(), image->sprite());
        Frames(1);
    }
    ASSERT_GE(changes.size(), 6u);
    const std::vector<std::string> order = {"still", "a", "b", "c", "a", "b"};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(changes[i].second, order[i]) << i;
    // The first entry is skipped because "still" was there before recording began, and the last
    // because nothing follows it to measure against.
    for (size_t i = 1; i + 1 < changes.size(); ++i) {
        EXPECT_EQ(changes[i + 1].first - changes[i].first, 6) << "each frame stays 0.1 s, frame " << i;
    }

    // The list is read again at the start of a round; stopping leaves the frame shown.
    frames->sprites = {"x"};
    while (image->sprite() != "c") Frames(1);
    // The old round runs on to "c" despite the new list; one period of 6 frames later the next
    // round begins with "x".
    Frames(6);
    EXPECT_EQ(image->sprite(), "x");
    frames->SetRunning(false);
    frames->sprites = {"y"};
    Frames(60);
    EXPECT_EQ(image->sprite(), "x");
    // Started again, it begins at the first frame after one period.
    frames->sprites = {"p", "q"};
    frames->SetRunning(true);
    Frames(6);
    EXPECT_EQ(image->sprite(), "p");
}

TEST(Toast, DurationFollowsTheText) {
    // Without a given duration the time is a tenth of a second per character, held between 2 and 5
    // s: 9 characters give 0.9, raised to 2, and 80 give 8, cut to 5. A given duration such as 2.5
    // is used as it is.
    EXPECT_DOUBLE_EQ(Toast::Duration(0, "123456789"), 2);
    EXPECT_DOUBLE_EQ(Toast::Duration(0, std::string(30, 'x')), 3);
    EXPECT_DOUBLE_EQ(Toast::Duration(0, std::string(50, 'x')), 5);
    EXPECT_DOUBLE_EQ(Toast::Duration(0, std::string(80, 'x')), 5);
    EXPECT_DOUBLE_EQ(Toast::Duration(2.5f, std::string(80, 'x')), 2.5);
    // Three accented letters take two bytes each, hence 29 bytes for 26 characters. A hex escape
    // runs on through any hex digit, so the character after each one must not be 0-9 or a-f.
    EXPECT_NEAR(Toast::Duration(0, "\xC3\xA9t\xC3\xA9 \xC3\xA0 la plage, vingt-cinq"), 2.6, 1e-9)
        << "26 text units, not 29 bytes";
}
