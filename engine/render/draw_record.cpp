/*
 * Keeps a reduced copy of a frame's draw list and explains from it why an object is or is not
 * seen. Recording boils each item down to bounds, clip, alpha and whether it hides what lies
 * below. A query judges the object's own recorded pictures first; if there are none, it looks for
 * the cause in the live scene, and for an object without pictures it searches the objects below.
 * Answers are compared by the order of the Sight values, so the largest is the one nearest to
 * visible. A query for a scene other than the recorded one is answered before any picture is
 * looked at.
 */
#include "engine/render/draw_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/sprite.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

namespace {

// The alpha the front end draws with (8 bits): 0 draws nothing, 255 covers.
int drawnAlpha(float a) { return static_cast<int>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)); }

// The upright box around the quad, which for a rotated picture is larger than the picture: corners
// (10,0), (20,10), (10,20), (0,10) give a box of 20 x 20, twice the quad's area. The judging
// measures with this box.
Rect boundsOf(const std::array<Vec2, 4>& q) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const Vec2& p : q) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give a size of zero. Without the clamp, two negative sides would
// multiply to a positive area in judge.
Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

// Shared edges count as inside, so a rectangle is inside itself.
bool inside(Rect inner, Rect outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

const char* pictureType(const Component* c) {
    if (dynamic_cast<const SpriteRenderer*>(c)) return "SpriteRenderer";
    if (dynamic_cast<const Image*>(c)) return "Image";
    if (dynamic_cast<const Text*>(c)) return "Text";
    return "picture";
}

// The path of a recorded component, when the live scene still has it.
std::string livePath(const Component* c, Scene& scene) {
    if (!c) return "(nothing)";
    const std::vector<Component*>& order = scene.componentsInTreeOrder();
    // A linear search through the scene, reached only when judge has already settled on its answer
    // and needs a name for it.
    if (std::find(order.begin(), order.end(), c) == order.end()) return "(an object no longer in the scene)";
    return c->gameObject().path();
}

std::string percent(float f) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f%%", static_cast<double>(f * 100.0f));
    return buf;
}

// Size comes first, then position: a Rect of 10, 20, 30, 40 reads "30 x 40 px at 10,20".
std::string pixels(Rect r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f x %.0f px at %.0f,%.0f", static_cast<double>(r.width),
                  static_cast<double>(r.height), static_cast<double>(r.x), static_cast<double>(r.y));
    return buf;
}

Visibility answer(Sight s, std::string why) { return Visibility{s, std::move(why)}; }

// Why an active object whose pictures the frame does not hold was not drawn.
Visibility notDrawn(GameObject& object) {
    // The object must have at least one Graphic, since the first is named when none is on; both
    // callers check this. The causes are looked up in the live scene, not in the record, and the
    // first one found answers for the whole object.
    std::vector<Graphic*> graphics = object.getComponents<Graphic>();
    std::vector<Graphic*> on;
    for (Graphic* g : graphics)
        if (g->alive() && g->isActiveAndEnabled()) on.push_back(g);
    if (on.empty()) return answer(Sight::NotDrawn, std::string("not drawn: its ") + pictureType(graphics.front()) + " is disabled");
    // Stands when none of the checks below finds a cause.
    Visibility best = answer(Sight::NotDrawn, "not drawn in the last frame");
    for (Graphic* g : on) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(g)) {
            if (!sr->sprite()) return answer(Sight::NotDrawn, "not drawn: its SpriteRenderer has no sprite");
            bool shown = false;
            for (Component* c : object.scene().componentsInTreeOrder())
                if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->alive() && cam->rendering() && cam->sees(object))
                    shown = true;
            if (!shown)
                return answer(Sight::LayerNotShown,
                              "its layer " + std::to_string(object.layer()) + " is not shown by any camera");
            continue;
        }
        // The draw list makes UI items only for objects that have a RectTransform.
        if (!object.getComponent<RectTransform>())
            return answer(Sight::NotDrawn, std::string("not drawn: its ") + pictureType(g) + " has no RectTransform");
        Canvas* canvas = rootCanvasOf(object);
        if (!canvas) return answer(Sight::NotDrawn, "not drawn: it is not under a canvas");
        const std::string canvasPath = canvas->gameObject().path();
        if (!canvas->isActiveAndEnabled()) return answer(Sight::NotDrawn, "not drawn: its canvas " + canvasPath + " is disabled");
        // A canvas without a camera is drawn over the screen, so there is no camera to ask.
        if (Camera* cam = canvas->camera.get()) {
            if (!cam->rendering())
                return answer(Sight::NotDrawn, "not drawn: the camera " + cam->gameObject().path() + " of its canvas " +
                                                   canvasPath + " is not rendering");
            // The layer that counts is that of the canvas's object, not the picture's own.
            if (!cam->sees(canvas->gameObject()))
                return answer(Sight::LayerNotShown, "layer not shown: its canvas " + canvasPath + " is on layer " +
                                                        std::to_string(canvas->gameObject().layer()) +
                                                        ", which its camera " + cam->gameObject().path() +
                                                        " does not show (culling mask " +
                                                        std::to_string(static_cast<int>(cam->cullingMask())) + ")");
        }
    }
    return best;
}

