/*
 * Turns a JSON document into a scene tree that has not started, or into an error text. Loading
 * bounds the nesting depth first, then hands the document to a reader used once, which builds
 * objects and components, queues their field objects and applies those when the tree is complete.
 * Content problems are collected rather than ending the read at the first, yet a single one is
 * enough to discard the scene. The reader is also the context through which field codecs look up
 * objects and named definitions.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/assets/asset_address.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/json_depth.h"
#include "engine/core/scene.h"
#include "engine/scene/codecs.h"

namespace engine {

namespace {

// Parsed with key order kept, so that fields are applied in the order the file writes them.
using OrderedJson = nlohmann::ordered_json;

// Bounds the error text: problems past this number are only counted, and the count is appended as
// a last line.
constexpr std::size_t kMaxErrors = 50;
// The deepest a scene may nest arrays and objects. The object reader, the field codecs
// and the JSON conversions recurse once a level or so, so a deeper file could run off
// the end of the stack; the demo's scenes nest 22 deep, which leaves ample room.
constexpr int kMaxSceneDepth = 128;
// The message for an unknown top-level key spells these names out by hand, so a section added here
// has to be added there too.
constexpr std::array<std::string_view, 1> kDefinitionSections = {"clips"};

std::string validObjectKeys() { return "name, tag, layer, active, position, rotation, scale, components, children"; }

// Lists the type's own fields first, then those of each base up the chain, because a component
// accepts inherited fields as well.
std::string fieldNames(const ComponentType& type) {
    std::string out;
    for (const ComponentType* t = &type; t; t = t->base)
        for (auto& f : t->fields) {
            if (!out.empty()) out += ", ";
            out += f.name;
        }
    return out.empty() ? "none" : out;
}

// Builds one scene from one document. Two passes: the whole tree with its (uncreated)
// components first, then every field in file order; references therefore resolve at
// once, against a complete tree, and a codec may write through a temporary (a
// property) without outliving it.
class SceneReader final : public LoadContext {
public:
    SceneReader(Engine& engine, std::string source) : engine_(engine), source_(std::move(source)) {}

    // Good for one call per reader, since the queue, the sections and the errors are not cleared
    // at the start. The queue keeps pointers into `doc`, so the document must stay alive and
    // unchanged until this returns.
    std::unique_ptr<Scene> read(const OrderedJson& doc, const std::string& defaultName, std::string& error) {
        if (!doc.is_object()) {
            error = source_ + ": a scene file is a JSON object, got " + codec::describe(Json(doc));
            return nullptr;
        }
        std::string name = defaultName;
        // A name of the wrong type is reported, but reading goes on under the default name so that
        // the rest of the document is still checked.
        if (auto it = doc.find("name"); it != doc.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                report("", "name: expected a string, got " + codec::describe(Json(*it)));
        }
        scene_ = std::make_unique<Scene>(engine_, name);

        // Sections are gathered before any object is read, so a definition is found even when the
        // file writes it after "objects".
        for (auto& [key, value] : doc.items()) {
            if (key == "name" || key == "objects") continue;
            if (isSceneDefinitionSection(key)) {
                if (value.is_object())
                    sections_[key] = Json(value);
                else
                    report("", key + ": expected an object of named definitions, got " + codec::describe(Json(value)));
                continue;
            }
            report("", "unknown top-level key \"" + key + "\" (valid: name, objects, clips)");
        }

        if (auto it = doc.find("objects"); it != doc.end()) {
            if (!it->is_array()) {
                report("", "objects: expected an array of objects, got " + codec::describe(Json(*it)));
            } else {
                for (std::size_t i = 0; i < it->size(); ++i)
                    readObject((*it)[i], nullptr, "objects[" + std::to_string(i) + "]");
            }
        }

        // Has to follow the object loop: a field on the first object may refer to the last one,
        // which exists only now.
        for (const PendingFields& p : pending_) applyFields(p);

        if (!errors_.empty()) {
            error.clear();
            for (auto& e : errors_) {
                if (!error.empty()) error += '\n';
                error += e;
            }
            // With 53 problems the text holds 50 of them and ends with "3 more errors not shown".
            if (dropped_ > 0) error += "\n" + source_ + ": " + std::to_string(dropped_) + " more errors not shown";
            // Built but never started: discarding it runs no component hook.
            scene_.reset();
            return nullptr;
        }
        return std::move(scene_);
    }

    Engine& engine() override { return engine_; }

    void resolveObject(const Json& ref, std::function<void(GameObject&, int index)> assign) override {
        resolveSceneReference(*scene_, ref, assign);
    }

    // Answers null for an unknown section as well as for an unknown name within one. Only objects
    // are stored in sections_, so the inner find is a plain key lookup. The returned pointer leads
    // into sections_ and ends with the reader.
    const Json* definition(std::string_view section, std::string_view key) override {
        auto s = sections_.find(section);
        if (s == sections_.end()) return nullptr;
        auto it = s->second.find(key);
        return it == s->second.end() ? nullptr : &*it;
    }

private:
    // One "fields" object waiting for the second pass. `component` belongs to its game object and
    // `fields` to the document; neither is owned here. The path is kept for error texts.
    struct PendingFields {
        Component* component;
        const ComponentType* type;
        const OrderedJson* fields;
        std::string path;
    };

    // An empty `where` stands for the document itself and leaves out the location part of the
    // message.
    void report(const std::string& where, const std::string& problem) {
        if (errors_.size() >= kMaxErrors) {
            ++dropped_;
            return;
        }
        errors_.push_back(source_ + ": " + (where.empty() ? "" : where + ": ") + problem);
    }

    // Reads a value through the same codecs as component fields, so an object's own
    // keys accept exactly the forms a field of that type does.
    template <class T, class Apply>
    void readValue(const std::string& where, const std::string& key, const OrderedJson& j, Apply apply) {
        // The value is read into a temporary and applied only on success, so a bad "position"
        // leaves the object's position untouched while the error is recorded.
        try {
            T value{};
            FieldCodec<T>::read(value, Json(j), *this);
            apply(value);
        } catch (const ContentError& e) {
            report(where, key + ": " + e.what());
        }
    }

    // Recurses once per level of children, which is why the nesting depth is checked before a
    // reader is made. `position` is the place in the parent array: a nameless third child of "UI"
    // is reported as "UI/(children[2])".
    void readObject(const OrderedJson& j, GameObject* parent, const std::string& position) {
        std::string parentPath = parent ? parent->path() + "/" : "";
        if (!j.is_object()) {
            report(parentPath + position, "expected an object, got " + codec::describe(Json(j)));
            return;
        }
        // A broken name still yields an object (named after its position), so the rest
        // of it is checked too and its errors carry a usable path.
        std::string name = "(" + position + ")";
        auto nameIt = j.find("name");
        if (nameIt == j.end()) {
            report(parentPath + name, "an object needs a \"name\"");
        } else if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty()) {
            report(parentPath + name, "name: expected a non-empty string, got " + codec::describe(Json(*nameIt)));
        } else if (nameIt->get_ref<const std::string&>().find('/') != std::string::npos) {
            report(parentPath + name, "name \"" + nameIt->get<std::string>() + "\" contains '/', which separates path parts");
        } else {
            name = nameIt->get<std::string>();
        }
        // Created under its parent before its keys are read, so path() already includes the
        // ancestors and child objects have something to attach to.
        GameObject* object = scene_->createObject(name, parent);
        std::string path = object->path();

        for (auto& [key, value] : j.items()) {
            if (key == "name") continue;
            if (key == "tag") {
                readValue<std::string>(path, key, value, [&](const std::string& t) { object->setTag(t); });
            } else if (key == "layer") {
                readValue<std::int32_t>(path, key, value, [&](std::int32_t l) { object->setLayer(l); });
            } else if (key == "active") {
                // Held back by the unstarted scene: this only records the flag.
                readValue<bool>(path, key, value, [&](bool a) { object->setActive(a); });
            } else if (key == "position") {
                readValue<Vec3>(path, key, value, [&](Vec3 p) { object->transform().setLocalPosition(p); });
            } else if (key == "rotation") {
                readValue<Quat>(path, key, value, [&](Quat q) { object->transform().setLocalRotation(q); });
            } else if (key == "scale") {
                readValue<Vec3>(path, key, value, [&](Vec3 s) { object->transform().setLocalScale(s); });
            } else if (key == "components") {
                if (!value.is_array()) {
                    report(path, "components: expected an array, got " + codec::describe(Json(value)));
                    // Skips only this key; the object's remaining keys are still read and checked.
                    continue;
                }
                for (std::size_t i = 0; i < value.size(); ++i) readComponent(value[i], *object, path, i);
            } else if (key == "children") {
                if (!value.is_array()) {
                    report(path, "children: expected an array, got " + codec::describe(Json(value)));
                    continue;
                }
                for (std::size_t i = 0; i < value.size(); ++i)
                    readObject(value[i], object, "children[" + std::to_string(i) + "]");
            } else {
                report(path, "unknown key \"" + key + "\" (valid: " + validObjectKeys() + ")");
            }
        }
    }

    // Errors are located by array index until the type is known, and by type name after that. A
    // component whose type cannot be resolved is left out, so its other keys are not checked.
    void readComponent(const OrderedJson& j, GameObject& object, const std::string& path, std::size_t index) {
        std::string where = path + ": components[" + std::to_string(index) + "]";
        if (!j.is_object()) {
            report(where, "expected {\"type\", \"enabled\", \"fields\"}, got " + codec::describe(Json(j)));
            return;
        }
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) {
            report(where, "a component needs \"type\": a registered type name");
            return;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const ComponentType* type = engine_.types().find(typeName);
        if (!type) {
            report(path, "unknown component type \"" + typeName + "\"");
            return;
        }
        // A registered type without a create function counts as abstract. Calling an empty
        // function would throw and end the whole read instead of adding one error to the list.
        if (!type->create) {
            report(path, typeName + " is an abstract component type and cannot be placed in a scene");
            return;
        }
        // Ownership passes to the object on the next statement, so the raw pointer it returns is
        // what the queue and the code below use.
        std::unique_ptr<Component> created = type->create();
        // The object is inactive in the hierarchy until the scene starts, so attaching
        // runs no hook.
        Component* component = object.addComponent(std::move(created));

        for (auto& [key, value] : j.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (value.is_boolean())
                    component->setEnabled(value.get<bool>());
                else
                    report(path + ": " + typeName, "enabled: expected true or false, got " + codec::describe(Json(value)));
            } else if (key == "fields") {
                // "enabled" takes effect at once, but fields are queued: the objects they refer to
                // may not have been read yet. The queue stores the address of `value` inside the
                // document, not a copy.
                if (value.is_object())
                    pending_.push_back({component, type, &value, path});
                else
                    report(path + ": " + typeName, "fields: expected an object, got " + codec::describe(Json(value)));
            } else {
                report(path + ": " + typeName, "unknown key \"" + key + "\" (valid: type, enabled, fields)");
            }
        }
    }

    // Each field is guarded on its own, so one bad value does not keep the others from being
    // checked. Errors are located like "UI/Canvas: FadePanel.animator".
    void applyFields(const PendingFields& p) {
        for (auto& [key, value] : p.fields->items()) {
            std::string where = p.path + ": " + p.type->name + "." + key;
            const FieldInfo* field = p.type->findField(key);
            if (!field) {
                report(where, "unknown field (fields of " + p.type->name + ": " + fieldNames(*p.type) + ")");
                continue;
            }
            try {
                // The conversion sorts the keys inside the value, so file order holds between
                // fields but not within one. The converted Json is a temporary that dies with this
                // statement; a codec must not keep a pointer to it.
                field->read(*p.component, Json(value), *this);
            } catch (const ContentError& e) {
                report(where, e.what());
            } catch (const std::exception& e) {
                // A codec that let a JSON access error through: still the file's fault.
                report(where, std::string("cannot read the value: ") + e.what());
            }
        }
    }

    Engine& engine_;
    std::string source_;
    std::unique_ptr<Scene> scene_;
    // The transparent comparison lets definition() search with a string_view without building a
    // string.
    std::map<std::string, Json, std::less<>> sections_;
    std::vector<PendingFields> pending_;
    std::vector<std::string> errors_;
    std::size_t dropped_ = 0;
};

// Returns the reason for refusing the name, or an empty string when it is acceptable. The ".."
// test looks anywhere in the name, so "a..b" is refused too.
std::string refusedName(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return "the name contains a path separator";
    if (name.find("..") != std::string::npos) return "the name contains \"..\"";
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // count as a control character.
    for (char ch : name)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return "the name contains a control character";
    return {};
}

// Depth of a parsed document, measured without recursing into it.
int valueDepth(const Json& root) {
    // Counts arrays and objects only. For {"a": [1]} the object is level 1 and the array level 2;
    // the number is popped at level 3 but skipped, so the result is 2. A lone scalar gives 0.
    int deepest = 0;
    // The values still to visit sit in this heap vector, so a very deep document costs memory
    // instead of call stack.
    std::vector<std::pair<const Json*, int>> open{{&root, 1}};
    while (!open.empty()) {
        auto [value, depth] = open.back();
        open.pop_back();
        if (!value->is_structured()) continue;
        deepest = std::max(deepest, depth);
        for (const Json& child : *value) open.emplace_back(&child, depth + 1);
    }
    return deepest;
}

std::string tooDeep(const std::string& source) {
    return source + ": nested deeper than " + std::to_string(kMaxSceneDepth) + " levels of arrays and objects";
}

// Whatever escapes the reader (the JSON library's own errors, an allocation failure)
// still becomes the file's error rather than leaving the loader.
template <class Read>
std::unique_ptr<Scene> guarded(const std::string& source, std::string& error, Read read) {
    // When `read` throws, the reader and its half-built scene are destroyed during unwinding, and
    // the caller gets null with the error set.
    try {
        return read();
    } catch (const std::exception& e) {
        error = source + ": cannot read the scene: " + e.what();
    }
    return nullptr;
}

std::unique_ptr<Scene> loadFile(Engine& engine, const std::filesystem::path& file, const std::string& defaultName,
                                std::string& error) {
    std::string source = file.generic_string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = source + ": cannot read the scene file";
        return nullptr;
    }
    // An empty file is not a read error here: `in` does not go bad, the body is empty, and the
    // parser then reports malformed JSON.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = source + ": cannot read the scene file";
        return nullptr;
    }
    const std::string body = text.str();  // not view(): the web toolchain's library lacks it
    // Measured on the text, so a document that is too deep is turned away before a tree is built
    // from it.
    if (jsonTextDepth(body) > kMaxSceneDepth) {
        error = tooDeep(source);
        return nullptr;
    }
    OrderedJson doc;
    try {
        doc = OrderedJson::parse(body, nullptr, true, /*ignore_comments=*/true);
    } catch (const OrderedJson::exception& e) {
        // Syntax errors and numbers out of range (1e400). Drop the library's
        // "[json.exception.parse_error.101] " prefix; keep line/column.
        std::string what = e.what();
        // rfind with start 0 matches only at the very beginning, making it a prefix test. Cutting
        // at close + 2 drops the "]" and the space after it.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        error = source + ": malformed JSON: " + what;
        return nullptr;
    }
    return guarded(source, error, [&] { return SceneReader(engine, source).read(doc, defaultName, error); });
}

}  // namespace

