#include "pine/FrameCache.h"

#include "pine/Log.h"
#include "pine/TextureCache.h"

namespace pine {

FrameCache& FrameCache::shared() {
    static FrameCache cache;
    return cache;
}

bool FrameCache::addAtlas(const std::string& plistPath) {
    logOnce(LogLevel::Warning, "atlas:" + plistPath, "atlas loading not available: " + plistPath);
    return false;
}
bool FrameCache::addAtlasFromText(const std::string&, const std::string&) {
    return false;
}
void FrameCache::addFrame(const std::string& name, SpriteFramePtr frame) {
    frames_[name] = std::move(frame);
}
SpriteFramePtr FrameCache::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}
SpriteFramePtr FrameCache::frameOrPlaceholder(const std::string& name) {
    if (auto f = find(name)) return f;
    logOnce(LogLevel::Warning, "frame:" + name, "missing frame " + name);
    return TextureCache::shared().placeholder();
}
bool FrameCache::isAtlasLoaded(const std::string& plistPath) const {
    return atlases_.count(plistPath) != 0;
}
std::vector<std::string> FrameCache::framesOfAtlas(const std::string& plistPath) const {
    auto it = atlases_.find(plistPath);
    return it == atlases_.end() ? std::vector<std::string>{} : it->second;
}
void FrameCache::clear() {
    frames_.clear();
    atlases_.clear();
}

}  // namespace pine
