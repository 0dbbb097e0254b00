#pragma once
// Saved progress in the browser: the store's SQLite file lives in the page's memory and is
// copied whole into localStorage after every commit, synchronously, so a value is kept before
// the game counts it saved, and a reload, a closed tab or a restarted browser finds it. One tab
// at a time keeps progress (a Web Lock); another says the game is open elsewhere.

#include <filesystem>
#include <string>

namespace pine {

class WebStorage {
  public:
    // Before the store opens: puts the kept copy (if any) at `file` and installs the store's
    // keeper. Returns the file to open, or an empty path for a memory-only store; `notice` is
    // what the player must be told (nothing can be kept here), or empty.
    static std::filesystem::path open(const std::filesystem::path& file, std::string& notice);
    // Copies the store file into the browser's storage; false (with why) when it cannot.
    static bool keep(const std::filesystem::path& file, std::string& why);
};

}  // namespace pine
