/*
 * Finds and reads the game's files below one root folder, by default "assets" beside the
 * executable. A relative name is first checked as text, then joined to the root, and must be a
 * regular file before readFile opens it. Failures come back as an empty optional. Names that
 * readFile could not find are also gathered in a list guarded by a mutex.
 */
#include "pine/Assets.h"

#include <mutex>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "pine/Log.h"

namespace pine {

std::filesystem::path Assets::executableDir() {
    // SDL_GetBasePath needs no SDL_Init; /proc is the fallback when it fails.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path dir(base);
        // SDL hands over ownership of the string, so it is freed once the path has copied it.
        SDL_free(base);
        return dir;
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read either, the current folder is used.
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

namespace {

std::filesystem::path defaultRoot() {
    return (Assets::executableDir() / "assets").lexically_normal();
}

// The default is worked out on first use, not at program start.
std::filesystem::path& rootStorage() {
    static std::filesystem::path root = defaultRoot();
    return root;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// An empty path brings the default root back.
void Assets::setRoot(const std::filesystem::path& root) {
    rootStorage() = root.empty() ? defaultRoot() : root;
}

const std::filesystem::path& Assets::root() {
    return rootStorage();
}

// Looks at the text only, never at the disk. depth counts the folders below the root: "a/../b"
// goes 1, 0, 1 and passes, while "a/../../b" goes 1, 0, -1 and is refused.
bool Assets::isSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos)
        return false;
    int depth = 0;
    while (!relative.empty()) {
        size_t slash = relative.find('/');
        std::string_view part = relative.substr(0, slash);
        // The last part has no slash after it, so the rest becomes empty and the loop ends.
        relative = slash == std::string_view::npos ? std::string_view{} : relative.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (--depth < 0) return false;
        } else {
            ++depth;
        }
    }
    return true;
}

std::optional<std::filesystem::path> Assets::resolve(std::string_view relative) {
    if (!isSafeRelativePath(relative)) {
        std::string name(relative);
        logOnce(LogLevel::Error, "asset-refused:" + name, "refused asset path \"" + name + "\"");
        return std::nullopt;
    }
    std::filesystem::path full = (root() / std::filesystem::path(relative)).lexically_normal();
    std::error_code ec;
    // The error code overload reports trouble without throwing. A folder gives nullopt just like a
    // missing file.
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    return full;
}

std::optional<std::string> Assets::readFile(std::string_view relative) {
    auto full = resolve(relative);
    std::string name(relative);
    if (!full) {
        // resolve has already logged a refused path, so only well-formed names are reported as
        // missing.
        if (isSafeRelativePath(relative))
            if (logOnce(LogLevel::Warning, "asset-missing:" + name, "missing asset \"" + name + "\""))
                noteMissing(name);
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(full->c_str(), "rb"));
    if (!file) {
        logOnce(LogLevel::Warning, "asset-unreadable:" + name, "cannot open asset \"" + name + "\"");
        return std::nullopt;
    }
    // Read to the end rather than trusting the size up front: it is the bytes we got that count.
    std::string data;
    char buffer[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) data.append(buffer, got);
    // fread returns 0 both at the end and on an error. ferror tells them apart, and a partly read
    // file is dropped.
    if (std::ferror(file.get())) {
        logOnce(LogLevel::Warning, "asset-unreadable:" + name, "error reading asset \"" + name + "\"");
        return std::nullopt;
    }
    return data;
}

namespace {
std::mutex gMissingMutex;
std::vector<std::string> gMissing;
}  // namespace

void Assets::noteMissing(const std::string& what) {
    std::lock_guard lock(gMissingMutex);
    if (std::find(gMissing.begin(), gMissing.end(), what) == gMissing.end()) gMissing.push_back(what);
}

std::vector<std::string> Assets::missing() {
    // The copy is made under the lock, so the caller can walk it while other threads add names.
    std::lock_guard lock(gMissingMutex);
    return gMissing;
}

}  // namespace pine
