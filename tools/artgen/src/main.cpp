// artgen: draws every picture of the manifest, packs the atlases and writes the particle files;
// `artgen check` verifies a built asset folder against the manifest.

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "Check.h"
#include "ContactSheet.h"
#include "Fonts.h"
#include "Manifest.h"
#include "Packer.h"
#include "Palette.h"
#include "Recipes.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Used for drawing, the atlas plists and the contact sheets, so the three agree on the scale.
constexpr double kDensity = 2.0;
// Given to both pack and compose, which must use the same border.
constexpr int kPad = 2;
// A multiple of four, so pack's rounding of the height cannot push it past this limit.
constexpr int kMaxSide = 4096;

struct Options {
    std::string mode;
    std::string manifest, palette, out, contact, assets;
    std::string only;  // draw only items whose name or atlas matches (for quick looks)
    std::string require;
    FontFiles fonts;
    // Zero means one thread per hardware thread, as worked out in render.
    unsigned jobs = 0;
    double zoom = 1;
};

void usage() {
    std::cerr << "usage: artgen render --manifest FILE --palette FILE --out DIR [--contact DIR] [--jobs N]\n"
                 "                     [--zoom Z]\n"
                 "                     [--font-display FILE] [--font-body FILE] [--only REGEX]\n"
                 "       artgen check --manifest FILE --assets DIR [--require map,data,sound]\n";
}

