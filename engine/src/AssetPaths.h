#pragma once
// Asset paths named inside other asset files (an atlas's picture, a map's tileset) are relative
// to the file that names them.

#include <filesystem>
#include <string>

namespace pine {

// `relative` seen from the folder of `file`, with "a/../" folded so caches see one name.
inline std::string assetPathBeside(const std::string& file, const std::string& relative) {
    const auto slash = file.find_last_of('/');
    const std::filesystem::path dir{slash == std::string::npos ? std::string{} : file.substr(0, slash)};
    return (dir / relative).lexically_normal().generic_string();
}

}  // namespace pine