bool isSceneDefinitionSection(std::string_view key) {
    for (auto s : kDefinitionSections)
        if (s == key) return true;
    return false;
}

// Both written forms are reduced to a path and an index; a bare string means index 0. The checks
// rely on codec::fail throwing, since the object is dereferenced right after the last one. The
// index is tested only for being negative, so whether it fits the object is left to `assign`.
void resolveSceneReference(Scene& scene, const Json& ref, const std::function<void(GameObject&, int index)>& assign) {
    std::string path;
    int index = 0;
    if (ref.is_string()) {
        path = ref.get<std::string>();
    } else if (ref.is_object()) {
        for (auto& [key, value] : ref.items()) {
            if (key == "path") {
                if (!value.is_string()) codec::fail("path: expected an object path, got " + codec::describe(value));
                path = value.get<std::string>();
            } else if (key == "index") {
                index = codec::toInt32(value);
                if (index < 0) codec::fail("index: must not be negative");
            } else {
                codec::fail("unknown key \"" + key + "\" in a reference (valid: path, index)");
            }
        }
        // Tested after the loop because the keys may come in either order. A "path" that is
        // present but empty passes here and is caught below.
        if (!ref.contains("path")) codec::fail("a reference {\"path\", \"index\"} needs \"path\"");
    } else {
        codec::expected("an object path or {\"path\", \"index\"}", ref);
    }
    if (path.empty()) codec::fail("empty object path");
    GameObject* object = scene.find(path);
    if (!object) codec::fail("no object at path \"" + path + "\"");
    assign(*object, index);
}

