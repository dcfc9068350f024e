// Hint sets in a scene file. A hint set is an object with the keys of HintData (an
// omitted text is empty) or an array of its nine values in declared order:
//   {"name": "Key_Oven", "hint1": "Hint/Oven_1", "hint1text": "...", "pos": "Hint/Oven_Pos",
//    "handPos": {"name": "oven", "pos": [120, -40], "rota": 45}, "answerText": "..."}
// A hand position is {"name", "pos": [x, y], "rota": rotation} or [name, [x, y], rotation],
// the rotation in any form a rotation field takes (degrees about z, Euler degrees, or a
// quaternion {"x", "y", "z", "w"}).
#include "hints/hint_types.h"

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/google_admob_controller.h"
#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/game_manager.h"
#include "hints/hand.h"
#include "hints/hint_button_look.h"
#include "hints/hint_data.h"
#include "hints/hint_manager.h"
#include "puzzles/button_controller.h"

namespace {

// Reads an object whose keys name members, or an array of them in order.
template <class R>
struct Keys {
    // Member names with their readers, in the order of the array form. That order is part of the
    // scene format: swapping two text members here would exchange their values in array records
    // without an error.
    std::vector<std::pair<const char*, std::function<void(R&, const engine::Json&, engine::LoadContext&)>>> members;

    // Reads one record in either form; what names the record in error texts. The code relies on
    // codec::fail and codec::expected not returning, since after a wrong array size j[i] could run
    // past the end.
    void read(R& out, const engine::Json& j, engine::LoadContext& ctx, const char* what) const {
        // Starts from the defaults, so that an omitted key gives an empty text or the identity
        // rotation and not a value left in out by an earlier read.
        out = R{};
        if (j.is_array()) {
            // The array form has no optional members, because a value's place is all that tells
            // where it belongs: a hint set needs nine values, a hand position three.
            if (j.size() != members.size())
                engine::codec::fail(std::string(what) + " as an array has " + std::to_string(members.size()) +
                                    " values, got " + std::to_string(j.size()));
            // Value i goes to member i: in ["oven", [120, -40], 45] the 45 stands at i = 2 and is
            // read as rota.
            for (std::size_t i = 0; i < members.size(); ++i)
                engine::codec::at(members[i].first, [&] { members[i].second(out, j[i], ctx); });
            return;
        }
        if (!j.is_object()) engine::codec::expected(std::string(what) + " (an object or an array)", j);
        // Plain references rather than structured bindings: the lambda captures them.
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            const engine::Json& value = item.value();
            bool known = false;
            for (const auto& member : members)
                if (key == member.first) {
                    known = true;
                    engine::codec::at(member.first, [&] { member.second(out, value, ctx); });
                }
            // Turns a misspelt key into an error. The comparison is exact, so "hint1Text" matches
            // no member and would otherwise leave hint1text empty without notice.
            if (!known) engine::codec::fail("unknown key \"" + key + "\" in " + what);
        }
    }
};

// Pairs a key with a reader for one data member. The member pointer supplies F and so picks the
// codec at compile time: &HintData::hint1 leads to the one for std::string, &HintData::handPos to
// the one for HandPos below.
template <class R, class F>
std::pair<const char*, std::function<void(R&, const engine::Json&, engine::LoadContext&)>> member(const char* name,
                                                                                                  F R::*m) {
    // Only the member pointer is captured, and by value, so the reader stays valid in the static
    // tables after this function has returned.
    return {name, [m](R& r, const engine::Json& j, engine::LoadContext& ctx) { engine::FieldCodec<F>::read(r.*m, j, ctx); }};
}

}  // namespace

// Has to stand before the HintData codec, whose handPos entry uses it; an explicit specialization
// must be declared before its first use.
template <>
struct engine::FieldCodec<HandPos> : engine::ValueCodec<HandPos> {
    static void read(HandPos& out, const Json& j, LoadContext& ctx) {
        // Built on the first read and shared by later ones. The names are string literals, so the
        // stored pointers stay valid.
        static const Keys<HandPos> keys{
            {member("name", &HandPos::name), member("pos", &HandPos::pos), member("rota", &HandPos::rota)}};
        keys.read(out, j, ctx, "a hand position");
    }
};

template <>
struct engine::FieldCodec<HintData> : engine::ValueCodec<HintData> {
    static void read(HintData& out, const Json& j, LoadContext& ctx) {
        // The nine entries follow the declaration order of HintData, which the array form depends
        // on; a member added there needs its entry at the same place here. The handPos entry goes
        // through the codec above, so a hand position may be an object inside an array set, or the
        // reverse.
        static const Keys<HintData> keys{{member("name", &HintData::name), member("hint1", &HintData::hint1),
                                          member("hint1text", &HintData::hint1text), member("hint2", &HintData::hint2),
                                          member("hint2text", &HintData::hint2text), member("pos", &HintData::pos),
                                          member("handPos", &HintData::handPos), member("answer", &HintData::answer),
                                          member("answerText", &HintData::answerText)}};
        keys.read(out, j, ctx, "a hint set");
    }
};

// The strings are the names under which scenes refer to types, fields and methods, so changing one
// breaks the scenes that use it, while a C++ member can be renamed freely if its string stays.
void registerHintTypes(engine::TypeRegistry& types) {
    // Request is not registered; the hint window calls it from code with the hand position of the
    // current set.
    types.add<Hand>("Hand").field("hand", &Hand::hand).method("HandOFF", &Hand::HandOFF);
    types.add<HintButtonLook>("HintButtonLook")
        .field("caption", &HintButtonLook::caption)
        .field("lockMark", &HintButtonLook::lockMark)
        .field("offerMark", &HintButtonLook::offerMark)
        .field("openedMark", &HintButtonLook::openedMark);

    // The run-time state, such as selectMode, keep and the opened sprites, is left out, so a scene
    // cannot preset a hint as opened through these fields.
    types.add<HintManager>("HintManager")
        .field("datas", &HintManager::datas)
        .field("googleAdMobController", &HintManager::googleAdMobController)
        .field("hint1_Button", &HintManager::hint1_Button)
        .field("hint2_Button", &HintManager::hint2_Button)
        .field("pos_Button", &HintManager::pos_Button)
        .field("answer_Button", &HintManager::answer_Button)
        .field("gm", &HintManager::gm)
        .field("hand", &HintManager::hand)
        .field("hintPanel", &HintManager::hintPanel)
        .field("select", &HintManager::select)
        .field("check", &HintManager::check)
        .field("image_Pos_Def", &HintManager::image_Pos_Def)
        .field("image_Pos_Hide", &HintManager::image_Pos_Hide)
        .field("imageClose_Rect", &HintManager::imageClose_Rect)
        .field("image", &HintManager::image)
        .field("text", &HintManager::text)
        .field("text_Pos_Center", &HintManager::text_Pos_Center)
        .field("text_Pos_Bottom", &HintManager::text_Pos_Bottom)
        .field("toumei", &HintManager::toumei)
        .field("errorMessage", &HintManager::errorMessage)
        .field("errorText", &HintManager::errorText)
        .method("Window", &HintManager::Window)
        .method("Select", &HintManager::Select)
        .method("Check", &HintManager::Check)
        .method("ImageLoad", &HintManager::ImageLoad)
        .method("ImageOpen", &HintManager::ImageOpen)
        .method("ImageClose", &HintManager::ImageClose)
        .method("CheckPanel", &HintManager::CheckPanel)
        .method("ErrorMessage", &HintManager::ErrorMessage)
        .method("ErrorMessageClose", &HintManager::ErrorMessageClose)
        .method("SelectPanel", &HintManager::SelectPanel);
}
