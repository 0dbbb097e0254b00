#include "pine/Store.h"

namespace pine {

Store::Store(const std::filesystem::path& file) : file_(file) {}
Store::~Store() = default;

bool Store::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second != 0;
}
int Store::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : static_cast<int>(it->second);
}
void Store::setBool(const std::string& key, bool value) {
    values_[key] = value ? 1 : 0;
}
void Store::setInt(const std::string& key, int value) {
    values_[key] = value;
}
bool Store::contains(const std::string& key) const {
    return values_.count(key) != 0;
}
bool Store::flush() {
    return true;
}

namespace {
std::unique_ptr<Store>& sharedStore() {
    static std::unique_ptr<Store> s;
    return s;
}
}  // namespace

Store& Store::shared() {
    if (!sharedStore()) sharedStore() = std::make_unique<Store>("");
    return *sharedStore();
}
void Store::openShared(const std::filesystem::path& file) {
    sharedStore() = std::make_unique<Store>(file);
}
void Store::closeShared() {
    sharedStore().reset();
}

}  // namespace pine
