/*
 * Turns the XML text of a tile map into a TmxMap, or into nullopt with an error text that starts
 * with the asset path. TmxMap::load reads the file and hands its text to TmxMap::parse, which runs
 * a fresh TmxReader over the root element. The reader takes the map size first, then the tilesets,
 * then the layers, because each cell is checked against the finished, sorted tileset list. The
 * helpers and the reader refuse bad input by throwing ParseError, which parse turns into the error
 * result.
 */
#include "pine/TmxMap.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "AssetPaths.h"
#include "pine/Assets.h"

namespace pine {

namespace {

constexpr std::uint32_t kFlagH = 0x80000000u;
constexpr std::uint32_t kFlagV = 0x40000000u;
constexpr std::uint32_t kFlagD = 0x20000000u;
constexpr std::uint32_t kFlagHex = 0x10000000u;  // hexagonal maps only; dropped
// Leaves the low 28 bits of a cell word: 0xA0000007 is gid 7 with the H and D flips set.
constexpr std::uint32_t kGidMask = ~(kFlagH | kFlagV | kFlagD | kFlagHex);
// Anything larger is a broken file, not a level.
constexpr long long kMaxCells = 1 << 22;
constexpr int kMaxTilePixels = 4096;
constexpr int kMaxImagePixels = 16384;  // the largest texture the renderers take
constexpr int kMaxFirstGid = 1 << 28;   // gids share their word with the flip bits
constexpr float kMaxOffset = 1.0e6f;

// The message carries no map path; TmxMap::parse puts that in front when it catches this.
struct ParseError {
    std::string message;
};

[[noreturn]] void outOfRange(const tinyxml2::XMLElement& e, const char* name, const std::string& value,
                             const std::string& range) {
    throw ParseError{std::string("<") + e.Name() + "> " + name + " " + value +
                     " is outside the allowed range " + range};
}

// The attribute, or `fallback` when it is absent; a value that is not a number or lies outside
// lo..hi is refused.
int intInRange(const tinyxml2::XMLElement& e, const char* name, int fallback, int lo, int hi) {
    const char* text = e.Attribute(name);
    // The fallback is returned unchecked, so a caller may pass one outside lo..hi, and must keep
    // it in range itself where that matters.
    if (!text) return fallback;
    long long v = 0;
    const std::string_view all(text);
    // Parsed as long long, so that a value just past int is still compared with the bounds instead
    // of wrapping. from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are
    // refused.
    const auto [ptr, ec] = std::from_chars(all.data(), all.data() + all.size(), v);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc{} && ptr == all.data() + all.size() && (v < lo || v > hi))) {
        // Only the first 24 characters are quoted, which keeps the message short however long the
        // attribute is.
        outOfRange(e, name, std::string(all.substr(0, 24)), std::to_string(lo) + ".." + std::to_string(hi));
    }
    if (ec != std::errc{} || ptr != all.data() + all.size()) {
        throw ParseError{std::string("<") + e.Name() + "> " + name + " '" + std::string(all.substr(0, 24)) +
                         "' is not a whole number"};
    }
    return static_cast<int>(v);
}

int requiredPositive(const tinyxml2::XMLElement& e, const char* name, int limit) {
    // Presence is tested first because intInRange would otherwise hand back its fallback of 0,
    // which is not positive.
    if (!e.Attribute(name)) throw ParseError{std::string("<") + e.Name() + "> needs " + name};
    return intInRange(e, name, 0, 1, limit);
}

float floatInRange(const tinyxml2::XMLElement& e, const char* name, float fallback, float lo, float hi) {
    // Text that does not parse as a number gives the fallback here, whereas intInRange refuses it.
    const float v = e.FloatAttribute(name, fallback);
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(v >= lo && v <= hi)) {
        outOfRange(e, name, e.Attribute(name) ? std::string(e.Attribute(name)).substr(0, 24) : std::string(),
                   std::to_string(lo) + ".." + std::to_string(hi));
    }
    return v;
}

std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Empty text gives an empty list. Otherwise each comma must stand between two numbers: "1, 2\n3"
// fails for its missing comma, and "1,,2" and "1,2," fail for an empty item. Values are read as
// unsigned 32-bit numbers, so 2147483653, gid 5 with the H flip, fits, while a minus sign is
// refused.
std::vector<std::uint32_t> parseCsv(std::string_view text) {
    std::vector<std::uint32_t> out;
    text = trim(text);
    if (text.empty()) return out;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = text.find(',', at);
        const std::string_view item =
            trim(text.substr(at, comma == std::string_view::npos ? text.npos : comma - at));
        std::uint32_t v = 0;
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        if (item.empty() || ec != std::errc{} || ptr != item.data() + item.size()) {
            throw ParseError{"bad csv value '" + std::string(item.substr(0, 16)) + "'"};
        }
        out.push_back(v);
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return out;
}

