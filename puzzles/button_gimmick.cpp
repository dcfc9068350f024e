/*
 * Turns the dials of a combination lock and starts the clear sequence once they match the answer.
 * Creation readies the pictures, takes the number of faces from whichever list the type uses, then
 * shows the starting values. Later turns enter through Button or Set, pass dialReady and end in
 * turnTo, which stores the value in select, shows it and compares. The lock's state is select; no
 * value is read back from the pictures.
 */
#include "puzzles/button_gimmick.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/game_manager.h"

void ButtonGimmick::onCreate() {
    // Without a game manager nothing below runs and maxValue stays 0; Button and Set test gm again
    // and refuse.
    gm = findGameManager(*this, "the dials will not turn");
    if (!gm) return;
    switch (type) {
        case Type::Sprite:
        case Type::Alphabet: {
            const bool share = type == Type::Alphabet;
            // The copy outlives the overwrite of sprites, so warnMissingFaces can still name a
            // face that failed to load.
            const std::vector<engine::SpritePtr> before = sprites;
            sprites = share ? gm->ShareSpritesAtlasLoad(before) : gm->SpritesAtlasLoad(before);
            warnMissingFaces(before, share ? "shared" : "game");
            break;
        }
        case Type::Rotation:
        case Type::Color:
        case Type::Move: {
            // All dials share the first target's picture.
            if (targets.empty() || !targets[0]) {
                log().warning("ButtonGimmick " + gameObject().path() + ": no first target to take the picture from");
                break;
            }
            gm->Sprites().Substitute(*targets[0], log());
            for (auto& t : targets)
                if (t) t->setSprite(targets[0]->sprite());
            break;
        }
        case Type::MoveAndScale:
            break;
        case Type::Number: {
            const auto& digits = gm->Sprite_Number();
            sprites.assign(digits.begin(), digits.end());
            break;
        }
        default:
            log().warning("ButtonGimmick " + gameObject().path() + ": unknown type " +
                          std::to_string(static_cast<int>(type)));
            break;
    }
    // Must follow the switch, which may replace sprites. Four faces give maxValue 3; no faces give
    // -1, so Button asks for value 0 and turnTo refuses it.
    maxValue = static_cast<int>(faceCount()) - 1;
    showStartingValues();
}

void ButtonGimmick::showStartingValues() {
    // A lock reads as a lock only when every dial shows its value from the start: the
    // starting value counts towards the answer, so a hidden one would be solved unseen.
    const bool byMarker = type == Type::Rotation || type == Type::Move || type == Type::MoveAndScale;
    for (std::size_t i = 0; i < select.size(); ++i) {
        if (type == Type::Rotation ? i >= transforms.size() || !transforms[i] : i >= targets.size() || !targets[i])
            continue;  // a press on this dial is refused and logged
        const int v = select[i];
        // The range test comes first because it keeps the positions index valid: for marker types
        // faceCount is positions.size(). With three markers, a start of 3 fails before
        // positions[3] is read.
        const bool face = v >= 0 && static_cast<std::size_t>(v) < faceCount() &&
                          (!byMarker || positions[static_cast<std::size_t>(v)]);
        if (face) {
            show(i, v);
            continue;
        }
        log().warning("ButtonGimmick " + gameObject().path() + ": dial " + std::to_string(i) + " starts at " +
                      std::to_string(v) + ", which has no face; it shows its scene picture until pressed");
        // A face sprite left from the scene would show a value the dial does not hold.
        if (type == Type::Sprite || type == Type::Alphabet) targets[i]->setEnabled(false);
    }
}

std::size_t ButtonGimmick::faceCount() const {
    switch (type) {
        case Type::Sprite:
        case Type::Number:
        case Type::Alphabet:
            return sprites.size();
        case Type::Rotation:
        case Type::Move:
        case Type::MoveAndScale:
            return positions.size();
        case Type::Color:
            return colors.size();
    }
    // Reached when type holds a number outside the enum: zero faces makes turnTo refuse every
    // value.
    return 0;
}

