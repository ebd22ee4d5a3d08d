/*
 * Builds the addresses from the build settings during static initialisation and gives each runtime
 * its own RunState.
 */
#include "game/framework/Constant.hpp"

#include "engine/core/Runtime.hpp"

const std::string Constant::SERVER_URI = std::string("http://") + BRICKLANDS_SERVER_HOST + ":8558/socket.io/";
const std::string Constant::STORE_URL = BRICKLANDS_STORE_URL;

Constant::RunState& Constant::Run() { return engine::Runtime::Current().State<RunState>(); }
