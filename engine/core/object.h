// Identity and lifetime of engine objects. Every scene object and component carries a
// life token; Ref<T> holds the token beside the pointer, so a reference to something
// destroyed reads as empty instead of dangling.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    bool alive() const { return life_->alive; }

    // Called by the scene when destruction is decided, before the memory goes, so
    // that every Ref and every pending routine of this object sees it as gone at once.
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

// Thrown when an empty reference is used. The frame loop and the routine scheduler
// catch it and log it, so a missing scene link ends one call, not the game.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReference("empty reference used");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
