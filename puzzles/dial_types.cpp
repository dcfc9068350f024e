// Registration of ButtonGimmick and ButtonSelectGimmick. Fields set at creation (gm,
// maxValue, count, point_DefaultColor) are not scene fields.
#include "puzzles/dial_types.h"

#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "puzzles/button_controller.h"
#include "puzzles/button_gimmick.h"
#include "puzzles/button_select_gimmick.h"
#include "puzzles/dial_slot.h"

// Both puzzles nest an enumeration called Type, so each is registered under its own longer name,
// ahead of the class whose type field uses it.
void registerDialTypes(engine::TypeRegistry& types) {
    using G = ButtonGimmick;
    types.addEnum<G::Type>("ButtonGimmickType", {{"Sprite", G::Type::Sprite},
                                                 {"Rotation", G::Type::Rotation},
                                                 {"Color", G::Type::Color},
                                                 {"Move", G::Type::Move},
                                                 {"MoveAndScale", G::Type::MoveAndScale},
                                                 {"Number", G::Type::Number},
                                                 {"Alphabet", G::Type::Alphabet}});
    // Although presses change select, it is a scene field because the scene supplies the starting
    // values. Set is not bindable by name; DialSlot calls it directly while a knob is dragged.
    types.add<G>("ButtonGimmick")
        .field("type", &G::type)
        .field("buttonSE", &G::buttonSE)
        .field("sprites", &G::sprites)
        .field("targets", &G::targets)
        .field("transforms", &G::transforms)
        .field("positions", &G::positions)
        .field("colors", &G::colors)
        .field("select", &G::select)
        .field("answer", &G::answer)
        .field("outItem_Auto", &G::outItem_Auto)
        .method("Button", &G::Button);
    // No operation is listed, because the slot acts through its pointer handler overrides. The
    // dial number is passed on as the index that Button and Set expect.
    types.add<DialSlot>("DialSlot").field("gimmick", &DialSlot::gimmick).field("dial", &DialSlot::dial);

    using S = ButtonSelectGimmick;
    // Scene text must match these names, which map to the enumerators that choose between key
    // pictures and key colours.
    types.addEnum<S::Type>("ButtonSelectGimmickType",
                           {{"OneColor", S::Type::OneColor}, {"MultiColor", S::Type::MultiColor}});
    // The length of select matters more than its values: it provides the storage for the entries
    // and must equal the length of answer for a solve. Button receives the key's index, which
    // counts into positions for OneColor and into buttonControllers for MultiColor.
    types.add<S>("ButtonSelectGimmick")
        .field("type", &S::type)
        .field("points", &S::points)
        .field("select", &S::select)
        .field("answer", &S::answer)
        .field("displayBar", &S::displayBar)
        .field("buttonSE", &S::buttonSE)
        .field("resetSE", &S::resetSE)
        .field("buttonControllers", &S::buttonControllers)
        .field("pointColor", &S::pointColor)
        .field("positions", &S::positions)
        .method("Button", &S::Button)
        .method("ResetButton", &S::ResetButton);
}
