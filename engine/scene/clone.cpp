/*
 * Duplicates an object tree in three passes. The live objects are first listed, then objects and
 * components are created while a map from original to copy is filled, and last the registered
 * fields are copied through that map. Field copying has to wait for the complete map, because a
 * field may point at an object or component created later than its owner.
 */
#include "engine/scene/clone.h"

#include <exception>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/registry.h"

namespace engine {

namespace {

// Translates pointers for the field codecs. A pointer that is not in the maps comes back
// unchanged, which is how references leading out of the subtree survive.
class CopyMap final : public CloneContext {
public:
    GameObject* mapObject(GameObject* original) override {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* mapComponent(Component* original) override {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }

    std::unordered_map<GameObject*, GameObject*> objects;
    std::unordered_map<Component*, Component*> components;
};

// Remembers a created pair until the field pass. The pointers are borrowed and serve a single
// instantiate call.
struct CopiedComponent {
    const Component* original;
    Component* copy;
    const ComponentType* type;
};

void copyFields(const CopiedComponent& c, CopyMap& map, Log& log) {
    // Base fields first: the chain from the root type down to the exact type.
    std::vector<const ComponentType*> chain;
    // Inserting at the front reverses the walk up the bases: SpriteRenderer with base Graphic
    // gives Graphic, then SpriteRenderer.
    for (const ComponentType* t = c.type; t; t = t->base) chain.insert(chain.begin(), t);
    for (const ComponentType* t : chain)
        for (const FieldInfo& f : t->fields) {
            // Caught per field, so one that fails costs a warning and the remaining fields are
            // still copied.
            try {
                f.copy(*c.original, *c.copy, map);
            } catch (const std::exception& e) {
                log.warning("instantiate: " + c.type->name + "." + f.name + " of " + c.original->gameObject().path() +
                            " not copied: " + e.what());
            }
        }
}

}  // namespace

GameObject* instantiate(GameObject& original, GameObject* parent, Vec3 worldPosition, Quat worldRotation,
                        std::string name) {
    if (!original.alive()) return nullptr;
    Scene& scene = parent ? parent->scene() : original.scene();
    Engine& engine = scene.engine();
    TypeRegistry& types = engine.types();

    // The subtree as it is now, before any copy exists: the copy may land inside it
    // (a parent below the original) and must not be copied again.
    struct Node {
        GameObject* original;
        std::size_t parent;  // index in `nodes`; unused for the first
    };
    std::vector<Node> nodes{{&original, 0}};
    // The list grows while it is walked, so entries are reached by index; a reference would dangle
    // after push_back. A parent lands before its children: A with children B and C, and D under B,
    // gives A, B, C, D with parent indices 0, 0, 0, 1.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t k = 0; k < nodes[i].original->childCount(); ++k)
            if (GameObject* child = nodes[i].original->child(k); child->alive()) nodes.push_back({child, i});

    CopyMap map;
    std::vector<GameObject*> copies;
    std::vector<CopiedComponent> components;
    copies.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        GameObject& from = *nodes[i].original;
        GameObject* to = nullptr;
        if (i == 0) {
            to = scene.createObject(name.empty() ? from.name() + "(Clone)" : std::move(name), parent);
            // Still empty, so deactivating it runs nothing; everything below is built
            // inactive in the hierarchy.
            to->setActive(false);
            to->transform().setLocalScale(from.transform().localScale());
            to->transform().setPosition(worldPosition);
            to->transform().setRotation(worldRotation);
        } else {
            // The parent's copy already exists, since parents come earlier in nodes and copies
            // uses the same indices.
            to = scene.createObject(from.name(), copies[nodes[i].parent]);
            to->setActive(from.activeSelf());
            to->transform().setLocalPosition(from.transform().localPosition());
            to->transform().setLocalRotation(from.transform().localRotation());
            to->transform().setLocalScale(from.transform().localScale());
        }
        to->setTag(from.tag());
        to->setLayer(from.layer());
        copies.push_back(to);
        map.objects[&from] = to;

        for (auto& c : from.components()) {
            const Component& comp = *c;
            if (!comp.alive()) continue;
            // Looks up the exact runtime type. Creating a registered base instead would lose the
            // derived part.
            const ComponentType* type = types.find(std::type_index(typeid(comp)));
            if (!type || !type->create) {
                engine.log().warning("instantiate: a component of " + from.path() +
                                     " has no registered type of its own and is not copied");
                continue;
            }
            Component* copy = to->addComponent(type->create());
            copy->setEnabled(comp.enabled());
            map.components[c.get()] = copy;
            components.push_back({&comp, copy, type});
        }
    }

    for (const CopiedComponent& c : components) copyFields(c, map, engine.log());

    // Restores the original's own flag, so a copy of an inactive object stays inactive.
    copies.front()->setActive(original.activeSelf());
    return copies.front();
}

}  // namespace engine
