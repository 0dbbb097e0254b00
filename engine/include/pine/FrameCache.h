#pragma once
// Atlas frames by name. Atlases are ".plist" files in the common frame-rect layout:
//   <dict><key>frames</key><dict>
//     <key>NAME.png</key><dict><key>frame</key><string>{{x,y},{w,h}}</string>
//                             <key>rotated</key><false/> ...</dict> ...
//   </dict><key>metadata</key><dict><key>textureFileName</key><string>Atlas.png</string>
//                                   <key>density</key><real>2</real>
//                                   <key>size</key><string>{W,H}</string></dict></dict>
// {w,h} is the frame's size as drawn, in pixels; a rotated frame is stored turned 90 degrees
// clockwise, so its region in the texture is h wide and w high. The texture file is found beside
// the plist (default: the plist's name ending ".png"); density defaults to the texture cache's.
// An atlas with a missing texture, a frame without a readable rectangle or one outside the
// texture adds nothing. A missing frame gives the placeholder, logged once.

#include <map>
#include <string>
#include <vector>

#include "pine/SpriteFrame.h"

namespace pine {

class FrameCache {
  public:
    static FrameCache& shared();

    // Loads every frame of the atlas; an atlas already loaded is not read again.
    // Returns false (logged) when the file is missing or broken; frames loaded before stay.
    bool addAtlas(const std::string& plistPath);
    // Parses an atlas from text (for tests and tools); `plistPath` names it and locates its
    // texture.
    bool addAtlasFromText(const std::string& plistText, const std::string& plistPath);
    void addFrame(const std::string& name, SpriteFramePtr frame);
    // Null when absent.
    SpriteFramePtr find(const std::string& name) const;
    // The frame, or the placeholder (logged once) when absent.
    SpriteFramePtr frameOrPlaceholder(const std::string& name);
    bool isAtlasLoaded(const std::string& plistPath) const;
    // Frame names the atlas added, in file order.
    std::vector<std::string> framesOfAtlas(const std::string& plistPath) const;

    void clear();
    std::size_t size() const { return frames_.size(); }

  private:
    FrameCache() = default;
    std::map<std::string, SpriteFramePtr> frames_;
    std::map<std::string, std::vector<std::string>> atlases_;
};

}  // namespace pine
