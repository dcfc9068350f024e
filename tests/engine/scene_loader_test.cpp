// Scene files: every kind of field value, references (also to inactive objects), bound
// calls, file order of fields, broken files answered with a complete error and no
// scene, refused scene names, and the builder for scenes made in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/action_list.h"
#include "engine/scene/codecs.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_loader.h"

using namespace engine;

namespace {

// The tests load scene text and fixture files, read the resulting objects and fields back, and
// compare error strings for input that has to be refused. Test components count their lifecycle
// hooks in one global, zeroed before each test, so a loaded scene can be shown to be built but not
// started. Types are registered before a load, since the component, field and operation names in a
// scene are looked up in the engine's registry. Inline JSON travels through a temporary file, so
// its errors begin with a real path. A loaded scene comes alive when it is handed to the engine.
int hooks = 0;  // every lifecycle hook of every test component

// Target, Base, Kinds and Ordered derive from this and override none of the hooks, so a create,
// enable, start, disable or destroy of any of them moves the counter.
class Probe : public Component {
protected:
    void onCreate() override { ++hooks; }
    void onEnable() override { ++hooks; }
    void onStart() override { ++hooks; }
    void onDisable() override { ++hooks; }
    void onDestroy() override { ++hooks; }
};

enum class Mode { Idle, Run, Jump };
enum class Raw { A, B };  // never registered: numbers only

// Stands for a field type whose codec reads a named definition from a top-level
// section of the file, as animation clips do.
struct ClipSlot {
    std::string name;
    double length = 0.0;
};

}  // namespace

// The unnamed namespace is closed around this because a specialization has to sit in a namespace
// enclosing the template. It also has to come before registerTypes binds Kinds::clip, the first
// use that needs it.
template <>
struct engine::FieldCodec<ClipSlot> : engine::ValueCodec<ClipSlot> {
    // Works in three steps: check for a string, look the name up in the section, copy name and
    // length. A failed check ends the read, so the later lines can rely on a string and a non-null
    // definition.
    static void read(ClipSlot& v, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) codec::expected("a clip name", j);
        const Json* def = ctx.definition("clips", j.get<std::string>());
        if (!def) codec::fail("no clip \"" + j.get<std::string>() + "\" under \"clips\"");
        v.name = j.get<std::string>();
        // `at` throws when the definition has no "length", so the slot does not silently keep 0.
        v.length = def->at("length").get<double>();
    }
};

