#include "pine/Assets.h"

#include <fstream>
#include <sstream>

#include "pine/Log.h"

namespace pine {
namespace {
std::filesystem::path& rootPath() {
    static std::filesystem::path r = "assets";
    return r;
}
}  // namespace

void Assets::setRoot(const std::filesystem::path& root) {
    rootPath() = root;
}
const std::filesystem::path& Assets::root() {
    return rootPath();
}

bool Assets::isSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos)
        return false;
    int depth = 0;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Assets::resolve(std::string_view relative) {
    if (!isSafeRelativePath(relative)) return std::nullopt;
    std::filesystem::path p = root() / std::filesystem::path(std::string(relative));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    return p;
}

std::optional<std::string> Assets::readFile(std::string_view relative) {
    auto p = resolve(relative);
    if (!p) {
        logOnce(LogLevel::Warning, "asset:" + std::string(relative), "missing file " + std::string(relative));
        return std::nullopt;
    }
    std::ifstream in(*p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace pine
