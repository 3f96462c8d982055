#pragma once
// Racing a friend. Every race is recorded as it is played; "Challenge a friend" on the win
// and last-chance windows writes the record as a race code and shares it (a link to the page
// with the code in its fragment, or the code on the clipboard). A code offered to the game
// (the link, --race, the settings' field) makes the next race its race: the same path, the
// computer racers hopping and dying at their recorded moments, and the friend's ghost beside
// the player. The end windows then say who was ahead and by how much. A code never touches
// the stored progress: only the race played does, as every race does.
//
// The component stands first in the race scene, so that it places the random source before
// the path is built.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "challenge/race_code.h"
#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace starhop {

class Character;
class Ghost;
class Point;

class Challenge : public platform::Component {
public:
    static inline platform::ClassWideInstance<Challenge> instance{};

    platform::Ref<Ghost> ghost;  // an inactive object, shown in a code's race
    // The share buttons, hidden in the lesson, whose race is no one's to beat.
    platform::Ref<platform::GameObject> winShare;
    platform::Ref<platform::GameObject> lastChanceShare;
    // Where the windows say how the race against the friend went, and show a shared code.
    platform::Ref<platform::Text> winResult;
    platform::Ref<platform::Text> lastChanceResult;
    platform::Ref<platform::Text> winCode;
    platform::Ref<platform::Text> lastChanceCode;
    platform::Ref<platform::InputField> codeField;  // the settings' field for a friend's code

    // Reads a friend's code. A good one makes the next race its race, at once when the
    // player stands on the start screen; a bad one is refused with a notice in the
    // player's language and a developer-log line, and the races go on as they were. A code
    // waits for the lesson to be done. False for a refused code.
    static bool Offer(std::string_view text);
    // The code waiting for the next race, if any.
    static const std::optional<RaceCode>& Pending() { return pending.get(); }

    // "Challenge a friend": shares the code of the race so far.
    void Share();
    // The Race button beside the settings' field: offers what was pasted or typed there.
    void RaceTypedCode();

    // The code of the race so far.
    RaceCode Record() const;
    // Scaled seconds since the race began; 0 before it.
    double RaceSeconds() const;

protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    struct Racer {
        platform::Ref<Character> character;
        RacerRecord record;
    };

    void HandleStart();
    void HandleConnected();
    void HandleHop(Character& racer);
    void HandleDeath(Character& racer);
    void HandleRevival(Character& racer);
    void HandleArrival(Character& racer, Point& point);
    Racer* Find(const Character& racer);
    std::uint32_t Now() const;
    platform::Routine ReplayBots();
    void SayResultAtFinish();
    void SayResultAtDeath();

    // A notice of the player's, by its text's key, now or at the first scene's start.
    static void Say(std::string_view key);

    static inline platform::ClassWide<std::optional<RaceCode>> pending{};
    static inline platform::ClassWide<std::string> unsaid{};

    std::optional<RaceCode> race_;  // the code this race replays
    std::uint32_t seed_ = 0;        // where the random source stood before the path
    std::uint64_t draws_ = 0;
    bool lesson_ = false;
    std::vector<Racer> racers_;  // the player first, then the computer racers in scene order
    int place_ = 0;              // the player's, once at the finish
    bool begun_ = false;
    double beganAt_ = 0;  // the scaled clock when the race began
};

}  // namespace starhop
