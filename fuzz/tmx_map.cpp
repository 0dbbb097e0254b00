// A Tiled map, or a tileset: a map is read as it is (its external tilesets are the game's own,
// beside it); a tileset is written beside a small map that uses it.

#include "FuzzSupport.h"
#include "pine/Assets.h"
#include "pine/TmxMap.h"

// Sorts the input by its tags, loads it as a map directly or through a small fixed map, and checks
// what was loaded: a positive width, tilesets that hold tiles, and a tileset for each cell in use.
// Start-up copies the tilesets into the scratch folder and makes that the asset root, so a written
// tileset lies beside them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::assets() / "Map", ec)) {
        if (entry.path().extension() != ".tsx") continue;
        std::filesystem::create_directories(fuzz::scratch() / "Map");
        std::filesystem::copy_file(entry.path(), fuzz::scratch() / "Map" / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    pine::Assets::setRoot(fuzz::scratch());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    std::optional<pine::TmxMap> map;
    // A map with a tileset embedded in it holds both tags and goes to the other branch, as does
    // text with neither.
    if (text.find("<map") == std::string_view::npos && text.find("<tileset") != std::string_view::npos) {
        fuzz::write(fuzz::scratch() / "Map" / "fuzz.tsx", text);
        map = pine::TmxMap::parse(
            R"(<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">
              <tileset firstgid="1" source="fuzz.tsx"/><layer name="l"><data encoding="csv">1,2</data></layer></map>)",
            "Map/fuzz.tmx");
    } else {
        map = pine::TmxMap::parse(text, "Map/fuzz.tmx");
    }
    if (!map) return 0;
    FUZZ_CHECK(map->pixelSize().width > 0);
    for (const pine::TmxTileset& ts : map->tilesets()) {
        FUZZ_CHECK(ts.tileCount > 0 && ts.columns > 0);
        // Tiles count from 0, so the last of 6 is number 5. The check above comes first because a
        // count of 0 would wrap round to a huge index.
        const pine::Rect last = ts.tileRect(static_cast<std::uint32_t>(ts.tileCount - 1));
        FUZZ_CHECK(last.origin.x >= 0 && last.origin.y >= 0);
    }
    for (const pine::TmxLayer& layer : map->layers())
        for (int r = 0; r < layer.height; ++r)
            for (int c = 0; c < layer.width; ++c) {
                const std::uint32_t gid = layer.gidAt(c, r);
                // In a Tiled map gid 0 means an empty cell, which has no tileset.
                FUZZ_CHECK(gid == 0 || map->tilesetFor(gid));
            }
    return 0;
}