Visibility inactive(GameObject& object) {
    if (!object.activeSelf()) return answer(Sight::NotDrawn, "not drawn: it is inactive");
    // The loop overwrites top on its way up, so it ends at the highest inactive ancestor. With
    // Root and Panel both off above Button, it names Root, because switching on Panel alone would
    // not show the button.
    GameObject* top = nullptr;
    for (GameObject* p = object.parent(); p; p = p->parent())
        if (!p->activeSelf()) top = p;
    return answer(Sight::NotDrawn, "not drawn: " + (top ? top->path() : std::string("an ancestor")) + " is inactive");
}

}  // namespace

const char* sightName(Sight sight) {
    switch (sight) {
        case Sight::NoFrame: return "no frame";
        case Sight::NotDrawn: return "not drawn";
        case Sight::LayerNotShown: return "layer not shown";
        case Sight::Empty: return "empty";
        case Sight::OutsideViewport: return "outside the viewport";
        case Sight::Transparent: return "transparent";
        case Sight::Covered: return "covered";
        case Sight::Visible: return "visible";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// With no frames counted, the next query answers that no frame has been drawn, rather than that
// none of this scene has. The screen size is left as it was.
void DrawRecord::clear() {
    pictures_.clear();
    scene_ = nullptr;
    frames_ = 0;
}

void DrawRecord::record(const DrawList& list, const Scene& scene) {
    pictures_.clear();  // keeps the capacity
    screen_ = list.screen;
    // Kept to be compared by address in holds, never followed.
    scene_ = &scene;
    ++frames_;
    const Rect screen{0.0f, 0.0f, static_cast<float>(list.screen.width), static_cast<float>(list.screen.height)};
    for (const DrawItem& item : list.items) {
        DrawnPicture& p = pictures_.emplace_back();
        p.kind = item.kind;
        p.source = item.source;
        p.object = item.source ? &item.source->gameObject() : nullptr;
        p.camera = item.camera;
        p.quad = item.quad;
        p.bounds = boundsOf(item.quad);
        // A viewport may reach past the window, and only the part on it counts: 500 pixels wide
        // from x = -100 on an 800 pixel screen leaves 0 to 400.
        p.clip = intersect(item.clip, screen);
        p.alpha = std::clamp(item.color.a, 0.0f, 1.0f);
        // Decided on the rounded 8-bit value: 0.999 becomes 255 and covers, 0.99 becomes 252 and
        // does not.
        const bool full = drawnAlpha(item.color.a) == 255;
        switch (item.kind) {
            case DrawKind::Clear:  // drawn without blending: whatever its alpha, it replaces
                p.alpha = 1.0f;
                // This lets a later camera's clear cover what earlier cameras drew inside its
                // viewport.
                p.opaque = true;
                break;
            case DrawKind::Sprite:
            case DrawKind::Image:
                if (!item.sprite) {
                    // Sprites always have one; a UI image without one is a plain colour rectangle.
                    p.opaque = full;
                } else {
                    p.shows = item.sprite->texture() != nullptr;  // a name-only sprite draws nothing
                    p.opaque = full && p.shows && item.sprite->opaque();
                }
                break;
            case DrawKind::Text: {
                auto* text = static_cast<const Text*>(item.source);  // the list's Text items come from Texts
                p.shows = text && !text->text().empty();
                p.opaque = false;  // letters leave the space between them
                break;
            }
        }
    }
}

// The tests run from the most basic cause to the last, and the first that fails is the answer. The
// index is also the picture's place in drawing order, which the search for a cover needs.
Visibility DrawRecord::judge(std::size_t index, Scene& scene) const {
    const DrawnPicture& p = pictures_[index];
    if (!p.shows)
        return answer(Sight::Empty, p.kind == DrawKind::Text ? "drawn empty: its text is empty"
                                                             : "drawn empty: its sprite has no pixels");
    const float area = p.bounds.width * p.bounds.height;
    // Written as a negation so that a NaN area ends here too. It also keeps the division below
    // from dividing by zero.
    if (!(area > 0.0f)) return answer(Sight::Empty, "drawn empty: it has no area on screen (" + pixels(p.bounds) + ")");
    const Rect in = intersect(p.bounds, p.clip);
    const float share = in.width * in.height / area;
    // Exactly half inside still counts as outside. A box of 100 x 40 at x = -60 on the screen has
    // 40 x 40 inside, a share of 0.4, and is reported as 40%.
    if (share <= 0.5f) {
        std::string where = p.camera ? "the viewport of the camera " + livePath(p.camera, scene) : std::string("the screen");
        return answer(Sight::OutsideViewport, "outside " + where + ": " + percent(share) + " of it inside (" +
                                                  pixels(p.bounds) + ")");
    }
    // An alpha of 0.001 rounds to 0 and is transparent; 0.002 rounds to 1 and passes.
    if (drawnAlpha(p.alpha) == 0) return answer(Sight::Transparent, "transparent: alpha " + std::to_string(drawnAlpha(p.alpha)) + "/255");
    const std::array<Vec2, 4> corners{Vec2(in.x, in.y), Vec2(in.x + in.width, in.y),
                                      Vec2(in.x + in.width, in.y + in.height), Vec2(in.x, in.y + in.height)};
    // Only pictures drawn later can lie on top, so the search starts just after this one.
    for (std::size_t j = index + 1; j < pictures_.size(); ++j) {
        const DrawnPicture& c = pictures_[j];
        // The cover's quad may be cut by its own clip, so the visible part must lie within that
        // clip as well.
        if (!c.opaque || !inside(in, c.clip)) continue;
        // A convex quad that holds all four corners holds the whole rectangle. The corners are
        // those of the clipped bounding box, so a rotated picture counts as covered only when its
        // box is.
        if (std::all_of(corners.begin(), corners.end(), [&](Vec2 k) { return quadContains(c.quad, k); }))
            return answer(Sight::Covered, "covered by " + livePath(c.source, scene));
    }
    return answer(Sight::Visible, {});
}

Visibility DrawRecord::own(GameObject& object, bool& hasPictures) const {
    hasPictures = false;
    // The lowest value, so the first judged picture replaces it.
    Visibility best = answer(Sight::NoFrame, {});
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        // A clear is recorded under its camera's object, but it is not a picture of that object.
        if (pictures_[i].object != &object || pictures_[i].kind == DrawKind::Clear) continue;
        hasPictures = true;
        Visibility v = judge(i, object.scene());
        // The best picture speaks for the object: with an empty Text and a covered Image, the
        // answer is covered. On equal answers the one drawn first stays.
        if (v.sight > best.sight) best = std::move(v);
        if (best.visible()) break;
    }
    return best;
}

Visibility DrawRecord::visibility(GameObject& object) const {
    Scene& scene = object.scene();
    if (!holds(scene))
        return answer(Sight::NoFrame, frames_ == 0 ? "no frame has been drawn"
                                                   : "no frame of the scene " + scene.name() + " has been drawn");
    if (!object.alive()) return answer(Sight::NotDrawn, "not drawn: it is destroyed");
    if (!object.activeInHierarchy()) return inactive(object);
    bool drawn = false;
    Visibility mine = own(object, drawn);
    if (drawn) return mine;
    // It has pictures, but the recorded frame holds none of them.
    if (!object.getComponents<Graphic>().empty()) return notDrawn(object);

    // No picture of its own: a panel or a room is seen when something below it is.
    Visibility best = answer(Sight::NotDrawn, "not drawn: it has no picture (SpriteRenderer, Image or Text), nor anything below it");
    std::string bestPath;
    std::vector<GameObject*> open;  // breadth first: the nearest levels first
    for (std::size_t i = 0; i < object.childCount(); ++i) open.push_back(object.child(i));
    // Goes by index because the loop appends to the vector it walks, which would invalidate
    // iterators.
    for (std::size_t next = 0; next < open.size(); ++next) {
        GameObject* o = open[next];
        Visibility v;
        bool has = false;
        if (!o->activeInHierarchy()) {
            // An inactive object's children are not queued, since its own answer holds for them
            // too. A childless one without pictures has nothing to show and is passed over.
            if (o->getComponents<Graphic>().empty() && o->childCount() == 0) continue;
            v = inactive(*o);
        } else {
            v = own(*o, has);
            if (!has && !o->getComponents<Graphic>().empty()) {
                v = notDrawn(*o);
                has = true;
            }
            // Queued before the object is dropped for having no picture, so the search passes
            // through plain containers.
            for (std::size_t i = 0; i < o->childCount(); ++i) open.push_back(o->child(i));
            if (!has) continue;
        }
        if (v.visible()) return v;
        // The first candidate is taken even if it is only NotDrawn, the value best starts with, so
        // that its path and reason are reported. After that only a strictly better answer wins,
        // which keeps the nearest among equals.
        if (bestPath.empty() || v.sight > best.sight) {
            best = std::move(v);
            bestPath = o->path();
        }
    }
    if (bestPath.empty()) return best;
    // The sight is that of the best candidate, so a panel whose best picture is covered answers
    // Covered itself, with that picture's path and reason in the text.
    return answer(best.sight, "nothing below it is visible; the nearest is " + bestPath + ": " + best.reason);
}

}  // namespace engine
