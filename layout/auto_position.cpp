// Row layout: rebuild (copies of element 0), layout (even gaps, centred) and sizing,
// each run only when its input changed. "Size" of a UI rectangle is its sizeDelta, as
// the rows are laid out with point anchors.
#include "layout/auto_position.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene/clone.h"

namespace {

// Compares the squared distance, which saves the root, so kSameVector is a squared length too.
// Smaller differences count as equal, and rounding does not set off a new sizing.
bool differs(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y >= AutoPosition::kSameVector;
}

bool differs(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z >= AutoPosition::kSameVector;
}

// Null both for an empty reference and for an image without a rectangle, so callers need one test.
engine::RectTransform* rectOf(const engine::Ref<engine::Image>& image) {
    return image ? image->gameObject().getComponent<engine::RectTransform>() : nullptr;
}

engine::Transform* transformOf(const engine::Ref<engine::SpriteRenderer>& sprite) {
    return sprite ? &sprite->transform() : nullptr;
}

// Clamps a negative count to 0 before it becomes unsigned; -1 would otherwise turn into a huge
// size and carry the loops past the list.
std::size_t laidOut(std::int32_t count) { return count > 0 ? static_cast<std::size_t>(count) : 0u; }

}  // namespace

void AutoPosition::onStart() {
    // Takes the starting count as already built, so elements placed in the scene are not copied at
    // start; only a later change of count leads to rebuild.
    count_keep = count;
    if (!images.empty()) {
        rectTransform_Image = gameObject().getComponent<engine::RectTransform>();
        if (!rectTransform_Image)
            log().warning("AutoPosition on " + gameObject().path() + " has no UI rectangle of its own; images keep their size");
    } else if (!spriteRenderers.empty()) {
        // Set only for a sprite row, which is why scaleSprites returns at once for an image row.
        transform_SpriteRenderer = &transform();
    }
}

void AutoPosition::onUpdate() {
    // Runs first, so that the spacing and sizing of the same frame already find the new elements.
    if (count != count_keep) rebuild();
    if (space != space_keep) layOut();
    // True only when an image row was resized; false for a sprite row, which then gets its turn
    // below.
    if (sizeImages()) return;
    scaleSprites();
}

void AutoPosition::rebuild() {
    // Recorded before the checks, so a missing element 0 is reported once for each change of count
    // and not in every frame.
    count_keep = count;
    engine::GameObject* model = nullptr;
    if (!images.empty()) {
        engine::RectTransform* rect = rectOf(images[0]);
        if (!rect) {
            log().warning("AutoPosition on " + gameObject().path() + ": element 0 of the image row is missing");
            return;
        }
        def_pos = rect->anchoredPosition();
        // The row's own rectangle takes over the size of element 0; sizeImages compares that size
        // and hands it to the elements.
        if (rectTransform_Image) rectTransform_Image->setSizeDelta(rect->sizeDelta());
        model = &images[0]->gameObject();
    } else if (!spriteRenderers.empty()) {
        engine::Transform* t = transformOf(spriteRenderers[0]);
        if (!t) {
            log().warning("AutoPosition on " + gameObject().path() + ": element 0 of the sprite row is missing");
            return;
        }
        const engine::Vec3 p = t->position();
        def_pos = {p.x, p.y};
        if (transform_SpriteRenderer) transform_SpriteRenderer->setLocalScale(t->localScale());
        model = &t->gameObject();
    } else {
        return;
    }

    // Earlier copies stay: every change of the count appends count - 1 more.
    const bool imageRow = !images.empty();
    // Starts at 1 because the model is element 0. One element and a count of 3 give copies _1 and
    // _2, three in all; a count of 5 after that appends four more, and of the seven only the first
    // five are laid out.
    for (std::int32_t k = 1; k < count; ++k) {
        engine::GameObject* copy = engine::instantiate(*model, model->parent(), model->transform().position(),
                                                       engine::identityRotation(), model->name() + "_" + std::to_string(k));
        if (!copy) log().warning("AutoPosition on " + gameObject().path() + ": a copy of " + model->name() + " failed");
        // A failed copy still adds an empty entry, so the list keeps its expected length; the
        // loops below pass over such entries.
        if (imageRow)
            images.emplace_back(copy ? copy->getComponent<engine::Image>() : nullptr);
        else
            spriteRenderers.emplace_back(copy ? copy->getComponent<engine::SpriteRenderer>() : nullptr);
    }
}