// Runs fn(i) for i in [0, n) on `jobs` threads; collects error messages instead of throwing.
std::vector<std::string> parallel(std::size_t n, unsigned jobs, const std::function<void(std::size_t)>& fn) {
    // Hands each index to exactly one worker. A worker stops when the number it draws is n or
    // more, so uneven jobs balance themselves.
    std::atomic<std::size_t> next{0};
    std::mutex m;
    std::vector<std::string> errors;
    auto worker = [&] {
        for (std::size_t i = next++; i < n; i = next++) {
            try {
                fn(i);
            } catch (const std::exception& e) {
                // The error list is shared between the workers, hence the lock. Messages arrive in
                // the order the jobs fail, not in index order, and a failed job does not stop the
                // others.
                std::lock_guard<std::mutex> lock(m);
                errors.push_back(e.what());
            }
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too; with jobs at 0 or 1 everything runs on
    // that thread.
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(worker);
    worker();
    // The joins must come before the return, since the workers use the locals of this function.
    for (auto& t : threads) t.join();
    return errors;
}

void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // Binary mode keeps the line ends exactly as they are in the text.
    std::ofstream f(p, std::ios::binary);
    f << text;
    if (!f) throw std::runtime_error("cannot write " + p.string());
}

void writePng(cairo_surface_t* s, const fs::path& p) {
    fs::create_directories(p.parent_path());
    if (cairo_surface_write_to_png(s, p.string().c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + p.string());
}

std::string particlePlist(const ParticleSpec& spec, const std::string& texture) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    // The maps iterate in key order, so the same settings give the same file text. maxParticles is
    // written as a rounded integer, the other numbers as reals.
    for (const auto& [k, v] : spec.numbers) {
        if (k == "maxParticles")
            o << "  <key>" << k << "</key><integer>" << std::lround(v) << "</integer>\n";
        else
            o << "  <key>" << k << "</key><real>" << v << "</real>\n";
    }
    for (const auto& [k, v] : spec.flags)
        o << "  <key>" << k << "</key>" << (v ? "<true/>" : "<false/>") << "\n";
    o << "  <key>textureFileName</key><string>" << texture << "</string>\n</dict></plist>\n";
    return o.str();
}

// Top folder of a loose picture, for grouping contact sheets.
std::string folderOf(const std::string& name) {
    // "Monster/a.png" gives "Monster"; a name without a slash goes to "root".
    const auto slash = name.find('/');
    return slash == std::string::npos ? std::string("root") : name.substr(0, slash);
}

std::string stem(const std::string& path) {
    return fs::path(path).stem().string();
}

// The cores this process may run on (a taskset or a container may allow fewer than the machine has).
unsigned usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

int render(const Options& opt) {
    const auto t0 = std::chrono::steady_clock::now();
    const Manifest m = Manifest::load(opt.manifest);
    const Palette pal = Palette::load(opt.palette);
    const Recipes recipes = Recipes::all();
    loadFonts(opt.fonts);
    const unsigned jobs = opt.jobs ? opt.jobs : usableCores();

    const std::regex only(opt.only.empty() ? std::string(".") : opt.only);
    // Every picture (loose or frame) is drawn once, in parallel.
    std::vector<std::size_t> pictures;
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        const Item& it = m.items[i];
        if (it.kind != Kind::File && it.kind != Kind::Frame) continue;
        if (!opt.only.empty() && !std::regex_search(it.name, only) &&
            (it.kind != Kind::Frame || !std::regex_search(it.atlas, only)))
            continue;
        pictures.push_back(i);
    }
    std::vector<cairo_surface_t*> drawn(m.items.size(), nullptr);
    auto errors = parallel(pictures.size(), jobs, [&](std::size_t k) {
        const Item& it = m.items[pictures[k]];
        const PictureRecipe* r = recipes.picture(it.recipe);
        if (!r)
            throw std::runtime_error("line " + std::to_string(it.line) + ": no recipe '" + it.recipe + "'");
        Canvas c(it.width, it.height, kDensity, pal);
        try {
            (*r)(c, it);
        } catch (const std::exception& e) {
            throw std::runtime_error(it.name + " (" + it.recipe + "): " + e.what());
        }
        if (cairo_status(c.cr()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(it.name + ": cairo: " + cairo_status_to_string(cairo_status(c.cr())));
        drawn[pictures[k]] = c.release();
    });
    const auto tDrawn = std::chrono::steady_clock::now();

    // Loose pictures and atlases are written in parallel too.
    std::vector<std::function<void()>> writes;
    for (std::size_t i : pictures)
        if (m.items[i].kind == Kind::File)
            writes.push_back([&, i] { writePng(drawn[i], fs::path(opt.out) / m.items[i].name); });
    for (const Atlas& a : m.atlases) {
        writes.push_back([&, a] {
            std::vector<std::pair<int, int>> sizes;
            std::vector<cairo_surface_t*> frames;
            std::vector<std::string> names;
            for (std::size_t idx : a.frames) {
                if (!drawn[idx]) return;  // left out by --only
                sizes.push_back(
                    {cairo_image_surface_get_width(drawn[idx]), cairo_image_surface_get_height(drawn[idx])});
                frames.push_back(drawn[idx]);
                names.push_back(m.items[idx].name);
            }
            const Packing p = pack(sizes, kPad, kMaxSide);
            cairo_surface_t* tex = compose(p, frames, kPad);
            const fs::path plist = fs::path(opt.out) / a.plist;
            const std::string texName = fs::path(atlasTexturePath(a.plist)).filename().string();
            try {
                writePng(tex, plist.parent_path() / texName);
            } catch (...) {
                cairo_surface_destroy(tex);
                throw;
            }
            cairo_surface_destroy(tex);
            writeText(plist, atlasPlist(names, p, texName, kDensity));
        });
    }
    for (const Item& it : m.items) {
        if (it.kind != Kind::Particle || (!opt.only.empty() && it.name.find(opt.only) == std::string::npos))
            continue;
        writes.push_back([&, it] {
            const ParticleRecipe* r = recipes.particle(it.recipe);
            if (!r)
                throw std::runtime_error("line " + std::to_string(it.line) + ": no particle recipe '" +
                                         it.recipe + "'");
            writeText(fs::path(opt.out) / it.name, particlePlist((*r)(it, pal), it.str("texture")));
        });
    }
    if (!opt.contact.empty()) {
        fs::create_directories(opt.contact);
        for (const Atlas& a : m.atlases)
            writes.push_back([&, a] {
                std::vector<SheetEntry> e;
                for (std::size_t idx : a.frames) {
                    if (!drawn[idx]) continue;
                    e.push_back({m.items[idx].name, drawn[idx], m.items[idx].width, m.items[idx].height});
                }
                if (e.empty()) return;
                writeContactSheet((fs::path(opt.contact) / (stem(a.plist) + ".png")).string(), a.plist, e,
                                  kDensity, opt.zoom);
            });
        std::map<std::string, std::vector<SheetEntry>> folders;
        for (std::size_t i : pictures)
            if (m.items[i].kind == Kind::File)
                folders[folderOf(m.items[i].name)].push_back(
                    {m.items[i].name, drawn[i], m.items[i].width, m.items[i].height});
        for (auto& [folder, e] : folders)
            writes.push_back([&, folder = folder, e = e] {
                writeContactSheet((fs::path(opt.contact) / ("files_" + folder + ".png")).string(),
                                  folder + "/", e, kDensity, opt.zoom);
            });
    }
    if (errors.empty()) errors = parallel(writes.size(), jobs, [&](std::size_t k) { writes[k](); });
    for (auto* s : drawn)
        if (s) cairo_surface_destroy(s);
    releaseFonts();

    const auto t1 = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
    };
    for (const auto& e : errors) std::cerr << "artgen: " << e << "\n";
    std::cout << "artgen: " << pictures.size() << " pictures, " << m.atlases.size() << " atlases on " << jobs
              << " threads: drawn in " << ms(t0, tDrawn) << " ms, written in " << ms(tDrawn, t1) << " ms\n";
    return errors.empty() ? 0 : 1;
}

int check(const Options& opt) {
    const Manifest m = Manifest::load(opt.manifest);
    CheckOptions co;
    std::stringstream req(opt.require);
    std::string k;
    // Splits at commas and skips empty entries: "map,,sound" requires maps and sounds. Another
    // word throws, which main turns into exit code 1.
    while (std::getline(req, k, ',')) {
        if (k == "map")
            co.required.insert(Kind::Map);
        else if (k == "data")
            co.required.insert(Kind::Data);
        else if (k == "sound")
            co.required.insert(Kind::Sound);
        else if (!k.empty())
            throw std::runtime_error("unknown kind to require: " + k);
    }
    const int problems = checkAssets(m, opt.assets, co);
    std::size_t names = m.items.size();
    std::cout << "checked " << names << " names in " << m.atlases.size() << " atlases: " << problems
              << " problems\n";
    return problems == 0 ? 0 : 1;
}

}  // namespace