namespace {

// The operations cover a call without argument and one each with an integer, an enum, a float and
// a string. Only count is also registered as a field; a scene reaches the other members through
// the operations.
class Target : public Probe {
public:
    int count = 0;
    int hits = 0;
    Mode mode = Mode::Idle;
    float level = 0.0f;
    std::string label;
    void Hit() { ++hits; }
    void SetCount(int n) { count = n; }
    void SetMode(Mode m) { mode = m; }
    void SetLevel(float f) { level = f; }
    void SetLabel(std::string s) { label = std::move(s); }
};

// The pure virtual keeps this from being instantiated although it is registered. That serves two
// checks: an inherited field set through Kinds, and the error for a scene that names an abstract
// type.
class Base : public Probe {
public:
    int baseValue = 0;
    virtual int kind() const = 0;
};

// Starting values such as 0, false and Idle differ from those the Full scene is expected to give,
// so a field the loader skipped would fail its check.
class Kinds : public Base {
public:
    int kind() const override { return 1; }
    bool b = false;
    std::int32_t i = 0;
    std::uint8_t small = 0;
    std::vector<bool> flags;
    float f = 0.0f;
    double d = 0.0;
    std::string s;
    Mode mode = Mode::Idle;
    Mode modeByNumber = Mode::Idle;
    Raw raw = Raw::A;
    Vec2 v2{0.0f};
    Vec3 v3{0.0f};
    Quat q = identityRotation();
    Color color;
    Color tint;
    Rect rect;
    // Starts non-empty to show that reading a list replaces it: [1, 2, 3] must give three
    // elements, not 99 followed by them.
    std::vector<int> ints{99};
    std::vector<Ref<GameObject>> objs;
    std::array<float, 3> triple{};
    Ref<GameObject> obj;
    Ref<Target> target;
    Ref<Target> second;
    Ref<Target> hiddenTarget;
    ActionList click;
    ClipSlot clip;
};

// Properties record the order they are set in; `link` writes a reference through a
// temporary, which only works if references resolve while the field is read.
class Ordered : public Probe {
public:
    std::vector<std::string> order;
    Ref<GameObject> linkValue;
};

// Names given here are the ones scene files use. Naming Base as the base of Kinds is what lets a
// Kinds entry set baseValue.
void registerTypes(TypeRegistry& types) {
    types.addEnum<Mode>("Mode", {{"Idle", Mode::Idle}, {"Run", Mode::Run}, {"Jump", Mode::Jump}});
    types.add<Target>("Target")
        .field("count", &Target::count)
        .method("Hit", &Target::Hit)
        .method("SetCount", &Target::SetCount)
        .method("SetMode", &Target::SetMode)
        .method("SetLevel", &Target::SetLevel)
        .method("SetLabel", &Target::SetLabel);
    types.add<Base>("Base").field("baseValue", &Base::baseValue);
    types.add<Kinds>("Kinds")
        .base<Base>()
        .field("b", &Kinds::b)
        .field("i", &Kinds::i)
        .field("small", &Kinds::small)
        .field("flags", &Kinds::flags)
        .field("f", &Kinds::f)
        .field("d", &Kinds::d)
        .field("s", &Kinds::s)
        .field("mode", &Kinds::mode)
        .field("modeByNumber", &Kinds::modeByNumber)
        .field("raw", &Kinds::raw)
        .field("v2", &Kinds::v2)
        .field("v3", &Kinds::v3)
        .field("q", &Kinds::q)
        .field("color", &Kinds::color)
        .field("tint", &Kinds::tint)
        .field("rect", &Kinds::rect)
        .field("ints", &Kinds::ints)
        .field("objs", &Kinds::objs)
        .field("triple", &Kinds::triple)
        .field("obj", &Kinds::obj)
        .field("target", &Kinds::target)
        .field("second", &Kinds::second)
        .field("hiddenTarget", &Kinds::hiddenTarget)
        .field("click", &Kinds::click)
        .field("clip", &Kinds::clip);
    // Makes a setter that drops the value and notes only its name. The lambda keeps the bare
    // pointer, which stays valid because the callers pass string literals.
    auto record = [](const char* name) {
        return [name](Ordered& o, int) { o.order.push_back(name); };
    };
    types.add<Ordered>("Ordered")
        .property<int>("first", [](const Ordered&) { return 0; }, record("first"))
        .property<int>("second", [](const Ordered&) { return 0; }, record("second"))
        .property<Ref<GameObject>>(
            "link", [](const Ordered& o) { return o.linkValue; },
            [](Ordered& o, Ref<GameObject> r) {
                o.order.push_back("link");
                o.linkValue = std::move(r);
            });
}

// This is the content folder, not the folder of the scene files: those lie in "Scenes" below it,
// so the scene "Full" is Scenes/Full.scene.json under this path.
const std::filesystem::path kScenes = std::filesystem::path(ESCAPE_TEST_DATA) / "scenes";

struct SceneLoaderTest : ::testing::Test {
    HeadlessPlatform platform;
    // Declared after platform because members are built in declaration order and destroyed in
    // reverse: the engine is constructed with the platform and must not outlive it.
    Engine engine{platform, EngineConfig{kScenes, 1u}};

    // Each test gets a new fixture and so a new engine, which needs its types registered again.
    // The counter is global and would otherwise carry over from the test before.
    void SetUp() override {
        hooks = 0;
        registerTypes(engine.types());
    }