// Gathers the elements at def_pos, spreads them from the left, then shifts them back by half the
// last element's x. With three images 100 wide, a space of 20 and def_pos.x of 0, the spread gives
// 0, 120 and 240, and the shift by 120 gives -120, 0 and 120.
void AutoPosition::layOut() {
    const std::size_t n = laidOut(count);
    if (!images.empty()) {
        if (!rowComplete(images.size())) return;
        // Recorded only after the row proved complete, so that a new spacing stays pending and is
        // tried again each frame until then.
        space_keep = space;
        for (std::size_t i = 0; i < n; ++i)
            if (auto* r = rectOf(images[i])) r->setAnchoredPosition(def_pos);
        // Can be dereferenced because rowComplete has just found element 0 with its rectangle.
        const float width = rectOf(images[0])->sizeDelta().x;
        for (std::size_t k = 1; k < n; ++k)
            if (auto* r = rectOf(images[k])) {
                const float fk = static_cast<float>(k);
                r->setAnchoredPosition({fk * width + fk * space, r->anchoredPosition().y});
            }
        // Centred on the last element of the list, which is element count - 1 only
        // while no rebuild has made the list longer than the count.
        const engine::RectTransform* last = rectOf(images.back());
        const float p = last ? last->anchoredPosition().x : 0.0f;
        for (std::size_t i = 0; i < n; ++i)
            if (auto* r = rectOf(images[i])) {
                const engine::Vec2 a = r->anchoredPosition();
                r->setAnchoredPosition({a.x - p * 0.5f, a.y});
            }
    } else if (!spriteRenderers.empty()) {
        if (!rowComplete(spriteRenderers.size())) return;
        space_keep = space;
        for (std::size_t i = 0; i < n; ++i)
            if (auto* t = transformOf(spriteRenderers[i])) t->setPosition({def_pos.x, def_pos.y, 0.0f});
        // The x scale serves as the width, so the gaps equal space for sprites one unit wide at
        // scale 1. With scale 2, space 0.5 and three sprites at def_pos.x 0, the spread is 0, 2.5
        // and 5, centred to -2.5, 0 and 2.5.
        const float step = transformOf(spriteRenderers[0])->localScale().x;
        for (std::size_t k = 1; k < n; ++k)
            if (auto* t = transformOf(spriteRenderers[k])) {
                const float fk = static_cast<float>(k);
                t->setPosition({fk * step + fk * space, t->position().y, 0.0f});
            }
        const engine::Transform* last = transformOf(spriteRenderers.back());
        const float half = last ? last->position().x * 0.5f : 0.0f;
        for (std::size_t i = 0; i < n; ++i)
            if (auto* t = transformOf(spriteRenderers[i])) {
                const engine::Vec3 p = t->position();
                t->setPosition({p.x - half, p.y, 0.0f});
            }
    }
}

bool AutoPosition::sizeImages() {
    if (images.empty() || !rectTransform_Image) return false;
    const engine::Vec2 own = rectTransform_Image->sizeDelta();
    if (!differs(own, size_keep_Image)) return false;
    if (!rowComplete(images.size())) return false;
    // Stored after the checks, as in layOut, so a size change is not lost while the row is
    // incomplete.
    size_keep_Image = own;
    for (std::size_t i = 0; i < laidOut(count); ++i)
        if (auto* r = rectOf(images[i])) r->setSizeDelta(own);
    return true;
}

void AutoPosition::scaleSprites() {
    if (spriteRenderers.empty() || !transform_SpriteRenderer) return;
    const engine::Vec3 own = transform_SpriteRenderer->localScale();
    // Compared with the scale last handed out and not with the elements, so the loop below runs
    // only when the row's own scale changes.
    if (!differs(own, size_keep_SpriteRenderer)) return;
    if (!rowComplete(spriteRenderers.size())) return;
    size_keep_SpriteRenderer = own;
    for (std::size_t i = 0; i < laidOut(count); ++i)
        if (auto* t = transformOf(spriteRenderers[i])) t->setLocalScale(own);
}

// The list in use must not be empty, as element 0 is read even for a count of 0; each caller tests
// its list first.
bool AutoPosition::rowComplete(std::size_t listSize) {
    // Element 0 is read as the model, so it must exist whatever the count.
    const bool complete = listSize >= laidOut(count) &&
                          (images.empty() ? static_cast<bool>(spriteRenderers[0]) : rectOf(images[0]) != nullptr);
    if (complete) {
        // Arms the warning again, so that the next shortfall is reported.
        warnedShort_ = false;
        return true;
    }
    // The row stays as it is until the count or the list is corrected; once a
    // warning per shortfall keeps the frame loop quiet.
    if (!warnedShort_)
        log().warning("AutoPosition on " + gameObject().path() + ": count " + std::to_string(count) + " but the row has " +
                      std::to_string(listSize) + " elements or no element 0; the row is left as it is");
    warnedShort_ = true;
    return false;
}
