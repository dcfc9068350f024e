// Short notices for the player that are no part of any scene: the engine's own news
// about the machine (progress that cannot be kept). One notice is up at a time, for
// a fixed time on the engine clock; a new one replaces it. Notices never take input:
// the front end draws the current one over the game and lets taps through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/clock.h"

namespace engine {

class Notices {
public:
    // How long a notice stays up.
    static constexpr Micros kShownFor = millis(5000);

    explicit Notices(const Clock& clock) : clock_(clock) {}

    // Shows `text` from now on for kShownFor.
    void show(std::string text);
    // The notice up now, if any.
    std::optional<std::string> current() const;
    // The same without a copy (asked every frame): the text up now or nullptr, valid
    // until the next show().
    const std::string* up() const;
    // Counts the notices shown so far (tests and the front end's redraws read it).
    std::uint64_t shownCount() const { return shown_; }

private:
    const Clock& clock_;
    std::string text_;
    Micros shownAt_ = 0;
    std::uint64_t shown_ = 0;
};

}  // namespace engine
