#pragma once
// Process-wide table of live nodes behind NodeHandle: a slot per node with a generation that
// changes when the slot is reused, so a stale handle never finds a new node.

#include <cstdint>
#include <vector>

#include "pine/NodeHandle.h"

namespace pine {

class NodeRegistry {
  public:
    static NodeHandle add(Node* node);
    static void remove(NodeHandle handle);
    static Node* find(NodeHandle handle);
    static std::size_t liveCount();

  private:
    struct Slot {
        Node* node = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeSlots();
};

}  // namespace pine