std::vector<unsigned char> decodeBase64(std::string_view text) {
    // Maps a character to its six-bit value; -1 marks those outside the alphabet.
    std::array<int, 256> value{};
    value.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] = i;

    std::vector<unsigned char> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    int padding = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        // Once a '=' has been seen, only more of them or blanks may follow.
        if (padding > 0 || value[c] < 0) throw ParseError{"bad base64 data"};
        bits = (bits << 6) | static_cast<std::uint32_t>(value[c]);
        // Four characters make 24 bits, written out as three bytes with the highest first.
        if (++count == 4) {
            out.push_back(static_cast<unsigned char>(bits >> 16));
            out.push_back(static_cast<unsigned char>(bits >> 8));
            out.push_back(static_cast<unsigned char>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A single left-over character holds six bits, too few for a byte.
    if (count == 1 || padding > 2) throw ParseError{"bad base64 data"};
    // Two left-over characters hold 12 bits, of which the low four are filler: "TQ==" gives 19 and
    // 16, so bits is 1232 and the byte is 1232 >> 4 = 77. Three hold 18 bits, two bytes and two
    // filler bits. The count alone decides this, so text without its '=' signs decodes alike.
    if (count == 2) out.push_back(static_cast<unsigned char>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<unsigned char>(bits >> 10));
        out.push_back(static_cast<unsigned char>(bits >> 2));
    }
    return out;
}

// Inflates exactly `expected` bytes; a stream that is shorter, longer or damaged is refused.
std::vector<unsigned char> inflateExact(const std::vector<unsigned char>& in, std::size_t expected,
                                        bool gzip) {
    // The buffer has no room beyond the wanted size, so a longer stream cannot reach Z_STREAM_END
    // and a shorter one leaves `produced` too small. Callers pass at most four bytes for each of
    // kMaxCells cells, which fits zlib's uInt counters.
    std::vector<unsigned char> out(expected);
    z_stream z{};
    // A window size of 15 expects a zlib header; adding 16 makes zlib expect a gzip header
    // instead.
    if (inflateInit2(&z, gzip ? 15 + 16 : 15) != Z_OK) throw ParseError{"zlib unavailable"};
    z.next_in = const_cast<unsigned char*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const std::size_t produced = expected - z.avail_out;
    // Released before the result is judged, so the throw below does not leak zlib's state.
    inflateEnd(&z);
    if (rc != Z_STREAM_END || produced != expected) {
        throw ParseError{std::string(gzip ? "gzip" : "zlib") + " layer data is damaged or of the wrong size"};
    }
    return out;
}

// Builds each word from single bytes, so the result does not depend on the byte order of the
// machine: 05 00 00 80 becomes 0x80000005.
std::vector<std::uint32_t> littleEndianWords(const std::vector<unsigned char>& bytes) {
    if (bytes.size() % 4 != 0) throw ParseError{"layer data is not a whole number of tiles"};
    std::vector<std::uint32_t> out(bytes.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = std::uint32_t{bytes[4 * i]} | std::uint32_t{bytes[4 * i + 1]} << 8 |
                 std::uint32_t{bytes[4 * i + 2]} << 16 | std::uint32_t{bytes[4 * i + 3]} << 24;
    }
    return out;
}

// What the enclosing groups pass down to a layer. The defaults for visibility and opacity change
// nothing, so the top level starts from them.
struct Inherited {
    bool visible = true;
    float opacity = 1.0f;
    Vec2 offset;
};

}  // namespace

// Serves one document: path_ is the base for the files the map refers to, and depth_ is not reset
// when a throw cuts the reading short.
class TmxReader {
  public:
    explicit TmxReader(std::string path) : path_(std::move(path)) {}

