// Identity and lifetime of engine objects. Every scene object and component carries a
// life token; Ref<T> holds the token beside the pointer, so a reference to something
// destroyed reads as empty instead of dangling.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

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

// A C++ type's name as written in the source ("engine::Animator"), for log lines.
std::string readableTypeName(const std::type_info& type);

// A scene link that is not there: the component type and the field that should hold
// it, and the type it should point to. Its text is the one wording of a missing link,
// thrown when an empty reference is used (the frame loop and the routine scheduler
// catch it and log it, so a missing link ends one call, not the game) and written by
// Component::reportMissing where the code checks first.
class MissingReference : public std::runtime_error {
public:
    // `owner` and `field` are empty where they are not known (a bare Ref).
    MissingReference(std::string_view owner, std::string_view field, std::string_view type)
        : std::runtime_error(describe(owner, field, type)), owner_(owner), field_(field), type_(type) {}

    const std::string& owner() const { return owner_; }
    const std::string& field() const { return field_; }
    const std::string& type() const { return type_; }

    // "missing reference AnimationGimmick.gm to GameManager"
    static std::string describe(std::string_view owner, std::string_view field, std::string_view type) {
        std::string text = "missing reference";
        if (!owner.empty() || !field.empty()) {
            text += ' ';
            text += owner;
            if (!owner.empty() && !field.empty()) text += '.';
            text += field;
        }
        text += " to ";
        text += type;
        return text;
    }

private:
    std::string owner_;
    std::string field_;
    std::string type_;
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
        if (!p) throw MissingReference({}, {}, readableTypeName(typeid(T)));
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
