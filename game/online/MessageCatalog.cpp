/*
 * Builds the shared table that pairs a message class with its declaration, its runtime type and,
 * if it is received, a function that makes one.
 */
#include "game/online/MessageCatalog.hpp"

#include "game/online/CSGetLeaderBoard.hpp"
#include "game/online/CSInitSession.hpp"
#include "game/online/CSSavePlayerInfo.hpp"
#include "game/online/SCGetLeaderBoard.hpp"
#include "game/online/SCInitSession.hpp"
#include "game/online/SCSavePlayerInfo.hpp"

namespace {
template <typename T>
MessageCatalog::Entry Out() {
    return {T::DECLARATION, typeid(T), true, nullptr};
}

// The lambda captures nothing, so it converts to the plain function pointer that makeIn holds.
template <typename T>
MessageCatalog::Entry In() {
    return {T::DECLARATION, typeid(T), false,
            []() -> std::unique_ptr<MessageIn> { return std::make_unique<T>(); }};
}
}  // namespace

const std::vector<MessageCatalog::Entry>& MessageCatalog::All() {
    // Built on the first call, then shared by reference.
    static const std::vector<Entry> all = {
        Out<CSInitSession>(),   In<SCInitSession>(),     Out<CSSavePlayerInfo>(),
        In<SCSavePlayerInfo>(), Out<CSGetLeaderBoard>(), In<SCGetLeaderBoard>(),
    };
    return all;
}
