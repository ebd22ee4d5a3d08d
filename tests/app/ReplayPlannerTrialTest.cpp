/*
 * Checks the trial a planner gets back from a forked copy: how trials rank, and that they survive
 * the trip as text. A copy encodes its trial, the parent decodes the copy's ending, and whatever
 * is not a whole trial from a completed copy must decode to a failed one.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/ForkedWork.hpp"
#include "app/ReplayPlanner.hpp"

namespace {
using Trial = ReplayPlanner::Trial;
using End = Trial::End;

// What the planner reads from a copy that ran `work`.
Trial FromCopy(const std::function<std::string()>& work) {
    auto child = ForkedWork::Start(work);
    EXPECT_TRUE(child);
    // The fallback is a win, so a copy that never started cannot pass for the failed trial that
    // the failure cases expect.
    return child ? Trial::Decode(ForkedWork::Finish(*child)) : Trial{End::WON, 0};
}
}  // namespace

TEST(ReplayPlannerTrial, OrdersByHowATrialEndedBeforeTheWayMade) {
    // From worst to best: a failed copy, deaths, attempts still going, wins, each by the way made.
    const std::vector<Trial> ascending{
        {End::FAILED, 500}, {End::DEAD, -40}, {End::DEAD, 900},    {End::ALIVE, -1e6},
        {End::ALIVE, 10},   {End::ALIVE, 10.5}, {End::WON, -1e6}, {End::WON, 3},
    };
    // Every pair is compared both ways, itself included, so the order must be strict and equality
    // must agree with it. For example, a death at 900 still ranks below a live attempt at -1e6.
    for (size_t i = 0; i < ascending.size(); ++i) {
        for (size_t j = 0; j < ascending.size(); ++j) {
            EXPECT_EQ(ascending[i] < ascending[j], i < j) << i << " against " << j;
            EXPECT_EQ(ascending[i] == ascending[j], i == j) << i << " against " << j;
        }
    }
    EXPECT_EQ(Trial{}.end, End::FAILED) << "a trial nobody reported is a failed one";

    struct Case {
        Trial trial;
        double place;
        bool beyond, lives;
    };
    // A win is beyond any place, even at -100 against 50. A live attempt must be strictly past it,
    // so 50.01 counts and 50 does not, and a death or failure never does, however far it got.
    for (const Case& c : std::vector<Case>{
             {{End::WON, -100}, 50, true, true},
             {{End::ALIVE, 50.01}, 50, true, true},
             {{End::ALIVE, 50}, 50, false, true},
             {{End::DEAD, 1e6}, 50, false, false},
             {{End::FAILED, 1e6}, 50, false, false},
         }) {
        EXPECT_EQ(c.trial.Beyond(c.place), c.beyond) << static_cast<int>(c.trial.end) << " " << c.trial.way;
        EXPECT_EQ(c.trial.Lives(), c.lives) << static_cast<int>(c.trial.end);
    }
}

TEST(ReplayPlannerTrial, ComesBackFromACopyExactlyAndACopyThatDiesIsAFailedTrial) {
    // The very number: the planner's choices hang on exact comparisons.
    for (const Trial& sent : {Trial{End::WON, 0.1 + 0.2}, Trial{End::ALIVE, -1234.5678901234567},
                              Trial{End::DEAD, std::numeric_limits<double>::denorm_min()}, Trial{End::ALIVE, 0}}) {
        const Trial read = FromCopy([sent] { return sent.Encode(); });
        EXPECT_EQ(read.end, sent.end);
        // Compared exactly, not nearly: 0.1 + 0.2 differs from 0.3 only in its last digits, so an
        // encoding with too few digits would fail here.
        EXPECT_EQ(read.way, sent.way) << sent.Encode();
    }

    // Encoded in the parent and captured by value, so the cases below can spoil a known good text.
    const std::string won = Trial{End::WON, 42}.Encode();
    struct Case {
        const char* what;
        std::function<std::string()> work;
    };
    const std::vector<Case> failures{
        {"killed on the way",
         [won]() -> std::string {
             std::raise(SIGKILL);
             return won;
         }},
        {"exited with an error", []() -> std::string { std::_Exit(1); }},
        {"wrote nothing", [] { return std::string(); }},
        {"wrote half a trial", [won] { return won.substr(0, 2); }},
        {"wrote more than a trial", [won] { return won + " 7"; }},
        {"wrote an end that does not exist", [] { return std::string("9 42"); }},
        {"wrote a failed trial as a number", [] { return std::string("0 42"); }},
    };
    for (const Case& c : failures) EXPECT_EQ(FromCopy(c.work), Trial{}) << c.what;
    // A whole win that came from a copy that then did not end well counts for nothing.
    EXPECT_EQ(Trial::Decode({won, false, "killed by signal 6"}), Trial{});
    // The same text from a completed copy is a win, so the refusal above came from the ending and
    // not from the text.
    EXPECT_EQ(Trial::Decode({won, true, ""}), (Trial{End::WON, 42}));
}
