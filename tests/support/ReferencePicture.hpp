#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Compares a screenshot with its committed reference picture, tests/reference-pictures/NAME.png.
// A pixel differs when one of its channels is off by more than CHANNEL_TOLERANCE (of 255); the
// picture matches while at most MAX_DIFFERING_SHARE of its pixels differ, which lets a rounding
// of a blend pass but not a moved button or a missing word. On a mismatch the shot is kept as
// reference-picture-failures/NAME.png in the working folder (the build tree under CTest).
//
// With BRICKLANDS_UPDATE_REFERENCE_PICTURES=1 (scripts/update-reference-pictures) the shot
// becomes the new reference instead, for a change of the screens that is meant.
namespace reference_picture {
constexpr int CHANNEL_TOLERANCE = 24;
constexpr double MAX_DIFFERING_SHARE = 0.0001;  // 92 pixels of a 1280x720 screen
}  // namespace reference_picture

::testing::AssertionResult MatchesReferencePicture(const std::filesystem::path& shot, const std::string& name);