    TmxMap read(const tinyxml2::XMLElement& root) {
        if (std::strcmp(root.Name(), "map") != 0) throw ParseError{"root is not <map>"};
        const char* orientation = root.Attribute("orientation");
        if (!orientation || std::strcmp(orientation, "orthogonal") != 0) {
            throw ParseError{std::string("unsupported orientation '") + (orientation ? orientation : "") +
                             "'"};
        }
        if (root.IntAttribute("infinite", 0) != 0) throw ParseError{"infinite maps are not supported"};
        TmxMap map;
        map.width_ = requiredPositive(root, "width", 1 << 16);
        map.height_ = requiredPositive(root, "height", 1 << 16);
        // Both sides may be 65536, whose product overflows int, hence the wider type.
        if (static_cast<long long>(map.width_) * map.height_ > kMaxCells) throw ParseError{"map too large"};
        map.tileWidth_ = requiredPositive(root, "tilewidth", kMaxTilePixels);
        map.tileHeight_ = requiredPositive(root, "tileheight", kMaxTilePixels);

        for (auto* e = root.FirstChildElement("tileset"); e; e = e->NextSiblingElement("tileset")) {
            map.tilesets_.push_back(tileset(*e));
        }
        // TmxMap::tilesetFor relies on ascending firstGid, and the overlap check below compares
        // neighbours only.
        std::sort(map.tilesets_.begin(), map.tilesets_.end(),
                  [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
        for (std::size_t i = 1; i < map.tilesets_.size(); ++i) {
            const auto& prev = map.tilesets_[i - 1];
            // A tileset with firstGid 1 and 10 tiles covers gids 1 to 10, so the next may start at
            // 11. Gaps are allowed; two equal firstGids are refused, since each tileset has at
            // least one tile.
            if (prev.firstGid + static_cast<std::uint32_t>(prev.tileCount) > map.tilesets_[i].firstGid) {
                throw ParseError{"tilesets '" + prev.name + "' and '" + map.tilesets_[i].name + "' overlap"};
            }
        }
        layers(map, root, Inherited{});
        return map;
    }

  private:
    // The firstgid always comes from the map's own element, while everything else comes from
    // `body`, which is either that element or the root of the external file named by "source".
    TmxTileset tileset(const tinyxml2::XMLElement& e) {
        TmxTileset ts;
        if (!e.Attribute("firstgid")) throw ParseError{"tileset without a firstgid"};
        ts.firstGid = static_cast<std::uint32_t>(intInRange(e, "firstgid", 0, 1, kMaxFirstGid));

        const tinyxml2::XMLElement* body = &e;
        std::string bodyPath = path_;
        // Must live as long as `body`, which may point into this document.
        tinyxml2::XMLDocument external;
        if (const char* source = e.Attribute("source")) {
            bodyPath = assetPathBeside(path_, source);
            auto text = Assets::readFile(bodyPath);
            if (!text) throw ParseError{"cannot read tileset " + bodyPath};
            if (external.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
                throw ParseError{"tileset " + bodyPath + ": " + external.ErrorStr()};
            }
            body = external.RootElement();
            if (!body || std::strcmp(body->Name(), "tileset") != 0) {
                throw ParseError{"tileset " + bodyPath + ": root is not <tileset>"};
            }
        }
        const char* name = body->Attribute("name");
        // Later messages quote the name, so a nameless tileset goes by the path of the file that
        // holds it.
        ts.name = name ? name : bodyPath;
        ts.tileWidth = requiredPositive(*body, "tilewidth", kMaxTilePixels);
        ts.tileHeight = requiredPositive(*body, "tileheight", kMaxTilePixels);
        ts.spacing = intInRange(*body, "spacing", 0, 0, kMaxImagePixels);
        ts.margin = intInRange(*body, "margin", 0, 0, kMaxImagePixels);

        const auto* image = body->FirstChildElement("image");
        const char* imageSource = image ? image->Attribute("source") : nullptr;
        if (!imageSource) throw ParseError{"tileset '" + ts.name + "' has no single image"};
        // Resolved against the file the image element stands in, which for an external tileset is
        // not the map.
        ts.imagePath = assetPathBeside(bodyPath, imageSource);
        // A size of 0 stands for unknown: nothing can be derived from it, and the check against
        // the image's edges below is skipped.
        ts.imageWidth = intInRange(*image, "width", 0, 0, kMaxImagePixels);
        ts.imageHeight = intInRange(*image, "height", 0, 0, kMaxImagePixels);

        const int stepX = ts.tileWidth + ts.spacing;
        const int stepY = ts.tileHeight + ts.spacing;
        // n tiles have only n - 1 gaps between them, so one spacing is added before dividing. With
        // an image 100 wide, margin 1, spacing 1 and tiles of 32, that is (100 - 2 + 1) / 33 = 3
        // columns. Margins wider than the image would go negative and are raised to 0.
        const int fitColumns =
            ts.imageWidth > 0 ? std::max(0, (ts.imageWidth - 2 * ts.margin + ts.spacing) / stepX) : 0;
        const int fitRows =
            ts.imageHeight > 0 ? std::max(0, (ts.imageHeight - 2 * ts.margin + ts.spacing) / stepY) : 0;
        // A column is at least a pixel of the image, so no image has more of them.
        ts.columns = intInRange(*body, "columns", fitColumns, 0, kMaxImagePixels);
        // Capped here because intInRange does not check its fallback.
        const long long fitCount =
            std::min<long long>(static_cast<long long>(ts.columns) * fitRows, kMaxCells);
        ts.tileCount = intInRange(*body, "tilecount", static_cast<int>(fitCount), 0, kMaxCells);
        // Reached when the attributes are absent and the image size is unknown or too small for
        // one tile. Past this point both are at least 1, which the subtractions below need.
        if (ts.columns <= 0 || ts.tileCount <= 0) {
            throw ParseError{"tileset '" + ts.name + "': cannot tell its columns or tile count"};
        }
        if (ts.imageWidth > 0 && ts.imageHeight > 0) {
            // The last tile gives the lowest edge but not always the rightmost, as the last row
            // may be partly filled. With 4 columns and 6 tiles the last id is 5, in column 1,
            // while min(4, 6) - 1 = 3 lies in column 3.
            const Rect last = ts.tileRect(static_cast<std::uint32_t>(ts.tileCount - 1));
            const Rect lastColumn =
                ts.tileRect(static_cast<std::uint32_t>(std::min(ts.columns, ts.tileCount) - 1));
            if (lastColumn.maxX() > static_cast<float>(ts.imageWidth) ||
                last.maxY() > static_cast<float>(ts.imageHeight)) {
                throw ParseError{"tileset '" + ts.name + "': its tiles run past the image"};
            }
        }
        return ts;
    }

    // Walks the children in document order and flattens groups: each layer is appended to layers_
    // with the look of all its groups already worked in. Other elements are passed over.
    void layers(TmxMap& map, const tinyxml2::XMLElement& parent, const Inherited& up) {
        for (auto* e = parent.FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string_view tag = e->Name();
            if (tag != "layer" && tag != "group") continue;
            Inherited here = up;
            // A hidden group hides everything inside it. Opacities multiply, so a layer at 0.5 in
            // a group at 0.5 ends at 0.25, and offsets add up.
            here.visible = up.visible && e->IntAttribute("visible", 1) != 0;
            here.opacity = up.opacity * floatInRange(*e, "opacity", 1.0f, 0.0f, 1.0f);
            here.offset += Vec2{floatInRange(*e, "offsetx", 0.0f, -kMaxOffset, kMaxOffset),
                                floatInRange(*e, "offsety", 0.0f, -kMaxOffset, kMaxOffset)};
            if (tag == "group") {
                // Bounds the recursion: 32 nested groups are accepted, a 33rd is refused.
                if (++depth_ > 32) throw ParseError{"groups nested too deep"};
                layers(map, *e, here);
                --depth_;
            } else {
                map.layers_.push_back(layer(map, *e, here));
            }
        }
    }

    TmxLayer layer(const TmxMap& map, const tinyxml2::XMLElement& e, const Inherited& look) {
        TmxLayer layer;
        const char* name = e.Attribute("name");
        layer.name = name ? name : "";
        // A layer without a size of its own takes that of the map; one that differs is accepted.
        layer.width = intInRange(e, "width", map.width_, 1, 1 << 16);
        layer.height = intInRange(e, "height", map.height_, 1, 1 << 16);
        if (static_cast<long long>(layer.width) * layer.height > kMaxCells) {
            throw ParseError{"layer '" + layer.name + "': bad size"};
        }
        layer.visible = look.visible;
        layer.opacity = look.opacity;
        layer.offset = look.offset;

        const auto cells = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        const auto* data = e.FirstChildElement("data");
        if (!data) throw ParseError{"layer '" + layer.name + "' has no data"};
        if (data->FirstChildElement("chunk")) throw ParseError{"chunked layer data is not supported"};
        const char* encoding = data->Attribute("encoding");
        const char* compression = data->Attribute("compression");
        const char* rawText = data->GetText();
        // GetText gives null when the element does not begin with text; the empty view then yields
        // no tiles and fails the count check below.
        const std::string_view text = rawText ? rawText : "";

        // Each encoding ends up here as one word per cell, flip bits included, so the checks below
        // are shared.
        std::vector<std::uint32_t> raw;
        if (!encoding) {
            for (auto* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
                raw.push_back(t->UnsignedAttribute("gid", 0));
                // One tile too many is enough to fail the count check, so the rest need not be
                // stored.
                if (raw.size() > cells) break;
            }
        } else if (std::strcmp(encoding, "csv") == 0) {
            raw = parseCsv(text);
        } else if (std::strcmp(encoding, "base64") == 0) {
            auto bytes = decodeBase64(text);
            if (compression && std::strcmp(compression, "zlib") == 0) {
                bytes = inflateExact(bytes, cells * 4, false);
            } else if (compression && std::strcmp(compression, "gzip") == 0) {
                bytes = inflateExact(bytes, cells * 4, true);
            } else if (compression && *compression) {
                throw ParseError{std::string("unsupported compression '") + compression + "'"};
            }
            raw = littleEndianWords(bytes);
        } else {
            throw ParseError{std::string("unsupported encoding '") + encoding + "'"};
        }
        // The loop below indexes raw by cell and depends on this equality.
        if (raw.size() != cells) {
            throw ParseError{"layer '" + layer.name + "' holds " + std::to_string(raw.size()) +
                             " tiles, expected " + std::to_string(cells)};
        }

        layer.gids.resize(cells);
        layer.flips.resize(cells);
        for (std::size_t i = 0; i < cells; ++i) {
            const std::uint32_t gid = raw[i] & kGidMask;
            std::uint8_t flips = 0;
            if (raw[i] & kFlagH) flips |= TmxLayer::kFlipH;
            if (raw[i] & kFlagV) flips |= TmxLayer::kFlipV;
            if (raw[i] & kFlagD) flips |= TmxLayer::kFlipD;
            // Gid 0 is an empty cell. Any other must belong to a tileset, so a finished layer
            // holds no gid that tilesetFor cannot resolve.
            if (gid != 0 && !map.tilesetFor(gid)) {
                throw ParseError{"layer '" + layer.name + "': gid " + std::to_string(gid) + " at cell " +
                                 std::to_string(i) + " is in no tileset"};
            }
            layer.gids[i] = gid;
            layer.flips[i] = flips;
        }
        return layer;
    }

    std::string path_;
    int depth_ = 0;
};

// Counts ids along the rows from the top left. With 4 columns, tiles of 32, spacing 1 and margin
// 1, id 6 is column 2, row 1, at x = 1 + 2 * 33 = 67 and y = 34.
Rect TmxTileset::tileRect(std::uint32_t localId) const {
    // Wide enough for any tileset the reader accepts, whether or not its image size is known.
    const long long id = localId;
    // Without columns, every id falls on the first tile instead of dividing by zero.
    const long long column = columns > 0 ? id % columns : 0;
    const long long row = columns > 0 ? id / columns : 0;
    return {static_cast<float>(margin + column * (tileWidth + spacing)),
            static_cast<float>(margin + row * (tileHeight + spacing)), static_cast<float>(tileWidth),
            static_cast<float>(tileHeight)};
}

// Expects a gid without its flip bits. The result points into tilesets_, so it holds only while
// that vector is unchanged.
const TmxTileset* TmxMap::tilesetFor(std::uint32_t gid) const {
    for (auto it = tilesets_.rbegin(); it != tilesets_.rend(); ++it) {
        if (it->firstGid <= gid) {
            // Going down from the highest firstGid, the first one not above gid is the only
            // candidate. With tilesets of 10 tiles from 1 and 20 from 101, gid 15 stops at the
            // first, where 14 is not below 10, and gives null.
            return gid - it->firstGid < static_cast<std::uint32_t>(it->tileCount) ? &*it : nullptr;
        }
    }
    return nullptr;
}

std::optional<TmxMap> TmxMap::parse(std::string_view xml, const std::string& assetPath, std::string* error) {
    const auto fail = [&](const std::string& message) -> std::optional<TmxMap> {
        // The caller may pass no error string.
        if (error) *error = assetPath + ": " + message;
        return std::nullopt;
    };
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return fail(doc.ErrorStr());
    const auto* root = doc.RootElement();
    if (!root) return fail("empty document");
    try {
        return TmxReader(assetPath).read(*root);
    } catch (const ParseError& e) {
        return fail(e.message);
    }
}

std::optional<TmxMap> TmxMap::load(const std::string& assetPath, std::string* error) {
    auto text = Assets::readFile(assetPath);
    if (!text) {
        if (error) *error = assetPath + ": cannot read the file";
        return std::nullopt;
    }
    return parse(*text, assetPath, error);
}

}  // namespace pine