void ButtonGimmick::warnMissingFaces(const std::vector<engine::SpritePtr>& before, const char* atlas) const {
    // Compares by index, so the loaded list must be at least as long as before. Entries already
    // empty in the scene are skipped.
    for (std::size_t k = 0; k < before.size(); ++k)
        if (before[k] && !sprites[k]) log().warning(std::string("the ") + atlas + " atlas has no sprite " + before[k]->name());
}

bool ButtonGimmick::dialReady(int i) const {
    const auto ignored = [&](const std::string& why) {
        log().warning("ButtonGimmick " + gameObject().path() + ": dial " + std::to_string(i) + " " + why +
                      "; press ignored");
        return false;
    };
    if (i < 0 || static_cast<std::size_t>(i) >= select.size())
        return ignored("is outside select (" + std::to_string(select.size()) + " dials)");
    const auto dial = static_cast<std::size_t>(i);
    if (type == Type::Rotation) {
        if (dial >= transforms.size() || !transforms[dial]) return ignored("has no entry in transforms");
    } else if (dial >= targets.size() || !targets[dial]) {
        return ignored("has no entry in targets");
    }
    return true;
}

// Does no checking itself: i must have passed the dial test and value the face test, as
// showStartingValues and turnTo ensure.
void ButtonGimmick::show(std::size_t i, int value) {
    const auto v = static_cast<std::size_t>(value);
    switch (type) {
        case Type::Sprite:
        case Type::Alphabet:
            targets[i]->setSprite(sprites[v]);
            // Brings back a picture that showStartingValues hid because the starting value had no
            // face.
            if (!targets[i]->enabled()) targets[i]->setEnabled(true);
            break;
        case Type::Rotation:
            transforms[i]->transform().setRotation(positions[v]->transform().rotation());
            break;
        case Type::Color:
            targets[i]->setColor(colors[v]);
            break;
        case Type::Move:
            // Local coordinates are copied, so a dial lands on its marker only when their parents
            // place children alike.
            targets[i]->transform().setLocalPosition(positions[v]->transform().localPosition());
            break;
        case Type::MoveAndScale:
            targets[i]->transform().setLocalPosition(positions[v]->transform().localPosition());
            targets[i]->transform().setLocalScale(positions[v]->transform().localScale());
            break;
        case Type::Number:
            targets[i]->setSprite(sprites[v]);
            break;
    }
}

void ButtonGimmick::Button(int i) {
    if (!gm) {
        reportNoGameManager(*this, "press ignored");
        return;
    }
    if (!dialReady(i)) return;
    // A value above the range wraps like maxValue does; one below it steps into it.
    const int current = select[static_cast<std::size_t>(i)];
    // With maxValue 3, a 2 goes to 3, while 3, 7 and -1 all go to 0.
    turnTo(static_cast<std::size_t>(i), current >= maxValue || current < 0 ? 0 : current + 1);
}

void ButtonGimmick::Set(int i, int value) {
    if (!gm) {
        reportNoGameManager(*this, "turn ignored");
        return;
    }
    if (!dialReady(i) || select[static_cast<std::size_t>(i)] == value) return;
    turnTo(static_cast<std::size_t>(i), value);
}

void ButtonGimmick::turnTo(std::size_t dial, int next) {
    const bool byMarker = type == Type::Rotation || type == Type::Move || type == Type::MoveAndScale;
    if (next < 0 || static_cast<std::size_t>(next) >= faceCount() ||
        (byMarker && !positions[static_cast<std::size_t>(next)])) {
        log().warning("ButtonGimmick " + gameObject().path() + ": no face for value " + std::to_string(next) +
                      "; press ignored");
        return;
    }
    // Stored only after the refusal above, so a refused turn keeps the old value and picture and
    // plays no sound.
    select[dial] = next;
    show(dial, next);

    // Whole lists are compared, so select needs as many entries as answer. With answer {2, 0, 1}
    // and select {2, 0, 0}, turning dial 2 to 1 solves the lock. Starting values are not compared
    // until a first turn.
    if (answer == select)
        gm->startRoutine(gm->Back_Clear_NoChange(SE::Key_Oven, 500, outItem_Auto), "Back_Clear_NoChange");
    // After the clear sequence has blocked input and recorded the step.
    if (AudioManager* audio = gm->AudioMGR()) audio->PlayOneShot(buttonSE);
}
