/*
 * Maps frame names to sprite frames and remembers which names each atlas brought. addAtlas reads a
 * property list and hands its text to addAtlasFromText, which parses it, loads the texture and
 * publishes the frames once all checks have passed. Frame names share one namespace across atlases
 * and single frames. Lookups go through find; frameOrPlaceholder adds a fallback and a report for
 * names that are not there.
 */
#include "pine/FrameCache.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "AssetPaths.h"
#include "pine/Assets.h"
#include "pine/Log.h"
#include "pine/Plist.h"
#include "pine/TextureCache.h"

namespace pine {

namespace {

// "ui/main.plist" gives "main.png": the directory is dropped, and a name without an extension just
// gains ".png".
std::string defaultTextureName(const std::string& plistPath) {
    const auto slash = plistPath.find_last_of('/');
    std::string name = slash == std::string::npos ? plistPath : plistPath.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos) name.resize(dot);
    return name + ".png";
}

}  // namespace

FrameCache& FrameCache::shared() {
    static FrameCache cache;
    return cache;
}

bool FrameCache::addAtlas(const std::string& plistPath) {
    // A repeated request succeeds without touching the file. addAtlasFromText has no such check
    // and parses its text each time.
    if (isAtlasLoaded(plistPath)) return true;
    auto text = Assets::readFile(plistPath);
    if (!text) {
        logWarning("atlas " + plistPath + ": cannot read the file");
        return false;
    }
    return addAtlasFromText(*text, plistPath);
}

bool FrameCache::addAtlasFromText(const std::string& plistText, const std::string& plistPath) {
    const auto fail = [&](const std::string& why) {
        logWarning("atlas " + plistPath + ": " + why);
        return false;
    };
    std::string error;
    const auto root = Plist::parse(plistText, &error);
    if (!root) return fail(error);
    const PlistValue* frames = root->find("frames");
    if (!frames || !frames->isDict()) return fail("no frames dictionary");
    const PlistValue* metadata = root->find("metadata");
    const PlistValue empty;
    const PlistValue& meta = metadata ? *metadata : empty;

    double density = static_cast<double>(TextureCache::shared().defaultDensity());
    if (const PlistValue* d = meta.find("density")) {
        const auto n = d->isNumber() ? d->asNumber() : std::nullopt;
        // Pictures are drawn at 1x to 4x; anything else is a broken file (and may not fit a float).
        constexpr double kMinDensity = 0.25;
        constexpr double kMaxDensity = 16.0;
        // The range test is negated as a whole so that NaN, for which both comparisons are false,
        // is refused too.
        if (!n || !(*n >= kMinDensity && *n <= kMaxDensity)) {
            std::ostringstream text;
            if (n) text << *n;
            return fail("density " + text.str() + " is outside the allowed range 0.25..16");
        }
        density = *n;
    }
    std::string textureName = meta.stringOr("textureFileName", "");
    if (textureName.empty()) textureName = defaultTextureName(plistPath);
    const std::string texturePath = assetPathBeside(plistPath, textureName);

    // Everything is checked before anything is added, so a broken atlas leaves no half.
    std::vector<std::pair<std::string, SpriteFrame>> parsed;
    parsed.reserve(frames->dict().size());
    for (const auto& [name, entry] : frames->dict()) {
        const auto rectText = entry.isDict() ? entry.stringOr("frame", "") : std::string{};
        const auto rect = Plist::parseRect(rectText);
        if (!rect || rect->minX() < 0 || rect->minY() < 0 || rect->size.width <= 0 ||
            rect->size.height <= 0) {
            return fail("frame " + name + " has no usable rectangle");
        }
        SpriteFrame f;
        f.name = name;
        f.rotated = entry.boolOr("rotated", false);
        // A rotated frame is listed with its upright size but lies in the texture with its sides
        // swapped: one listed as 30 by 10 covers 10 by 30 pixels from the same corner.
        f.pixelRect =
            f.rotated ? Rect{rect->minX(), rect->minY(), rect->size.height, rect->size.width} : *rect;
        parsed.emplace_back(name, std::move(f));
    }

    TexturePtr texture = TextureCache::shared().load(texturePath, static_cast<float>(density));
    if (!texture)
        return fail((Assets::isSafeRelativePath(texturePath) ? "missing texture " : "refused texture ") +
                    texturePath);
    const auto tw = static_cast<float>(texture->pixelWidth());
    const auto th = static_cast<float>(texture->pixelHeight());
    // A wrong declared size only earns a warning, because the bounds check below relies on the
    // real texture size.
    if (const auto declared = Plist::parseSize(meta.stringOr("size", ""));
        declared && !(*declared == Size{tw, th})) {
        logWarning("atlas " + plistPath + ": " + texturePath + " is not of the size the atlas says");
    }
    for (auto& [name, f] : parsed) {
        // Touching the edge is allowed: a frame at x 100 with width 32 fits a texture 132 pixels
        // wide, but not one of 131.
        if (f.pixelRect.maxX() > tw || f.pixelRect.maxY() > th) {
            return fail("frame " + name + " lies outside " += texturePath);
        }
        f.texture = texture;
    }

    auto& names = atlases_[plistPath];
    // Adding the same path again starts its list afresh, so no name is carried over from the
    // earlier load.
    names.clear();
    for (auto& [name, f] : parsed) {
        // A frame of the same name from elsewhere is replaced here. Whoever holds the old shared
        // pointer keeps the old frame.
        frames_[name] = std::make_shared<const SpriteFrame>(std::move(f));
        // name is a string of its own beside f, so moving f away leaves it intact.
        names.push_back(name);
    }
    return true;
}

// Bypasses atlases_, so framesOfAtlas does not list a frame added this way, though clear drops it
// like the others.
void FrameCache::addFrame(const std::string& name, SpriteFramePtr frame) {
    frames_[name] = std::move(frame);
}

SpriteFramePtr FrameCache::find(const std::string& name) const {
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

SpriteFramePtr FrameCache::frameOrPlaceholder(const std::string& name) {
    if (auto f = find(name)) return f;
    // The log remembers its keys for the whole run, so a name is noted as missing once, even if
    // clear is called in between.
    if (logOnce(LogLevel::Warning, "frame:" + name, "missing frame " + name))
        Assets::noteMissing("frame " + name);
    return TextureCache::shared().placeholder();
}

bool FrameCache::isAtlasLoaded(const std::string& plistPath) const {
    return atlases_.count(plistPath) != 0;
}

std::vector<std::string> FrameCache::framesOfAtlas(const std::string& plistPath) const {
    const auto it = atlases_.find(plistPath);
    return it == atlases_.end() ? std::vector<std::string>{} : it->second;
}

// Both maps go together: if atlases_ kept its entries, addAtlas would report success without
// bringing the frames back.
void FrameCache::clear() {
    frames_.clear();
    atlases_.clear();
}

}  // namespace pine
