#include "data/Asset_Check.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <set>
#include <string_view>

#include "battle/C_Map_Table.h"
#include "common/AllGlobals.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_Bullet.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "data/C_XML_SceneLoad.h"
#include "data/Level_Check.h"
#include "pine/Assets.h"
#include "pine/FrameCache.h"
#include "pine/Log.h"
#include "pine/ParticleConfig.h"
#include "pine/TextureCache.h"
#include "pine/TmxMap.h"

namespace {

struct Level_File {
    int MoShi;
    int ZhangJie_Num;
    int Levels;
};

constexpr Level_File Level_Files[] = {
    {2, 1, ALL_ChapterLevel_Count}, {2, 2, ALL_ChapterLevel_Count}, {2, 3, ALL_ChapterLevel_Count},
    {1, 4, ALL_TiaoZhan_Count},     {3, 5, ALL_BOSS_Count},
};

// The loaders name each fault in a warning; while the check runs those lines are its result.
std::mutex& Lines_Mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
void Keep_Line(pine::LogLevel level, std::string_view message) {
    if (level == pine::LogLevel::Info) return;
    const std::lock_guard lock(Lines_Mutex());
    Lines().emplace_back(message);
}

class Log_Catch {
  public:
    Log_Catch() {
        Lines().clear();
        pine::setLogHook(&Keep_Line);
    }
    ~Log_Catch() { pine::setLogHook(nullptr); }
    Log_Catch(const Log_Catch&) = delete;
    Log_Catch& operator=(const Log_Catch&) = delete;
    std::vector<std::string> Take() {
        const std::lock_guard lock(Lines_Mutex());
        return std::exchange(Lines(), {});
    }
};

// Asset paths below `folder` ending in `suffix`, sorted.
std::vector<std::string> Files_Below(const std::filesystem::path& root, const char* folder,
                                     const char* suffix) {
    std::vector<std::string> found;
    std::error_code ec;
    const std::filesystem::path dir = root / folder;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.size() > std::string_view(suffix).size() &&
            name.ends_with(suffix))
            found.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

void Check_Tables() {
    C_XML_BatteryLoad battery;
    battery.Battery_XML_Load();
    C_XML_MonsterLoad monster;
    monster.Monster_XML_Load();
    C_XML_Bullet bullet;
    bullet.Bullet_XML_Load();
    C_XML_BuffLoad buff;
    buff.Buff_XML_Load();
    C_XML_HiddenOpenLoad hidden;
    hidden.Hidden_XML_Load();
    C_Map_Table grid;
    grid.Map_XML_Load();
}

void Check_Levels(std::vector<std::string>& faults) {
    for (const Level_File& f : Level_Files) {
        std::set<std::string> said;
        for (auto& [level, fault] : Level_Check::Faults(f.MoShi, f.ZhangJie_Num, f.Levels))
            if (said.insert(fault).second) faults.push_back(std::move(fault));
    }
}

void Check_Pictures_And_Maps(const std::filesystem::path& dir, std::vector<std::string>& faults) {
    std::string error;
    for (const std::string& map : Files_Below(dir, "Map", ".tmx"))
        if (!pine::TmxMap::load(map, &error)) faults.push_back(error);
    // An atlas's picture is only measured: its size is what the frames are checked against.
    pine::TextureCache::shared().setLazy(true);
    pine::TextureCache::shared().setDeterministic(true);
    for (const std::string& atlas : Files_Below(dir, "Plist", ".plist"))
        pine::FrameCache::shared().addAtlas(atlas);
    pine::FrameCache::shared().clear();
    pine::TextureCache::shared().clear();
    for (const char* folder : {"Editor", "MiMiWuQi"})
        for (const std::string& effect : Files_Below(dir, folder, ".plist"))
            if (!pine::ParticleConfig::load(effect, &error)) faults.push_back(error);
}

}  // namespace

const std::vector<std::string>& Asset_Check::First_Screen_Files() {
    static const std::vector<std::string> files = {
        "Begin/Spite_Back.png",   "Begin/Sprite_Tile.png", "Plist/Begin_Btn.plist",
        "Plist/Begin_Btn.png",    "Plist/UIMenu.plist",    "Plist/UIMenu.png",
        "XML/HiddenBarriers.xml", "XML/Scene.xml",         "Icon/Icon_64.png",
    };
    return files;
}

std::vector<std::string> Asset_Check::Faults(const std::filesystem::path& dir) {
    std::vector<std::string> faults;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        faults.push_back(dir.string() + ": not a folder");
        return faults;
    }
    pine::Assets::setRoot(dir);
    for (const std::string& file : First_Screen_Files())
        if (!pine::Assets::exists(file)) faults.push_back(file + ": missing (the title screen needs it)");
    std::vector<std::string> found;
    {
        Log_Catch caught;
        Check_Tables();
        std::vector<std::string> levels;
        Check_Levels(levels);
        Check_Pictures_And_Maps(dir, levels);
        found = caught.Take();
        found.insert(found.end(), levels.begin(), levels.end());
    }
    // One line a fault: a level file that does not read is named by its loader and again for
    // each of its levels, a missing file by the asset reader and by the loader that wanted it.
    auto said_better = [&found](const std::string& line) {
        std::string file;
        if (line.starts_with("missing asset \"")) file = line.substr(15, line.size() - 16) + ": ";
        for (const std::string& other : found)
            if (&other != &line && ((!file.empty() && other.starts_with(file)) ||
                                    (other.size() > line.size() && other.starts_with(line + ";"))))
                return true;
        return false;
    };
    std::set<std::string> said(faults.begin(), faults.end());
    for (const std::string& line : found)
        if (!said_better(line) && said.insert(line).second) faults.push_back(line);
    return faults;
}

int Asset_Check::Run(const std::filesystem::path& dir, std::ostream& out) {
    // The loaders' own log lines are the faults printed here; standard error stays quiet.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
    const std::vector<std::string> faults = Faults(dir);
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    for (const std::string& fault : faults) out << fault << '\n';
    if (faults.empty()) {
        out << dir.string() << ": every content rule holds\n";
        return 0;
    }
    out << dir.string() << ": " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << '\n';
    return 1;
}
