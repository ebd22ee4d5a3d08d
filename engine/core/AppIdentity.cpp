/*
 * Keeps one process-wide identity in a function-local static, built with its default names on
 * first use.
 */
#include "engine/core/AppIdentity.hpp"

#include <utility>

namespace engine {
namespace {
AppIdentity& Current() {
    static AppIdentity identity;
    return identity;
}
}  // namespace

void AppIdentity::Set(AppIdentity identity) { Current() = std::move(identity); }

const AppIdentity& AppIdentity::Get() { return Current(); }

}  // namespace engine
