/*
 * Maps handles to nodes through slots that are reused. Removing a node raises its slot's
 * generation, so old handles stop matching and find() returns null for them, even when another
 * node has taken the slot.
 */
#include "pine/NodeRegistry.h"

namespace pine {

std::vector<NodeRegistry::Slot>& NodeRegistry::slots() {
    static std::vector<Slot> s;
    return s;
}

std::vector<std::uint32_t>& NodeRegistry::freeSlots() {
    static std::vector<std::uint32_t> f;
    return f;
}

NodeHandle NodeRegistry::add(Node* node) {
    auto& s = slots();
    auto& f = freeSlots();
    std::uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index].node = node;
    return NodeHandle(index, s[index].generation);
}

void NodeRegistry::remove(NodeHandle handle) {
    auto& s = slots();
    // A stale handle is ignored; otherwise a second removal would list the slot as free twice and
    // two nodes would share it.
    if (handle.slot_ >= s.size() || s[handle.slot_].generation != handle.generation_) return;
    Slot& slot = s[handle.slot_];
    slot.node = nullptr;
    // Generation 0 means no node in find(), so the wrap skips it.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots().push_back(handle.slot_);
}

Node* NodeRegistry::find(NodeHandle handle) {
    const auto& s = slots();
    if (handle.generation_ == 0 || handle.slot_ >= s.size()) return nullptr;
    const Slot& slot = s[handle.slot_];
    return slot.generation == handle.generation_ ? slot.node : nullptr;
}

std::size_t NodeRegistry::liveCount() {
    return slots().size() - freeSlots().size();
}

Node* NodeHandle::get() const {
    return NodeRegistry::find(*this);
}

}  // namespace pine
