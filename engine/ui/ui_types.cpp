// Registers the UI components. RectTransform's anchoredPosition is a property
// applied through the setter; since fields come in any order, the rectangle keeps
// it and lays it out once the anchors and the parent are known (rect_transform.h).
#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {


// Binds the UI components to the names under which the registry knows them and their members.
// Members that need a setter to run are registered as properties with a getter and setter pair,
// plain members as fields reached by pointer, and operations as methods. Image and Text also name
// Graphic as their base, and add to it only what is their own. Text's alignment is the one
// property that converts its value, between a string and the enum, and that can turn a value down.
void registerUiTypes(TypeRegistry& types) {
    types.add<RectTransform>("RectTransform")
        .property<Vec2>(
            "anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
            [](RectTransform& r, Vec2 v) { r.setAnchorMin(v); })
        .property<Vec2>(
            "anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
            [](RectTransform& r, Vec2 v) { r.setAnchorMax(v); })
        .property<Vec2>(
            "pivot", [](const RectTransform& r) { return r.pivot(); }, [](RectTransform& r, Vec2 v) { r.setPivot(v); })
        .property<Vec2>(
            "sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
            [](RectTransform& r, Vec2 v) { r.setSizeDelta(v); })
        .property<Vec2>(
            "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
            [](RectTransform& r, Vec2 v) { r.setAnchoredPosition(v); });

    // These strings are the text forms of the enumerators, separate from the C++ names: renaming
    // an enumerator leaves existing data readable, while changing a string here does not.
    types.addEnum<SafeArea::Banner>("SafeAreaBanner", {{"None", SafeArea::Banner::None},
                                                       {"Bottom", SafeArea::Banner::Bottom},
                                                       {"Top", SafeArea::Banner::Top}});
    types.add<SafeArea>("SafeArea").field("banner", &SafeArea::banner);

    // The camera is written straight into the member, whereas the other three go through the
    // canvas's setters, so whatever those do on a change also happens when a value arrives by
    // name.
    types.add<Canvas>("Canvas")
        .field("camera", &Canvas::camera)
        .property<Vec2>(
            "referenceResolution", [](const Canvas& c) { return c.referenceResolution(); },
            [](Canvas& c, Vec2 v) { c.setReferenceResolution(v); })
        .property<float>(
            "matchWidthOrHeight", [](const Canvas& c) { return c.matchWidthOrHeight(); },
            [](Canvas& c, float v) { c.setMatchWidthOrHeight(v); })
        .property<int>(
            "sortingOrder", [](const Canvas& c) { return c.sortingOrder(); },
            [](Canvas& c, int v) { c.setSortingOrder(v); });

    // The registration is kept in a variable because the base and the property are added to it in
    // separate statements.
    auto image = types.add<Image>("Image");
    image.base<Graphic>();  // sprite and color come from Graphic
    image.property<bool>(
        "raycastTarget", [](const Image& i) { return i.raycastTarget(); },
        [](Image& i, bool v) { i.setRaycastTarget(v); });

    // Writes by name end in the same setters that code calls, so a new text, size or alignment
    // raises the label's revision and an equal one does not. Writing raycastTarget leaves the
    // revision alone, as it does not alter what is drawn.
    auto text = types.add<Text>("Text");
    text.base<Graphic>();
    text.property<std::string>(
            "text", [](const Text& t) { return t.text(); }, [](Text& t, std::string v) { t.setText(std::move(v)); })
        .property<int>(
            "fontSize", [](const Text& t) { return t.fontSize(); }, [](Text& t, int v) { t.setFontSize(v); })
        .property<std::string>(
            "alignment", [](const Text& t) { return std::string(textAlignmentName(t.alignment())); },
            [](Text& t, std::string v) {
                // Left without a value on purpose of the lookup's contract: it is written only
                // when the name is found, so it may be read only in the successful branch.
                TextAlignment a;
                // "MiddleCenter" is found and applied; "middlecenter" differs in case, so the
                // label keeps its alignment and the warning names both the refused text and the
                // kept one.
                if (textAlignmentFromName(v, a))
                    t.setAlignment(a);
                else
                    t.log().warning("unknown text alignment \"" + v + "\"; kept " + textAlignmentName(t.alignment()));
            })
        .property<bool>(
            "raycastTarget", [](const Text& t) { return t.raycastTarget(); },
            [](Text& t, bool v) { t.setRaycastTarget(v); })
        .method("setText", &Text::setText);

    // Setting the value property goes through setValueWithoutNotify, while setValue can be reached
    // by name only as a method. Which of the two runs therefore depends on whether the caller
    // writes the property or calls the method.
    types.add<Slider>("Slider")
        .property<float>(
            "minValue", [](const Slider& s) { return s.minValue(); }, [](Slider& s, float v) { s.setMinValue(v); })
        .property<float>(
            "maxValue", [](const Slider& s) { return s.maxValue(); }, [](Slider& s, float v) { s.setMaxValue(v); })
        .property<bool>(
            "wholeNumbers", [](const Slider& s) { return s.wholeNumbers(); },
            [](Slider& s, bool v) { s.setWholeNumbers(v); })
        .property<float>(
            "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.setValueWithoutNotify(v); })
        .property<bool>(
            "interactable", [](const Slider& s) { return s.interactable(); },
            [](Slider& s, bool v) { s.setInteractable(v); })
        .field("onValueChanged", &Slider::onValueChanged)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .method("setValue", &Slider::setValue)
        .method("setValueWithoutNotify", &Slider::setValueWithoutNotify);

    // The interactable property and the setInteractable method lead to the same setter, so both
    // routes have the same effect. The click event and the target graphic are bound as members,
    // with no setter between.
    types.add<Button>("Button")
        .property<bool>(
            "interactable", [](const Button& b) { return b.interactable(); },
            [](Button& b, bool v) { b.setInteractable(v); })
        .field("onClick", &Button::onClick)
        .field("targetGraphic", &Button::targetGraphic)
        .property<Color>(
            "disabledColor", [](const Button& b) { return b.disabledColor(); },
            [](Button& b, Color c) { b.setDisabledColor(c); })
        .method("setInteractable", &Button::setInteractable);
}

}  // namespace engine
