#pragma once
// Read-only access to the game's files below one asset root (default "assets" beside the
// executable, or the --assets option). Paths are relative, with '/' separators; a path that is
// absolute or would leave the root is refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pine {

class Assets {
  public:
    static void setRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();
    // The folder of the running executable.
    static std::filesystem::path executableDir();

    // The file's full path, or nothing when the path is refused or the file is missing.
    static std::optional<std::filesystem::path> resolve(std::string_view relative);
    static bool exists(std::string_view relative) { return resolve(relative).has_value(); }
    // The whole file, or nothing (logged) when it is missing, unreadable or refused.
    static std::optional<std::string> readFile(std::string_view relative);
    // Every picture, frame or file the game asked for and did not find, in the order first
    // asked (each once). The script driver's `expect_complete` reads it.
    static void noteMissing(const std::string& what);
    static std::vector<std::string> missing();

    // True when the relative path stays below the root ("a/../b" is fine, "../x" is not).
    static bool isSafeRelativePath(std::string_view relative);
};

}  // namespace pine
