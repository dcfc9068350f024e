/*
 * Binds methods to components by name and later runs them in the order they were added.
 */
#include "engine/scene/action_list.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

bool ActionList::add(Component& target, std::string_view method, CallArg arg) {
    const ComponentType* type = target.engine().types().typeOf(target);
    const MethodInfo* m = type ? type->findMethod(method) : nullptr;
    if (!m) {
        target.log().error("no bindable operation " + std::string(method) + " on " + target.gameObject().path());
        return false;
    }
    // Calls bound here are not dynamic, so they pass this arg even when the invoker supplies a
    // value.
    calls_.push_back(BoundCall{Ref<Component>(&target), m, std::move(arg), false});
    return true;
}

void ActionList::invoke(const std::optional<CallArg>& dynamicValue) const {
    // Copy: a call may change the list it came from (a handler rebinding a button).
    auto calls = calls_;
    for (const BoundCall& call : calls) {
        Component* target = call.target.get();
        // Tested just before the call, so a target removed by an earlier call in this run is
        // skipped too.
        if (!target || !call.method) continue;
        try {
            // A dynamic call invoked without a value falls back to its stored arg.
            call.method->invoke(*target, call.dynamicArg && dynamicValue ? *dynamicValue : call.arg);
        } catch (const std::exception& e) {
            target->log().error("bound call " + call.method->name + " on " + target->gameObject().path() +
                                " failed: " + e.what());
        }
    }
}

}  // namespace engine
