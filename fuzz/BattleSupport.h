#pragma once
// The game as the battle harness runs it: files from `root`, progress in memory
// only, pictures as placeholders loaded at once, the 1200 x 720 window, no sound.

#include <filesystem>

#include "common/AllGlobals.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Assets.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"

namespace fuzz {

inline void startGame(const std::filesystem::path& root) {
    pine::Assets::setRoot(root);
    pine::Store::openShared({});
    pine::TextureCache::shared().setDeterministic(true);
    pine::Stage::shared().setWindowSize({1200, 720});
    ALL_w = 1.5f;
    ALL_h = 1.5f;
    ALL_Sound = false;
    ALL_LS_Hiddens_XML.Hidden_XML_Load();
}

}  // namespace fuzz
