/*
 * Names for the component registry the fields that scene data fills in on the challenge and the
 * ghost, with the operations and the check of the challenge.
 */
#include "challenge/challenge_registration.h"

#include <string>

#include "challenge/challenge.h"
#include "challenge/ghost.h"

namespace starhop {

void registerChallengeComponents(platform::ComponentRegistry& registry) {
    registry.component<Challenge>("Challenge")
        .field("ghost", &Challenge::ghost)
        .field("winShare", &Challenge::winShare)
        .field("lastChanceShare", &Challenge::lastChanceShare)
        .field("winResult", &Challenge::winResult)
        .field("lastChanceResult", &Challenge::lastChanceResult)
        .field("winCode", &Challenge::winCode)
        .field("lastChanceCode", &Challenge::lastChanceCode)
        .field("codeField", &Challenge::codeField)
        .operation("Share", &Challenge::Share)
        .operation("RaceTypedCode", &Challenge::RaceTypedCode)
        .check([](const Challenge& challenge) -> platform::Refusal {
            // Only the ghost is required. The share buttons, labels and code field may be left
            // out, because the challenge tests each of them before use.
            if (!challenge.ghost)
                return std::string("ghost must name the friend's Ghost");
            return std::nullopt;
        });

    // No check is needed for the renderer and the particles, which the ghost tests before using.
    registry.component<Ghost>("Ghost")
        .field("spriteRenderer", &Ghost::spriteRenderer)
        .field("explosionParticles", &Ghost::explosionParticles)
        .field("iconClr", &Ghost::iconClr);
}

}  // namespace starhop
