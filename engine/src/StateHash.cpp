/*
 * Makes 64-bit fingerprints of the running game and of asset folders, and turns them into text and
 * back. Each fnv() call goes on from the hash it is given, so parts are chained; the order and
 * form of what is fed in belong to the result, and changing either changes the hashes.
 */
#include "pine/StateHash.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "pine/Assets.h"
#include "pine/JsonWriter.h"
#include "pine/MenuItem.h"
#include "pine/Node.h"
#include "pine/Sprite.h"
#include "pine/Stage.h"

namespace pine {

std::uint64_t StateHash::fnv(std::uint64_t hash, std::string_view text) {
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, so
        // platforms agree.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

void StateHash::writeTree(JsonWriter& json, Node& node) {
    json.beginArray();
    json.value(node.zOrder()).value(node.tag());
    json.value(node.position().x).value(node.position().y).value(node.rotation());
    json.value(node.scaleX())
        .value(node.scaleY())
        .value(node.isVisible())
        .value(static_cast<int>(node.opacity()));
    if (const auto* picture = dynamic_cast<const Sprite*>(&node); picture && picture->frame())
        json.value(picture->frame()->name);
    if (const auto* item = dynamic_cast<const MenuItem*>(&node)) json.value(item->isEnabled());
    json.value(static_cast<int>(node.runningActionCount()));
    // Each child sits in its own array inside its parent's, so the same nodes nested differently
    // give another text.
    for (const auto& child : node.children()) writeTree(json, *child);
    json.endArray();
}

std::uint64_t StateHash::ofStage(const std::string& dump) {
    std::uint64_t hash = fnv(kStart, dump);
    // Without a running scene the hash covers the dump alone.
    if (Scene* scene = Stage::shared().runningScene()) {
        JsonWriter json;
        writeTree(json, *scene);
        hash = fnv(hash, json.str());
    }
    return hash;
}

std::uint64_t StateHash::ofAssetFolders(const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        if (!Assets::isSafeRelativePath(folder)) continue;
        const fs::path dir = (Assets::root() / folder).lexically_normal();
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec))
                files.push_back(folder + "/" + it->path().lexically_relative(dir).generic_string());
    }
    // Zero stands for no files found; refused or missing folders are passed over without an error.
    if (files.empty()) return 0;
    // Directory order is unspecified, so sorting makes the hash repeatable.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = kStart;
    for (const std::string& file : files) {
        hash = fnv(hash, file);
        // A zero byte ends the path, so "ab" holding "c" differs from "a" holding "bc". The length
        // is given because a plain "\0" would make an empty view.
        hash = fnv(hash, std::string_view("\0", 1));
        // A file that cannot be read counts as empty, but its path still enters the hash.
        hash = fnv(hash, Assets::readFile(file).value_or(""));
    }
    return hash;
}

std::string StateHash::hex(std::uint64_t hash) {
    std::string text(16, '0');
    // Fills from the last digit back: 0x2f puts 'f' at 15 and '2' at 14, and the rest stay '0'.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[static_cast<std::size_t>(i)] = "0123456789abcdef"[hash & 15];
    return text;
}

bool StateHash::parseHex(std::string_view text, std::uint64_t& out) {
    // Accepts just the form hex() writes; from_chars alone would also take capitals and shorter
    // text. Text refused by these checks leaves out unchanged.
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace pine
