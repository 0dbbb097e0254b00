#pragma once
// A weak reference to a node that survives the node: get() answers nullptr once the node
// has been destroyed. Use it for anything that outlives a frame; never keep a raw Node*.

#include <cstdint>

namespace pine {

class Node;

class NodeHandle {
  public:
    NodeHandle() = default;

    // The node, or nullptr when it has been destroyed (or the handle is empty).
    Node* get() const;
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    void reset() { *this = NodeHandle{}; }

    bool operator==(const NodeHandle&) const = default;

  private:
    friend class NodeRegistry;
    NodeHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0 never names a live node
};

// Typed form: Handle<Sprite> h = sprite->handle(); if (Sprite* s = h.get()) ...
template <class T>
class Handle {
  public:
    Handle() = default;
    explicit Handle(NodeHandle raw) : raw_(raw) {}
    // Only a node of type T (or derived) may be stored; checked where the handle is made.
    T* get() const { return static_cast<T*>(raw_.get()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return raw_.alive(); }
    NodeHandle raw() const { return raw_; }
    void reset() { raw_.reset(); }
    bool operator==(const Handle&) const = default;

  private:
    NodeHandle raw_;
};

}  // namespace pine