    // Writes `text` to a file of its own and loads it, as an author's file would be.
    std::unique_ptr<Scene> loadText(const std::string& text, std::string& error, std::string* file = nullptr,
                                    int index = 0) {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name keeps files of different tests apart, and index those within one test,
        // as in scene_loader_NestingUpToTheLimitIsRead_1.scene.json.
        std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                     ("scene_loader_" + std::string(info->name()) + "_" + std::to_string(index) + ".scene.json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. A named one would still be open, perhaps with unwritten text, when the loader
        // reads.
        std::ofstream(path) << text;
        // Forward slashes on every platform, the form in which the error messages are compared
        // with this path.
        if (file) *file = path.generic_string();
        auto scene = loadSceneFile(engine, path, error);
        // Runs after a refused load too, since the loader reports problems through error and an
        // empty pointer. The scene is in memory by now and no longer needs the file.
        std::filesystem::remove(path);
        return scene;
    }
};

// The tolerance absorbs rounding from sines and from division by 255, yet still tells 128/255,
// about 0.502, from 0.5.
bool near(float a, float b) { return std::abs(a - b) < 1e-4f; }

}  // namespace

TEST_F(SceneLoaderTest, ReadsEveryKindOfValueAndCreatesNothingBeforeStart) {
    std::string error;
    auto scene = loadSceneFile(engine, kScenes / "Scenes" / "Full.scene.json", error);
    // Stops the test on a null scene; an EXPECT would go on and dereference it in the next lines.
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(hooks, 0) << "built, not started";
    EXPECT_EQ(scene->name(), "Fixture");

    GameObject* root = scene->find("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tag(), "GameManager");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(root->transform().localScale(), Vec3(2, 2, 1));
    // Rotations are compared by what they do to the x axis, not by components, because a
    // quaternion and its negative are the same rotation. A quarter turn about z takes (1, 0, 0) to
    // (0, 1, 0).
    Vec3 turned = root->transform().localRotation() * Vec3(1, 0, 0);
    EXPECT_TRUE(near(turned.x, 0) && near(turned.y, 1)) << "90 degrees about z";
    Vec3 otherTurned = scene->find("Other")->transform().localRotation() * Vec3(1, 0, 0);
    EXPECT_TRUE(near(otherTurned.x, 0) && near(otherTurned.y, 1)) << "quaternion form";
    GameObject* hidden = scene->find("Root/Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->activeSelf());

    auto* k = root->getComponent<Kinds>();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->baseValue, 7) << "field of the registered base";
    EXPECT_TRUE(k->b);
    EXPECT_EQ(k->i, -42);
    // 200 lies beyond the 127 of a signed byte, so it shows the unsigned range is used; the broken
    // cases cover -1 and 256.
    EXPECT_EQ(k->small, 200);
    // Elements of vector<bool> are proxies, not bool objects, so a reader that fills list elements
    // by reference would not work for this one.
    EXPECT_EQ(k->flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(k->f, 3.0f);
    EXPECT_EQ(k->d, 0.125);
    EXPECT_EQ(k->s, "hello");
    EXPECT_EQ(k->mode, Mode::Jump);
    EXPECT_EQ(k->modeByNumber, Mode::Run);
    EXPECT_EQ(k->raw, Raw::B);
    EXPECT_EQ(k->v2, Vec2(1.5f, -2.0f));
    EXPECT_EQ(k->v3, Vec3(1, 2, 3));
    // 45 degrees about z puts the x axis at (0.7071, 0.7071, 0). z needs no check: a rotation
    // keeps the length at 1, and x and y already account for it.
    Vec3 q = k->q * Vec3(1, 0, 0);
    EXPECT_TRUE(near(q.x, std::sqrt(0.5f)) && near(q.y, std::sqrt(0.5f))) << "Euler degrees";
    EXPECT_TRUE(near(k->color.r, 1.0f) && near(k->color.g, 128.0f / 255) && near(k->color.b, 0) &&
                near(k->color.a, 128.0f / 255));
    // 0.5, 0.25 and 1 are exact in binary, so this colour can be compared without a tolerance,
    // unlike the one above.
    EXPECT_EQ(k->tint, (Color{0.5f, 0.25f, 1.0f, 1.0f})) << "alpha defaults to 1";
    EXPECT_EQ(k->rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(k->ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(k->clip.name, "Fade");
    EXPECT_EQ(k->clip.length, 0.5) << "definition from the clips section";
    EXPECT_EQ(k->triple, (std::array<float, 3>{1.0f, 2.5f, 3.0f}));

    GameObject* other = scene->find("Other");
    auto targets = other->getComponents<Target>();
    ASSERT_EQ(targets.size(), 2u);
    ASSERT_EQ(k->objs.size(), 3u);
    EXPECT_EQ(k->objs[0].get(), hidden);
    // An empty reference keeps its place in the list. Were it dropped, the size would be 2 and
    // Other would move up to index 1.
    EXPECT_FALSE(k->objs[1]);
    EXPECT_EQ(k->objs[2].get(), other);
    EXPECT_EQ(k->obj.get(), scene->find("Root/Hidden/Deep")) << "inactive objects are reachable";
    EXPECT_EQ(k->target.get(), targets[0]) << "a path means the first component of the type";
    // A bare path cannot reach this one. The form with "path" and "index" can, and it counts from
    // 0, so index 1 is the second Target.
    EXPECT_EQ(k->second.get(), targets[1]);
    EXPECT_EQ(targets[1]->count, 9);
    EXPECT_EQ(k->hiddenTarget.get(), scene->find("Root/Hidden/Deep")->getComponent<Target>());
    EXPECT_FALSE(targets[0]->enabled());
    EXPECT_EQ(hooks, 0);

    // Only ownership moves; the objects stay at their addresses, so k and targets remain usable.
    // Starting creates components on active objects even when disabled, which is why targets[0] is
    // created but not active and enabled.
    engine.setScene(std::move(scene));
    EXPECT_TRUE(k->created());
    EXPECT_FALSE(k->hiddenTarget->created()) << "inactive object: created when first activated";
    EXPECT_TRUE(targets[0]->created());
    EXPECT_FALSE(targets[0]->isActiveAndEnabled());
}

TEST_F(SceneLoaderTest, BoundCallsRunWithTheirArgumentsWhenInvoked) {
    ASSERT_TRUE(engine.loadSceneNow("Full"));
    Scene* scene = engine.scene();
    // The name comes from inside the file, not from the "Full" it was loaded by.
    ASSERT_EQ(scene->name(), "Fixture");
    auto* k = scene->find("Root")->getComponent<Kinds>();
    auto targets = scene->find("Other")->getComponents<Target>();
    auto* deep = scene->find("Root/Hidden/Deep")->getComponent<Target>();
    ASSERT_EQ(k->click.size(), 4u);

    // One invoke runs the whole list. 2.5 reaches only the call bound as dynamic; 5 and Run are
    // arguments stored with their calls and ignore it.
    k->click.invoke(CallArg{2.5f});
    EXPECT_EQ(targets[0]->count, 5) << "first component with the operation, though disabled";
    EXPECT_EQ(targets[0]->mode, Mode::Run) << "enum argument by name";
    EXPECT_EQ(deep->hits, 1) << "calls reach inactive objects too";
    EXPECT_EQ(targets[0]->level, 2.5f) << "dynamic: the invoker's value";
    // Still the value from the file: a call goes to one component, not to every Target on the
    // object.
    EXPECT_EQ(targets[1]->count, 9);
}

TEST_F(SceneLoaderTest, FieldsAreAppliedInFileOrderAndPropertiesTakeReferences) {
    std::string error;
    auto scene = loadText(R"({"objects": [{"name": "A", "components": [{"type": "Ordered",
        "fields": {"second": 2, "link": "B", "first": 1}}]}, {"name": "B"}]})",
                          error);
    ASSERT_TRUE(scene) << error;
    auto* o = scene->find("A")->getComponent<Ordered>();
    // This order is neither alphabetical nor that of registration, so a JSON type that sorts its
    // keys, or a loop over the registered fields, would fail here.
    EXPECT_EQ(o->order, (std::vector<std::string>{"second", "link", "first"}));
    EXPECT_EQ(o->linkValue.get(), scene->find("B")) << "a later object, through a property";
}

