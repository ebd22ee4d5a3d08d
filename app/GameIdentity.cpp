/*
 * Fills in the fixed name, environment variables and replay header that the engine is told.
 */
#include "app/GameIdentity.hpp"

engine::AppIdentity GameIdentity() {
    engine::AppIdentity identity;
    identity.name = "bricklands";
    identity.dataDirVariable = "BRICKLANDS_DATA_DIR";
    identity.assetsVariable = "BRICKLANDS_ASSETS";
    identity.replayHeader = "bricklands-replay";
    return identity;
}