// Exit codes: 0 for success, 1 for a failed render or check, 2 for a bad command line.
int main(int argc, char** argv) {
    Options opt;
    if (argc < 2) {
        usage();
        return 2;
    }
    opt.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i onto the value, so the loop's own ++i then goes to the next option. The error is
        // caught below and ends with exit code 2, as does a number that cannot be read.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--manifest")
                opt.manifest = next();
            else if (a == "--palette")
                opt.palette = next();
            else if (a == "--out")
                opt.out = next();
            else if (a == "--contact")
                opt.contact = next();
            else if (a == "--assets")
                opt.assets = next();
            else if (a == "--only")
                opt.only = next();
            else if (a == "--require")
                opt.require = next();
            else if (a == "--font-display")
                opt.fonts.display = next();
            else if (a == "--font-body")
                opt.fonts.body = next();
            else if (a == "--zoom")
                opt.zoom = std::stod(next());
            else if (a == "--jobs")
                opt.jobs = static_cast<unsigned>(std::stoul(next()));
            else {
                usage();
                return 2;
            }
        } catch (const std::exception& e) {
            std::cerr << "artgen: " << e.what() << "\n";
            return 2;
        }
    }
    try {
        // A known mode without its required options falls through to the usage text.
        if (opt.mode == "render" && !opt.manifest.empty() && !opt.palette.empty() && !opt.out.empty())
            return render(opt);
        if (opt.mode == "check" && !opt.manifest.empty() && !opt.assets.empty()) return check(opt);
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << "\n";
        return 1;
    }
    usage();
    return 2;
}