std::unique_ptr<Scene> loadSceneFile(Engine& engine, const std::filesystem::path& file, std::string& error) {
    std::string stem = file.filename().string();
    // Cuts at the first dot, so "Main.scene.json" names the scene "Main"; removing just the last
    // extension would leave "Main.scene".
    if (auto dot = stem.find('.'); dot != std::string::npos) stem = stem.substr(0, dot);
    return loadFile(engine, file, stem, error);
}

std::unique_ptr<Scene> loadSceneJson(Engine& engine, const Json& document, const std::string& sourceName,
                                     std::string& error) {
    // Has to come before the conversion to OrderedJson below, which recurses through the document.
    if (valueDepth(document) > kMaxSceneDepth) {
        error = tooDeep(sourceName);
        return nullptr;
    }
    // The conversion runs inside the guard, so an exception from it becomes an error text too.
    // `sourceName` also serves as the scene's name when the document gives none.
    return guarded(sourceName, error,
                   [&] { return SceneReader(engine, sourceName).read(OrderedJson(document), sourceName, error); });
}

std::unique_ptr<Scene> loadSceneFromContent(Engine& engine, const std::string& name, std::string& error) {
    // Checked before the name becomes part of a file path.
    if (std::string why = refusedName(name); !why.empty()) {
        std::string shown;
        // Control characters below 0x20 are shown as '?', so a name with a line break cannot split
        // the message: "a", newline, "b" appears as "a?b".
        for (char ch : name) shown += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;
        error = "refused scene name \"" + shown + "\": " + why;
        return nullptr;
    }
    const std::filesystem::path& root = engine.config().contentRoot;
    const std::filesystem::path file = root / "Scenes" / (name + ".scene.json");
    // The scene file obeys the confinement of every other content file: a link in the
    // content folder must not make the game read a file from elsewhere.
    std::error_code ec;
    // A missing file skips the link check and gets the ordinary "cannot read" error from loadFile.
    // With `ec`, exists() reports a failed lookup as false instead of throwing.
    if (std::filesystem::exists(file, ec) && !staysInside(root, file)) {
        error = file.generic_string() + ": refused: it leads outside the content folder through a link";
        return nullptr;
    }
    return loadFile(engine, file, name, error);
}

}  // namespace engine
