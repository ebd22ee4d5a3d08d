#include "game/ui/SoundManager.hpp"

#include "game/framework/AppUtils.hpp"

void SoundManager::InitSound() { AppUtils::Log("SoundManager: sound is not part of this build yet"); }
