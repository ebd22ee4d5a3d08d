/*
 * Runs the picture check in stages: update mode or comparison, loading both images, equal sizes,
 * then a count of the differing pixels and the box around them. A failure after the shot has
 * loaded also copies it aside through KeepFailedShot and puts the place, or the copy error, into
 * the message. Update mode returns before either image is decoded.
 */
#include "support/ReferencePicture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/render/PngImage.hpp"

namespace {
std::filesystem::path ReferenceFolder() { return std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/reference-pictures"; }

// Only the exact value 1 switches updating on; unset, empty or another text such as "true"
// compares as usual.
bool Updating() {
    const char* update = std::getenv("BRICKLANDS_UPDATE_REFERENCE_PICTURES");
    return update && std::string_view(update) == "1";
}

int ChannelDifference(const engine::Color& a, const engine::Color& b) {
    // The largest of the four channel differences decides, alpha included, not their sum. Scaled
    // to 255, a difference of 0.2 becomes 51, well over the tolerance of 24.
    const float most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    return static_cast<int>(std::lround(most * 255));
}

// Keeps the shot that failed where a developer can look at it beside the reference.
std::string KeepFailedShot(const std::filesystem::path& shot, const std::string& name) {
    const std::filesystem::path kept = std::filesystem::current_path() / "reference-picture-failures" / (name + ".png");
    // Errors land in ec instead of being thrown, so the test still reports the mismatch itself. If
    // the folder cannot be made, the copy fails too and sets ec again.
    std::error_code ec;
    std::filesystem::create_directories(kept.parent_path(), ec);
    std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? "the shot could not be kept: " + ec.message() : "the shot is kept as " + kept.string();
}
}  // namespace

::testing::AssertionResult MatchesReferencePicture(const std::filesystem::path& shot, const std::string& name) {
    const std::filesystem::path reference = ReferenceFolder() / (name + ".png");
    if (Updating()) {
        std::error_code ec;
        std::filesystem::create_directories(reference.parent_path(), ec);
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return ::testing::AssertionFailure() << "cannot write " << reference << ": " << ec.message();
        return ::testing::AssertionSuccess() << "updated " << reference;
    }
    engine::PngImage expected, actual;
    if (!actual.Load(shot)) return ::testing::AssertionFailure() << "the shot " << shot << " cannot be read";
    if (!expected.Load(reference)) {
        return ::testing::AssertionFailure() << "no reference picture " << reference
                                             << " (scripts/update-reference-pictures makes it); " << KeepFailedShot(shot, name);
    }
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return ::testing::AssertionFailure() << name << " is " << actual.width() << "x" << actual.height() << ", its reference "
                                             << expected.width() << "x" << expected.height() << "; " << KeepFailedShot(shot, name);
    }
    long differing = 0;
    // The box starts inside out, so the first differing pixel sets all four sides. With no
    // differing pixel it stays that way, but then the failure message that prints it is not
    // reached.
    int left = actual.width(), top = actual.height(), right = -1, bottom = -1;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (ChannelDifference(actual.Pixel(x, y), expected.Pixel(x, y)) <= reference_picture::CHANNEL_TOLERANCE) continue;
            ++differing;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Rounded to whole pixels: a 1280x720 picture gives 92.16, so 92 may differ and 93 fail, while
    // a 64x64 one gives 0.41 and allows none.
    const long allowed = std::lround(reference_picture::MAX_DIFFERING_SHARE * actual.width() * actual.height());
    if (differing > allowed) {
        return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ from " << reference << " (at most "
                                             << allowed << " may), within x " << left << ".." << right << ", y " << top << ".."
                                             << bottom << " (from the top left); " << KeepFailedShot(shot, name);
    }
    return ::testing::AssertionSuccess() << differing << " pixels differ";
}
