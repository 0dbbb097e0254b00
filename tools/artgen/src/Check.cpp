/*
 * Compares the asset folder with the manifest and keeps going after a mismatch, so one run can
 * report many. Single files come first: a picture's pixel size is read from its PNG header, and a
 * particle needs its texture beside it. Then each atlas plist is parsed and its frames are tested
 * against each other, the manifest and the texture. Kinds outside opt.required are only counted
 * when absent, and that count doesn't affect the result.
 */
#include "Check.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

namespace artgen {

namespace fs = std::filesystem;

namespace {

// Width and height from a PNG header, or {-1, -1}.
std::pair<int, int> pngSize(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    unsigned char h[24] = {};
    // 24 bytes cover the signature, the length and type of the first chunk, then the width at byte
    // 16 and the height at 20. A shorter file fails here.
    if (!f.read(reinterpret_cast<char*>(h), 24)) return {-1, -1};
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return {-1, -1};
    auto be = [&](int at) {
        // Big-endian: bytes 0, 0, 2, 0 give 512. Shifting as unsigned avoids signed overflow when
        // the top byte is large.
        return static_cast<int>((static_cast<unsigned>(h[at]) << 24) |
                                (static_cast<unsigned>(h[at + 1]) << 16) |
                                (static_cast<unsigned>(h[at + 2]) << 8) | static_cast<unsigned>(h[at + 3]));
    };
    return {be(16), be(20)};
}

struct Rect {
    int x, y, w, h;
};

struct ParsedAtlas {
    bool ok = false;
    std::string texture;
    std::map<std::string, Rect> frames;
};

// Reads our frame-rect plist; any structural fault leaves ok false.
ParsedAtlas readAtlas(const fs::path& p) {
    ParsedAtlas a;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(p.string().c_str()) != tinyxml2::XML_SUCCESS) return a;
    const auto* root = doc.FirstChildElement("plist");
    const auto* top = root ? root->FirstChildElement("dict") : nullptr;
    if (!top) return a;
    // A plist dict lists each key and its value as siblings, so the element after a key is taken
    // as its value.
    for (const auto* k = top->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const auto* val = k->NextSiblingElement();
        if (!val || !k->GetText()) return a;
        const std::string key = k->GetText();
        if (key == "frames") {
            for (const auto* fk = val->FirstChildElement("key"); fk; fk = fk->NextSiblingElement("key")) {
                const auto* fd = fk->NextSiblingElement("dict");
                if (!fd || !fk->GetText()) return a;
                // Stays at -1 when the entry has no frame text. The atlas still counts as
                // readable, and the manifest check then reports that frame as outside its texture.
                Rect r{-1, -1, -1, -1};
                for (const auto* ik = fd->FirstChildElement("key"); ik; ik = ik->NextSiblingElement("key")) {
                    const auto* iv = ik->NextSiblingElement();
                    if (ik->GetText() && std::string(ik->GetText()) == "frame" && iv && iv->GetText())
                        std::sscanf(iv->GetText(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h);
                }
                a.frames[fk->GetText()] = r;
            }
        } else if (key == "metadata") {
            for (const auto* mk = val->FirstChildElement("key"); mk; mk = mk->NextSiblingElement("key")) {
                const auto* mv = mk->NextSiblingElement();
                if (mk->GetText() && std::string(mk->GetText()) == "textureFileName" && mv && mv->GetText())
                    a.texture = mv->GetText();
            }
        }
    }
    // Reached only when no early return was taken, so ok means a whole parse plus a texture name.
    a.ok = !a.texture.empty();
    return a;
}

int px(double units, double density) {
    // Same rounding as the Canvas constructor, so at equal density expected and drawn sizes agree
    // on halves: 10.25 at 2 is 21.
    return static_cast<int>(std::lround(units * density));
}

}  // namespace

int checkAssets(const Manifest& m, const std::string& assetDir, const CheckOptions& opt) {
    int problems = 0;
    auto problem = [&](const std::string& s) {
        std::cout << "missing or wrong: " << s << "\n";
        ++problems;
    };
    const fs::path root(assetDir);
    std::map<std::string, int> pending;

    for (const Item& it : m.items) {
        // Frames have no file of their own here; they are looked up in their atlas below.
        if (it.kind == Kind::Frame) continue;
        const fs::path p = root / it.name;
        if (!opt.required.count(it.kind)) {
            if (!fs::exists(p)) ++pending[kindName(it.kind)];
            continue;
        }
        if (!fs::exists(p)) {
            problem(kindName(it.kind) + " " + it.name);
            continue;
        }
        if (it.kind == Kind::File) {
            // A file that isn't a PNG yields -1 by -1 and so is reported as a size mismatch.
            const auto [w, h] = pngSize(p);
            if (w != px(it.width, opt.density) || h != px(it.height, opt.density))
                problem(it.name + ": " + std::to_string(w) + "x" + std::to_string(h) + " px, expected " +
                        std::to_string(px(it.width, opt.density)) + "x" +
                        std::to_string(px(it.height, opt.density)));
        } else if (it.kind == Kind::Particle) {
            const std::string tex = it.str("texture");
            if (!fs::exists(p.parent_path() / tex)) problem(it.name + ": texture " + tex + " beside it");
        }
    }

    if (opt.required.count(Kind::Frame)) {
        for (const Atlas& atlas : m.atlases) {
            const fs::path plist = root / atlas.plist;
            const ParsedAtlas a = readAtlas(plist);
            if (!a.ok) {
                problem("atlas " + atlas.plist);
                continue;
            }
            const fs::path texPath = plist.parent_path() / a.texture;
            const auto [tw, th] = pngSize(texPath);
            // Without a readable texture there are no bounds to test against, so the atlas gives
            // one problem instead of one per frame.
            if (tw <= 0) {
                problem("texture " + texPath.string());
                continue;
            }
            if (tw > 4096 || th > 4096) problem(atlas.plist + ": texture larger than 4096 px");
            // Frames must not share pixels, or one would bleed into the other.
            for (auto a1 = a.frames.begin(); a1 != a.frames.end(); ++a1)
                for (auto a2 = std::next(a1); a2 != a.frames.end(); ++a2) {
                    const Rect& p = a1->second;
                    const Rect& q = a2->second;
                    // Strict comparisons let frames touch: with one at x 0 and width 32 and
                    // another at x 32, 32 < 32 is false. a2 starts after a1, so each pair is
                    // tested once.
                    if (p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h)
                        problem(atlas.plist + ": frames " + a1->first + " and " + a2->first + " overlap");
                }
            for (std::size_t idx : atlas.frames) {
                const Item& f = m.items[idx];
                auto fr = a.frames.find(f.name);
                if (fr == a.frames.end()) {
                    problem("frame " + f.name + " in " + atlas.plist);
                    continue;
                }
                const Rect& r = fr->second;
                if (r.w != px(f.width, opt.density) || r.h != px(f.height, opt.density))
                    problem("frame " + f.name + " in " + atlas.plist + " has the wrong size");
                // Reaching the edge is allowed: x 480 with width 32 exactly fits a texture 512
                // wide.
                if (r.x < 0 || r.y < 0 || r.x + r.w > tw || r.y + r.h > th)
                    problem("frame " + f.name + " in " + atlas.plist + " lies outside its texture");
            }
        }
    }
    for (const auto& [kind, n] : pending)
        std::cout << "not built yet (not required): " << n << " " << kind << "\n";
    return problems;
}

}  // namespace artgen
