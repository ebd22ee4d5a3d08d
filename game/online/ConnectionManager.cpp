#include "game/online/ConnectionManager.hpp"

#include "game/framework/AppUtils.hpp"

void ConnectionManager::InitConnection() {
    AppUtils::Log("ConnectionManager: InitConnection");
    // The Socket.IO client is not part of this build yet: the game runs offline.
    AppUtils::LogError("ConnectionManager: no server connection in this build");
}

void ConnectionManager::SendMessage(const MessageOut& /*messageOut*/) {
    AppUtils::LogError("ConnectionManager: cannot send, there is no connection");
}