TEST_F(SceneLoaderTest, DuplicateSiblingNamesResolveToTheFirst) {
    std::string error;
    // Both children have the path R/Twin, and only the tags tell them apart. The reference also
    // points from a parent to its own child, so children must exist before the parent's fields are
    // read.
    auto scene = loadText(R"({"objects": [{"name": "R", "components": [{"type": "Kinds", "fields": {"obj": "R/Twin"}}],
        "children": [{"name": "Twin", "tag": "first"}, {"name": "Twin", "tag": "second"}]}]})",
                          error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(scene->find("R")->getComponent<Kinds>()->obj->tag(), "first");
}

TEST_F(SceneLoaderTest, ParsedDocumentsNameTheirSourceInErrors) {
    std::string error;
    // The JSON library takes a brace list as an object when every element is a pair led by a
    // string, and as an array otherwise. The extra braces around the single object and the single
    // component therefore make one-element arrays.
    Json good = {{"objects", {{{"name", "A"}, {"components", {{{"type", "Target"}, {"fields", {{"count", 4}}}}}}}}}};
    auto scene = loadSceneJson(engine, good, "inline", error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(scene->find("A")->getComponent<Target>()->count, 4);

    Json bad = {{"objects", {{{"name", "A"}, {"components", {{{"type", "Nope"}}}}}}}};
    EXPECT_FALSE(loadSceneJson(engine, bad, "inline", error));
    // The label given by the caller stands where a file's path would, followed by the object path
    // and the problem.
    EXPECT_EQ(error, "inline: A: unknown component type \"Nope\"");
}

namespace {

// The parts are searched for one by one, in no fixed order. A part that begins with a colon, such
// as ": A/B: unknown key", also pins down where the object path starts, so a longer path ending in
// A/B would not pass.
struct BrokenCase {
    const char* label;
    std::string text;
    std::vector<std::string> expected;  // parts of the error, after the file name
};

// A scene with A (Kinds, fields as given) and B (one Target).
std::string withFields(const std::string& fields) {
    // The text goes in unchecked, so a case can break the JSON itself. B comes after A, which
    // makes every reference from A to B one to a later object.
    return R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "fields": )" + fields +
           R"(}]}, {"name": "B", "components": [{"type": "Target"}]}]})";
}

std::string nestedArrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// `levels` objects, each the only child of the one before.
std::string nestedChildren(int levels) {
    // Each level opens two brackets, the object and its children array, on top of the two outer
    // ones: 2000 levels nest 4002 deep, and the 128 limit is passed at the 64th object.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "O", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

// Apart from its one mistake a case is meant to be valid, because the test accepts only a single
// line of error. When adding a case, keep the rest of its scene correct.
std::vector<BrokenCase> brokenCases() {
    // The 100000 opening braces are never closed, yet depth is the error expected, so depth has to
    // be judged before the parser sees the text. The comment cases hold 100000 closers ahead of
    // 1000 real arrays: a counter that did not skip comments would sink far below zero and miss
    // the nesting.
    const std::string tooDeep = "nested deeper than 128 levels of arrays and objects";
    return {
        // What the JSON library refuses besides syntax, and nesting that would make the
        // readers recurse off the end of the stack.
        {"number beyond a double", withFields(R"({"d": 1e400})"), {"malformed JSON", "1e400"}},
        {"negative number beyond a double", R"({"objects": [{"name": "A", "position": [-1e400, 0, 0]}]})",
         {"malformed JSON", "-1e400"}},
        {"number beyond a double in a definition", R"({"clips": {"C": {"length": 1e999}}})", {"malformed JSON", "1e999"}},
        {"2000 levels of children", nestedChildren(2000), {tooDeep}},
        {"100000 levels of children", nestedChildren(100000), {tooDeep}},
        {"100000 nested arrays in a field", withFields(R"({"ints": )" + nestedArrays(100000) + "}"), {tooDeep}},
        {"100000 nested objects in a field", withFields(R"({"ints": )" + std::string(100000, '{') + "}"), {tooDeep}},
        {"closers hidden in a block comment",
         "/* " + std::string(100000, ']') + " */ {\"clips\": {\"C\": " + nestedArrays(1000) + "}}", {tooDeep}},
        {"closers hidden in a line comment ended by a carriage return",
         "// " + std::string(100000, ']') + "\r{\"clips\": {\"C\": " + nestedArrays(1000) + "}}", {tooDeep}},
        {"malformed JSON", "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}", {"malformed JSON", "line 3, column"}},
        {"not an object", "[1, 2]", {"a scene file is a JSON object"}},
        {"unknown top-level key", R"({"objets": []})", {"unknown top-level key \"objets\""}},
        {"objects not an array", R"({"objects": {"name": "A"}})", {"objects: expected an array"}},
        {"unknown object key", R"({"objects": [{"name": "A", "children": [{"name": "B", "positon": [0, 0, 0]}]}]})",
         {": A/B: unknown key \"positon\""}},
        {"object without a name", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
         {": A/(children[0]): an object needs a \"name\""}},
        {"slash in a name", R"({"objects": [{"name": "A/B"}]})", {"contains '/'"}},
        {"wrong object value", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         {": A: position: expected [x, y, z]"}},
        {"wrong active value", R"({"objects": [{"name": "A", "active": "yes"}]})", {": A: active: expected true or false"}},
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {": A: unknown component type \"Nope\""}},
        {"abstract component type", R"({"objects": [{"name": "A", "components": [{"type": "Base"}]}]})",
         {": A: Base is an abstract component type"}},
        {"unknown component key", R"({"objects": [{"name": "A", "components": [{"type": "Target", "enable": false}]}]})",
         {": A: Target: unknown key \"enable\""}},
        {"unknown field", withFields(R"({"bogus": 1})"), {": A: Kinds.bogus: unknown field", "baseValue"}},
        {"string for an integer", withFields(R"({"i": "ten"})"), {": A: Kinds.i: expected an integer, got a string"}},
        {"fraction for an integer", withFields(R"({"i": 2.5})"), {": A: Kinds.i: expected an integer"}},
        {"integer out of range", withFields(R"({"i": 3000000000})"), {": A: Kinds.i: integer out of range"}},
        {"negative for an unsigned", withFields(R"({"small": -1})"), {": A: Kinds.small: integer out of range"}},
        {"too large for a byte", withFields(R"({"small": 256.0})"), {": A: Kinds.small: integer out of range"}},
        {"number for a string", withFields(R"({"s": 5})"), {": A: Kinds.s: expected a string"}},
        {"unknown enum name", withFields(R"({"mode": "Fly"})"),
         {": A: Kinds.mode: unknown Mode value \"Fly\"", "Idle=0, Run=1, Jump=2"}},
        {"enum number not a value", withFields(R"({"mode": 7})"), {": A: Kinds.mode: 7 is not a value of Mode"}},
        {"enum name without registration", withFields(R"({"raw": "B"})"), {": A: Kinds.raw: enumeration is not registered"}},
        {"short vector", withFields(R"({"v3": [1, 2]})"), {": A: Kinds.v3: expected [x, y, z]"}},
        {"bad rotation", withFields(R"({"q": "up"})"), {": A: Kinds.q: expected degrees"}},
        {"colour out of range", withFields(R"({"color": [1, 0, 2]})"), {": A: Kinds.color: colour component 2"}},
        {"bad colour text", withFields(R"({"color": "#12345G"})"), {": A: Kinds.color: expected"}},
        {"unknown definition", withFields(R"({"clip": "Open"})"), {": A: Kinds.clip: no clip \"Open\""}},
        {"bad list element", withFields(R"({"ints": [1, "x"]})"), {": A: Kinds.ints: [1]: expected an integer"}},
        {"array of the wrong size", withFields(R"({"triple": [1, 2]})"), {": A: Kinds.triple: expected an array of 3"}},
        {"unknown object path", withFields(R"({"obj": "A/Missing"})"), {": A: Kinds.obj: no object at path \"A/Missing\""}},
        {"unknown path in a list", withFields(R"({"objs": ["B", "C"]})"), {": A: Kinds.objs: [1]: no object at path \"C\""}},
        {"object reference in component form", withFields(R"({"obj": {"path": "B"}})"),
         {": A: Kinds.obj: expected null or an object path"}},
        {"wrong component on the object", withFields(R"({"target": "A"})"),
         {": A: Kinds.target: A has no Target (its components: Kinds)"}},
        {"component index out of range", withFields(R"({"second": {"path": "B", "index": 1}})"),
         {": A: Kinds.second: B has 1 Target, index 1 is out of range"}},
        {"unknown key in a component reference", withFields(R"({"second": {"path": "B", "slot": 1}})"),
         {": A: Kinds.second: unknown key \"slot\""}},
        {"unknown operation", withFields(R"({"click": [{"target": "B", "method": "Fly"}]})"),
         {": A: Kinds.click: [0]: no component on B has an operation \"Fly\""}},
        {"operation of another component type", withFields(R"({"click": [{"target": "B", "component": "Kinds", "method": "Hit"}]})"),
         {": A: Kinds.click: [0]: B has no Kinds"}},
        {"argument of the wrong type",
         withFields(R"({"click": [{"target": "B", "method": "Hit"}, {"target": "B", "method": "SetCount", "arg": "x"}]})"),
         {": A: Kinds.click: [1]: arg: expected an integer"}},
        {"missing argument", withFields(R"({"click": [{"target": "B", "method": "SetCount"}]})"),
         {": A: Kinds.click: [0]: SetCount needs an argument"}},
        {"argument to an operation without one", withFields(R"({"click": [{"target": "B", "method": "Hit", "arg": 1}]})"),
         {": A: Kinds.click: [0]: Hit takes no argument"}},
        {"unknown enum argument", withFields(R"({"click": [{"target": "B", "method": "SetMode", "arg": "Fly"}]})"),
         {": A: Kinds.click: [0]: arg: unknown Mode value \"Fly\""}},
        {"unknown key in a bound call", withFields(R"({"click": [{"target": "B", "method": "Hit", "args": 1}]})"),
         {": A: Kinds.click: [0]: unknown key \"args\""}},
        {"bound call without a target", withFields(R"({"click": [{"method": "Hit"}]})"),
         {": A: Kinds.click: [0]: a bound call needs \"target\""}},
    };
}

}  // namespace

TEST_F(SceneLoaderTest, BrokenFilesGiveNoSceneAndAnErrorNamingFilePathAndProblem) {
    int index = 0;
    for (const BrokenCase& c : brokenCases()) {
        // Adds the label to any failure in this round, without which the messages would not tell
        // which case they belong to.
        SCOPED_TRACE(c.label);
        std::string error, file;
        auto scene = loadText(c.text, error, &file, index++);
        // EXPECT, not ASSERT, so that one failing case does not hide the results of those after
        // it.
        EXPECT_FALSE(scene);
        // rfind with start 0 can match only at the beginning, so this tests for a prefix.
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
        for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one problem, one line: " << error;
        EXPECT_EQ(hooks, 0);
    }
}

TEST_F(SceneLoaderTest, NestingUpToTheLimitIsRead) {
    // withFields puts "ints" six levels deep.
    std::string error;
    // 6 + 122 = 128 levels pass the depth check. The load still fails, but on the first element
    // being an array where an integer belongs, which proves that the field was really read.
    EXPECT_FALSE(loadText(withFields(R"({"ints": )" + nestedArrays(122) + "}"), error, nullptr, 0));
    EXPECT_NE(error.find("Kinds.ints: [0]: expected an integer"), std::string::npos) << error;
    // One more array makes 129 levels, and now the depth is reported instead of the element.
    EXPECT_FALSE(loadText(withFields(R"({"ints": )" + nestedArrays(123) + "}"), error, nullptr, 1));
    EXPECT_NE(error.find("nested deeper than 128"), std::string::npos) << error;
    // Brackets in strings and comments are no nesting.
    ASSERT_TRUE(loadText("// [[[[\n{\"objects\": [{\"name\": \"" + std::string(200, '[') + "\\\"\"}]} /* {{ */", error,
                         nullptr, 2))
        << error;
}

TEST_F(SceneLoaderTest, ParsedDocumentsNestedTooDeepAreRefusedBeforeReading) {
    Json deep = Json::array();
    for (int i = 0; i < 100000; ++i) {
        Json outer = Json::array();
        // Moving hands over the nested value in constant time. Copying would walk everything built
        // so far on each of the 100000 rounds, and recursively.
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    Json doc = Json::object();
    // Indexing an absent key creates it, so "clips" becomes an object here. No component names the
    // definition C, which shows that depth is checked even in parts nothing would use.
    doc["clips"]["C"] = std::move(deep);
    std::string error;
    EXPECT_FALSE(loadSceneJson(engine, doc, "inline", error));
    EXPECT_EQ(error, "inline: nested deeper than 128 levels of arrays and objects");
}

TEST_F(SceneLoaderTest, AllErrorsOfAFileAreReportedTogetherAndTheCurrentSceneStays) {
    Scene& current = engine.newScene("Current");
    // Has to exist before the load, or the message would be logged unseen.
    LogCapture log(engine.log());
    EXPECT_FALSE(engine.loadSceneNow("Broken"));
    // Compares addresses: the same scene object must still be in place, not a new one of equal
    // name.
    EXPECT_EQ(engine.scene(), &current);
    EXPECT_EQ(hooks, 0);
    // Both problems arrive in one log entry; the checks below look for each line inside it.
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    std::string error = log.texts(LogLevel::Error)[0];
    std::string file = (kScenes / "Scenes" / "Broken.scene.json").generic_string();
    EXPECT_NE(error.find(file + ": Root: Target.count: expected an integer"), std::string::npos) << error;
    EXPECT_NE(error.find(file + ": Root/Child: unknown component type \"Missing\""), std::string::npos) << error;
    // One line break separates two errors, so there are exactly two and no break after the last.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << "one line each";
}

TEST_F(SceneLoaderTest, ErrorsBeyondTheLimitAreCounted) {
    std::string objects;
    // Every object has one unknown key, which makes 60 errors. With 10 reported as not shown, 50
    // are listed. The comma is left out before the first object, and the repeated name O is no
    // error.
    for (int i = 0; i < 60; ++i) objects += std::string(i ? "," : "") + R"({"name": "O", "bad": 1})";
    std::string error;
    EXPECT_FALSE(loadText(R"({"objects": [)" + objects + "]}", error));
    EXPECT_NE(error.find("10 more errors not shown"), std::string::npos);
}

TEST_F(SceneLoaderTest, RefusesSceneNamesOutsideTheSceneFolder) {
    // "Scenes/Full" would stay inside the content folder and is refused all the same: a scene is
    // given by a plain name, not a path. The escape \x01 ends at the letter l, which is no hex
    // digit, so the last name holds one control character.
    const char* names[] = {"", "..", "../Full", "Scenes/Full", "a\\b", "Fu\x01ll"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(loadSceneFromContent(engine, name, error));
        EXPECT_EQ(error.rfind("refused scene name", 0), 0u) << error;
    }
    std::string error;
    // A well-formed name gets past the name check and fails later, at reading, with a different
    // error that includes the path tried.
    EXPECT_FALSE(loadSceneFromContent(engine, "Nowhere", error));
    EXPECT_NE(error.find("Nowhere.scene.json: cannot read the scene file"), std::string::npos) << error;
}

TEST_F(SceneLoaderTest, RefusesASceneFileLinkedFromOutsideTheContentFolder) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel runs of the test program out of each other's folders.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("scene_loader_" + std::to_string(::getpid()) + "_" + info->name());
    // Clears what an interrupted run with the same id may have left; creating a link over an
    // existing one would throw.
    std::filesystem::remove_all(dir);
    const std::filesystem::path content = dir / "content";
    std::filesystem::create_directories(content / "Scenes");
    std::filesystem::create_directories(content / "Other");
    const std::string scene = R"({"objects": [{"name": "Secret"}]})";
    std::ofstream(dir / "outside.scene.json") << scene;
    std::ofstream(content / "Other" / "inner.scene.json") << scene;
    std::filesystem::create_symlink(dir / "outside.scene.json", content / "Scenes" / "Outside.scene.json");
    // This link leaves the Scenes folder but not the content folder, while the one above leaves
    // both. Together they show that the content folder is the boundary, and that the link's target
    // counts, not the place of the link.
    std::filesystem::create_symlink(content / "Other" / "inner.scene.json", content / "Scenes" / "Inner.scene.json");

    // A second engine, because the content folder is part of its configuration. It needs no
    // registered types, as the scenes hold no components.
    Engine local{platform, EngineConfig{content}};
    std::string error;
    EXPECT_FALSE(loadSceneFromContent(local, "Outside", error));
    EXPECT_NE(error.find("Outside.scene.json: refused: it leads outside the content folder"), std::string::npos)
        << error;
    auto inner = loadSceneFromContent(local, "Inner", error);
    ASSERT_TRUE(inner) << "a link that stays inside is fine: " << error;
    EXPECT_NE(inner->find("Secret"), nullptr);
    inner.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(SceneLoaderTest, BuilderMakesParentsSetsFieldsAndCreatesOnStart) {
    SceneBuilder b(engine, "Built");
    // Makes UI and UI/Canvas on the way; the two checks below show that later calls find these
    // objects and add no siblings of the same name.
    GameObject& block = b.object("UI/Canvas/Block");
    EXPECT_EQ(block.path(), "UI/Canvas/Block");
    EXPECT_EQ(&b.object("UI/Canvas"), block.parent()) << "existing objects are reused";
    EXPECT_EQ(&b.object("UI/Canvas/Block"), &block);
    GameObject& off = b.object("UI/Off");
    off.setActive(false);
    auto& target = b.add<Target>(off);
    auto& k = b.add<Kinds>(block);
    // Takes the same names and value forms as "fields" in a scene file. The triple braces make an
    // array of one bound call, and the target is found although its object is inactive.
    b.set(k, {{"target", "UI/Off"}, {"click", {{{"target", "UI/Off"}, {"method", "SetCount"}, {"arg", 3}}}}});
    // References are bound within set, before start, so an object has to be added before another
    // one refers to it.
    EXPECT_EQ(k.target.get(), &target);
    // Code gets an exception for an unknown field, where a file gets an error string and no scene.
    EXPECT_THROW(b.set(k, {{"nope", 1}}), ContentError);
    EXPECT_EQ(hooks, 0);

    // Hands the scene to the engine; the references taken while building stay valid.
    Scene& scene = b.start();
    EXPECT_EQ(engine.scene(), &scene);
    EXPECT_TRUE(k.created());
    EXPECT_FALSE(target.created());
    // Invoked without a value, the call uses its stored 3. It reaches a component that has not
    // been created yet, since its object was never active.
    k.click.invoke();
    EXPECT_EQ(target.count, 3);
}
