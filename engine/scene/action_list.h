// A list of bound calls set in a scene: a button's click, a slider's value change, a
// touch area's tap. Invoking it runs the calls in order; a call whose target is gone
// is skipped, and a call that fails is logged without stopping the others.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/registry.h"

namespace engine {

struct BoundCall {
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    CallArg arg;
    // Takes the invoker's value (a slider's new value) instead of `arg`.
    bool dynamicArg = false;
};

class ActionList {
public:
    void add(BoundCall call) { calls_.push_back(std::move(call)); }
    // Binds `method` of `target` by name; false (and nothing bound) when the target's
    // registered type has no such operation.
    bool add(Component& target, std::string_view method, CallArg arg = {});
    void clear() { calls_.clear(); }
    bool empty() const { return calls_.empty(); }
    std::size_t size() const { return calls_.size(); }
    const std::vector<BoundCall>& calls() const { return calls_; }

    void invoke(const std::optional<CallArg>& dynamicValue = std::nullopt) const;

private:
    std::vector<BoundCall> calls_;
};

}  // namespace engine
