/*
 * Records the racers' hops, deaths and finishes and the player's revivals through the characters'
 * events, and in a code's race plays the stored moments back. Offer leaves a parsed code in
 * class-wide state; a later scene's onCreated takes it and sets the random source and the path's
 * recipe. onFirstFrame then subscribes to the racers and, with a code, starts the replay and the
 * ghost. Moments are counted in scaled time from HandleConnected, and the clock reads 0 until
 * then. Record gathers the result into a new code, which Share writes and hands to the device.
 */
#include "challenge/challenge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "challenge/ghost.h"
#include "economy/skins.h"
#include "localization/localizator.h"
#include "path/path_generator.h"
#include "path/point.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/store/settings_store.h"
#include "race/connecting_window.h"
#include "race/game_controller.h"
#include "race/scenes_controller.h"
#include "race/tutorial.h"
#include "racers/bot.h"
#include "racers/player.h"

namespace starhop {
namespace {

// Moments are whole milliseconds; a moment is reached within half of one (Ghost).
constexpr double kMomentTolerance = 0.0005;
// A code is shown in groups, so that a label can wrap it and a person can read it out.
constexpr std::size_t kShownGroup = 8;

std::string text(std::string_view key) {
    return Localizator::GetTextValue(key);
}

// Only the first {0} is replaced, and a text without one comes back unchanged.
std::string text(std::string_view key, const std::string& value) {
    std::string line = Localizator::GetTextValue(key);
    if (const std::size_t at = line.find("{0}"); at != std::string::npos)
        line.replace(at, 3, value);
    return line;
}

std::string seconds(double value) {
    char written[32];
    std::snprintf(written, sizeof written, "%.2f", value);
    return written;
}

void notice(const std::string& line) {
    if (!line.empty())
        platform::engine().device().toast(line);
}

// `broken` leaves the switch for the last return, so a value outside the enum would get the same
// general notice.
std::string_view refusalKey(RaceCodeFault fault) {
    switch (fault) {
        case RaceCodeFault::tooLong:
            return "RaceCodeTooLong";
        case RaceCodeFault::newer:
            return "RaceCodeNewer";
        case RaceCodeFault::broken:
            break;
    }
    return "RaceCodeBroken";
}

// A code of 20 characters shows as groups of 8, 8 and 4, with spaces between the groups only.
std::string grouped(const std::string& code) {
    std::string shown;
    for (std::size_t i = 0; i < code.size(); i += kShownGroup) {
        if (i > 0)
            shown += ' ';
        shown += code.substr(i, kShownGroup);
    }
    return shown;
}

// The index may come from a friend's code, so one outside the table falls back to the first skin.
// Without a shop or with an empty table the sprite is empty.
platform::Sprite skinOf(int index) {
    Skins* shop = Skins::instance.get();
    if (!shop || shop->SkinItemConfigs.empty())
        return {};
    const auto& table = shop->SkinItemConfigs;
    const bool inTable = index >= 0 && static_cast<std::size_t>(index) < table.size();
    return table[inTable ? static_cast<std::size_t>(index) : 0].data.content;
}

// Why a good code cannot be raced on this game's data, or empty.
std::string misfit(const RaceCode& code) {
    platform::Engine& engine = platform::engine();
    const std::size_t bots = engine.findComponents<Bot>().size();
    // ReplayBots pairs records with computer racers by position, so the two counts must agree.
    if (code.bots.size() != bots)
        return "it holds " + std::to_string(code.bots.size()) + " computer racers, the race " +
               std::to_string(bots);
    const PathGenerator* generator = engine.findComponent<PathGenerator>();
    // An empty point order is accepted as it is; one with entries must have as many as the path's
    // data.
    if (!code.pointOrder.empty() &&
        (!generator || code.pointOrder.size() != generator->pointDatas.size()))
        return "its point order has " + std::to_string(code.pointOrder.size()) +
               " entries, the path's data " +
               std::to_string(generator ? generator->pointDatas.size() : 0);
    return {};
}

}  // namespace

// One key at most waits to be said: a second notice before the first scene replaces the first.
void Challenge::Say(std::string_view key) {
    // Before the first scene the language is not chosen yet: the scene's start says it.
    if (instance.get())
        notice(text(key));
    else
        unsaid = std::string(key);
}

bool Challenge::Offer(std::string_view code) {
    platform::Engine& engine = platform::engine();
    RaceCodeRead read = readRaceCode(code);
    if (!read.code) {
        engine.log().error(read.why);
        Say(refusalKey(read.fault));
        return false;
    }
    // A good code takes the place of one still waiting; a refused code has returned by now and
    // leaves the waiting one alone.
    pending = std::move(read.code);
    // The code stays pending, because onCreated does not take it while the lesson is active.
    if (Tutorial::IsActive()) {
        Say("RaceCodeAfterLesson");
        return true;
    }
    Say("RaceCodeReady");
    // On the start screen the race to come is this scene's: it is built again as the code's.
    ScenesController* scenes = ScenesController::instance.get();
    // Once a race has started it is left to run, and the code waits for a later scene.
    if (scenes && !GameController::isStarted)
        scenes->Restart(false);
    return true;
}

void Challenge::onCreated() {
    instance = this;
    platform::Engine& engine = platform::engine();
    platform::Random& random = engine.random();
    lesson_ = Tutorial::IsActive();
    if (pending.get() && !lesson_) {
        // The code is moved out and the slot emptied before it is judged, so a code that does not
        // fit is refused once and not again in each later scene.
        RaceCode code = std::move(*pending.get());
        pending = std::nullopt;
        if (const std::string why = misfit(code); !why.empty()) {
            engine.log().error("race code: " + why + "; the race is the player's own");
            Say("RaceCodeBroken");
        } else {
            // The path draws first of all in the scene, so this puts it where the friend's was.
            random.restore(code.seed, code.draws);
            PathGenerator::nextPath = PathRecipe{.finishedRaces = code.finishedRaces,
                                                 .pointOrder = code.pointOrder,
                                                 .planetPicture = code.planetPicture};
            race_ = std::move(code);
        }
    }
    // Read after the restore, so a race run from a code records the friend's seed and draws, and
    // sharing it again leads to the same path. In the player's own race these are simply where the
    // source stands now.
    seed_ = random.seed();
    draws_ = random.draws();
}

void Challenge::onFirstFrame() {
    platform::Engine& engine = platform::engine();
    // The exchange empties the key as it is read, so the notice is not repeated in the next scene.
    if (!unsaid->empty())
        notice(text(std::exchange(unsaid.get(), std::string())));
    if (lesson_) {
        for (platform::GameObject* button : {winShare.get(), lastChanceShare.get()})
            if (button)
                button->setActive(false);
    }
    // The player must go in before the computer racers: the handlers take the first entry for the
    // player, and ReplayBots looks for computer racer i at i + 1. Only the player's revivals are
    // listened to.
    Player* player = engine.findComponent<Player>();
    if (player) {
        racers_.push_back({.character = player, .record = {}});
        player->CameBack.add(this, &Challenge::HandleRevival);
    }
    for (Bot* bot : engine.findComponents<Bot>())
        racers_.push_back({.character = bot, .record = {}});
    for (Racer& racer : racers_) {
        // Room for every entry a code can hold, so that recording a hop or a death in the
        // race costs no allocation.
        for (auto* entries : {&racer.record.hops, &racer.record.deaths, &racer.record.revivals})
            entries->reserve(RaceCode::kMostEntries);
        racer.character->BeganToMoveToNextWayPoint.add(this, &Challenge::HandleHop);
        racer.character->Died.add(this, &Challenge::HandleDeath);
        racer.character->ReachedWayPoint.add(this, &Challenge::HandleArrival);
    }
    // Subscribed in the player's own races too, since recording needs the race clock as much as a
    // replay does.
    GameController::onStart->add(this, &Challenge::HandleStart);

    if (!race_)
        return;
    for (Bot* bot : engine.findComponents<Bot>())
        bot->FollowRecording();
    // Started before the racers' movement, it runs before it in every frame: a hop asked
    // for here begins in the same frame, as the recorded one did.
    startRoutine(ReplayBots());
    if (Ghost* friendRacer = ghost.get())
        friendRacer->Begin(race_->player, skinOf(race_->skin),
                           player ? static_cast<float>(player->characterData.Velocity) : 10.0f);
}

void Challenge::onFrame() {
    if (race_ && ghost)
        ghost->Follow(RaceSeconds());
}

// The start of the game does not start the clock yet: the race's time runs from the connection
// that follows it.
void Challenge::HandleStart() {
    ConnectingWindow::OnConnected->add(this, &Challenge::HandleConnected);
}

void Challenge::HandleConnected() {
    begun_ = true;
    beganAt_ = platform::engine().clock().scaledTime;
}

double Challenge::RaceSeconds() const {
    return begun_ ? platform::engine().clock().scaledTime - beganAt_ : 0;
}

// Rounds to the nearest millisecond, so 1.2346 s is kept as 1235. Times past the longest race are
// held at that limit, which keeps the value within what a code can hold.
std::uint32_t Challenge::Now() const {
    const double ms = std::round(RaceSeconds() * 1000.0);
    return static_cast<std::uint32_t>(std::clamp(ms, 0.0, double{RaceCode::kLongestRaceMs}));
}

// Compares addresses, not contents, and gives null for a character that is not recorded. The
// pointer leads into racers_, so it must not be kept across a change to that list.
Challenge::Racer* Challenge::Find(const Character& racer) {
    for (Racer& entry : racers_)
        if (entry.character.get() == &racer)
            return &entry;
    return nullptr;
}

// Hops beyond the most a code can hold are dropped; the race itself goes on.
void Challenge::HandleHop(Character& racer) {
    if (Racer* entry = Find(racer); entry && entry->record.hops.size() < RaceCode::kMostEntries)
        entry->record.hops.push_back(Now());
}

void Challenge::HandleDeath(Character& racer) {
    Racer* entry = Find(racer);
    if (!entry || entry->record.deaths.size() >= RaceCode::kMostEntries)
        return;
    entry->record.deaths.push_back(Now());
    // The first entry is the player. A computer racer's death is recorded but says nothing in the
    // last-chance window.
    if (entry == &racers_.front())
        SayResultAtDeath();
}

void Challenge::HandleRevival(Character& racer) {
    Racer* entry = Find(racer);
    // A revival is kept only if it answers a recorded death. After one death and one revival the
    // test is 1 < 1, so a second revival is dropped; Ghost::DeadAt relies on comparing these
    // counts.
    if (entry && entry->record.revivals.size() < entry->record.deaths.size())
        entry->record.revivals.push_back(Now());
}

void Challenge::HandleArrival(Character& racer, Point& point) {
    Racer* entry = Find(racer);
    if (!entry || !point.IsFinish)
        return;
    entry->record.finish = Now();
    if (entry == &racers_.front()) {
        // The path's handler, which counts the player's place, comes after this one.
        place_ = Character::finished + 1;
        SayResultAtFinish();
    }
}

// Runs for the whole scene, looking once a frame at what is due. Each computer racer has its own
// two counters, so one that lags does not hold up the others.
platform::Routine Challenge::ReplayBots() {
    // Each computer racer's next hop and death in its record.
    std::vector<std::size_t> hop(race_->bots.size(), 0);
    std::vector<std::size_t> death(race_->bots.size(), 0);
    for (;;) {
        co_await platform::NextFrame{};
        if (!begun_)
            continue;
        // The tolerance undoes the rounding of Now: a hop at 1.2346 s was stored as 1.235, and
        // 1.2346 + 0.0005 reaches it in the matching frame.
        const double now = RaceSeconds() + kMomentTolerance;
        for (std::size_t i = 0; i < race_->bots.size() && i + 1 < racers_.size(); ++i) {
            Character* bot = racers_[i + 1].character.get();
            const RacerRecord& record = race_->bots[i];
            if (!bot)
                continue;
            // A due hop waits while the racer is still flying and is not lost, because the counter
            // moves only when the hop is asked for. At most one hop begins in a frame.
            if (hop[i] < record.hops.size() && now >= record.hops[hop[i]] / 1000.0 &&
                !bot->IsMovingToTheNextPoint()) {
                bot->IsMovingToTheNextPoint(true);
                ++hop[i];
            }
            // Deaths do not wait for a flight to end, so a racer can die between two points as it
            // did in the record.
            if (death[i] < record.deaths.size() && now >= record.deaths[death[i]] / 1000.0) {
                ++death[i];
                bot->GameOver();
            }
        }
    }
}

// Can be called before the finish: the place is then still 0 and the records hold what has
// happened so far. The path's recipe comes from the path last built, the random source's position
// from onCreated.
RaceCode Challenge::Record() const {
    const PathRecipe& path = PathGenerator::lastBuilt;
    const int skin = platform::engine().store().getInt(std::string(Skins::saveKeyChoosen), 0);
    RaceCode code{
        .finishedRaces = path.finishedRaces,
        .seed = seed_,
        .draws = draws_,
        .pointOrder = path.pointOrder,
        .planetPicture = path.planetPicture,
        .skin = std::clamp(skin, 0, 255),
        .place = place_,
        .player = {},
        .bots = {},
    };
    if (!racers_.empty())
        code.player = racers_.front().record;
    // Starts at 1 to pass over the player, and leaves out racers beyond the most a code can hold.
    for (std::size_t i = 1; i < racers_.size() && code.bots.size() < RaceCode::kMostBots; ++i)
        code.bots.push_back(racers_[i].record);
    return code;
}

void Challenge::Share() {
    platform::Engine& engine = platform::engine();
    const std::string code = writeRaceCode(Record());
    if (engine.tracing())
        engine.trace("race_code", {{"code", code}});
    using Shared = platform::DeviceServices::Shared;
    switch (engine.device().shareRaceCode(code)) {
        case Shared::linkCopied:
            notice(text("RaceLinkCopied"));
            break;
        case Shared::codeCopied:
            notice(text("RaceCodeCopied"));
            break;
        // These two outcomes bring no notice.
        case Shared::sheet:
        case Shared::nowhere:
            break;
    }
    // The code is shown however the sharing went, so it can still be read from the window.
    for (platform::Text* label : {winCode.get(), lastChanceCode.get()})
        if (label)
            label->text = grouped(code);
}

void Challenge::RaceTypedCode() {
    // A refused code stays in the field, for the player to mend.
    if (platform::InputField* field = codeField.get(); field && Offer(field->text()))
        field->clear();
}

void Challenge::SayResultAtFinish() {
    Ghost* friendRacer = ghost.get();
    if (!race_ || !friendRacer || !winResult)
        return;
    const double mine = Now() / 1000.0;
    if (!friendRacer->Finished()) {
        winResult->text = text("GhostNoFinish");
        return;
    }
    // Negative when the player was faster: 41.25 s against the friend's 42.50 s gives -1.25, shown
    // as GhostBeaten with 1.25.
    const double gap = mine - friendRacer->FinishSeconds();
    // Both times are whole milliseconds, so a gap under half of one means they are equal.
    if (std::abs(gap) < kMomentTolerance)
        winResult->text = text("GhostTie");
    else
        winResult->text = text(gap < 0 ? "GhostBeaten" : "GhostAhead", seconds(std::abs(gap)));
}

// Compares points at the moment of death, not final results: a friend at 7 when the player is at 5
// shows GhostPointsAhead with 2.
void Challenge::SayResultAtDeath() {
    Ghost* friendRacer = ghost.get();
    if (!race_ || !friendRacer || !lastChanceResult)
        return;
    const int mine = Player::GetCurrentPoint();
    const int theirs = friendRacer->PointsReachedAt(RaceSeconds());
    if (theirs == mine)
        lastChanceResult->text = text("GhostLevel");
    else if (theirs > mine)
        lastChanceResult->text = text("GhostPointsAhead", std::to_string(theirs - mine));
    else
        lastChanceResult->text = text("PlayerPointsAhead", std::to_string(mine - theirs));
}

}  // namespace starhop
