// A sprite-frame atlas (".plist"): parsed, its geometry strings read, and added to the frame
// cache against the game's own pictures.

#include "FuzzSupport.h"
#include "pine/Assets.h"
#include "pine/FrameCache.h"
#include "pine/Plist.h"
#include "pine/TextureCache.h"

// Hands one text to two readers: the property-list parser, whose tree is walked so that its
// strings can be tried as geometry, and the shared frame cache, where each frame listed for the
// atlas must be found and have a positive size. The cache outlives a run, so it is emptied before
// returning and the next input starts without these frames.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pine::Assets::setRoot(fuzz::assets());
    pine::TextureCache::shared().setDeterministic(true);
    return 0;
}

namespace {

void readGeometry(const pine::PlistValue& value, int depth) {
    // The root is depth 0, so values down to depth 8 are read and deeper nesting is cut off, which
    // bounds the recursion.
    if (depth > 8) return;
    if (auto s = value.asString()) {
        (void)pine::Plist::parseRect(*s);
        (void)pine::Plist::parsePoint(*s);
        (void)pine::Plist::parseSize(*s);
    }
    for (const auto& item : value.array()) readGeometry(item, depth + 1);
    for (const auto& [key, item] : value.dict()) readGeometry(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    if (auto root = pine::Plist::parse(text)) readGeometry(*root, 0);
    if (pine::FrameCache::shared().addAtlasFromText(text, "Plist/fuzz.plist")) {
        for (const std::string& name : pine::FrameCache::shared().framesOfAtlas("Plist/fuzz.plist")) {
            const auto frame = pine::FrameCache::shared().find(name);
            FUZZ_CHECK(frame && frame->pixelRect.size.width > 0 && frame->pixelRect.size.height > 0);
        }
    }
    pine::FrameCache::shared().clear();
    return 0;
}
