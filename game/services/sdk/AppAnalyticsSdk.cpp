/*
 * Turns a dependency status into fixed text through a switch over the enumerators.
 */
#include "game/services/sdk/AppAnalyticsSdk.hpp"

std::string_view AppAnalyticsSdk::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::AVAILABLE: return "Available";
        case DependencyStatus::UNAVAILABLE_DISABLED: return "UnavailableDisabled";
        case DependencyStatus::UNAVAILABLE_INVALID: return "UnavailableInvalid";
        case DependencyStatus::UNAVAILABLE_MISSING: return "UnavailableMissing";
        case DependencyStatus::UNAVAILABLE_PERMISSION: return "UnavailablePermission";
        case DependencyStatus::UNAVAILABLE_UPDATE_REQUIRED: return "UnavailableUpdateRequired";
        case DependencyStatus::UNAVAILABLE_UPDATING: return "UnavailableUpdating";
        case DependencyStatus::UNAVAILABLE_OTHER: return "UnavailableOther";
    }
    // Reached only by a value outside the listed ones, such as a cast integer. The switch has no
    // default, so compilers that warn about unhandled enumerators can point out a new status.
    return "Unknown";
}
