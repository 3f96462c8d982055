// What racing costs: whole races with the player on autoplay and four computer racers, a
// computer racer's look, and a frame with a hundred racers among a thousand obstacles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "bench_race.h"

#include "path/obstacle.h"
#include "race/game_controller.h"
#include "racers/bot.h"
#include "racers/ray_fan.h"

namespace fs = std::filesystem;

namespace {

// The quickest computer racers, and the player on autoplay.
struct Race : bench::BenchRace {
    explicit Race(fs::path assetsDir = STARHOP_ASSETS_DIR)
        : BenchRace(std::move(assetsDir), 9, true) {}

    // Until the connecting window has let the race begin.
    void startRace() {
        for (int i = 0; i < 600 && !starhop::GameController::isStarted.get(); ++i)
            frame();
    }
};

// Frames of racing, race after race: the figure to read is frames per second.
void BM_Racing(benchmark::State& state) {
    Race race;
    race.startRace();
    for (auto _ : state) {
        race.frame();
        // A finish or a death opens a window and stops the world: start the next race.
        if (race.engine->timeScale() == 0) {
            state.PauseTiming();
            race.engine->loadScene(0);
            race.frame();
            race.startRace();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Racing);

void BM_BotLook(benchmark::State& state) {
    Race race;
    race.startRace();
    starhop::Bot* bot = race.engine->findComponent<starhop::Bot>();
    const auto mask = static_cast<std::uint32_t>(bot->layer);
    for (auto _ : state)
        benchmark::DoNotOptimize(starhop::rayFanSeesObstacle(*bot, mask));
}
BENCHMARK(BM_BotLook);

// A copy of the assets with `bots` computer racers and about ten obstacles per racer.
void crowd(const bench::AssetsCopy& copy, int bots) {
    copy.edit("templates/point.json", [bots](nlohmann::json& point) {
        nlohmann::json slots = nlohmann::json::array();
        for (int i = 0; i <= bots; ++i) {
            const double a = 2 * M_PI * i / (bots + 1);
            point["objects"].push_back(
                {{"id", "crowdSlot" + std::to_string(i)},
                 {"parent", "slots"},
                 {"position", {0.85 * std::sin(a), 0.85 * std::cos(a), -0.5}},
                 {"components", {{{"type", "StopPoint"}}}}});
            slots.push_back("crowdSlot" + std::to_string(i));
        }
        for (auto& object : point["objects"])
            if (object["id"] == "slots")
                object["components"][0]["fields"]["stopPoints"] = slots;
    });
    copy.editPathGenerator([bots](nlohmann::json& fields) {
        // The same points, each circled by more obstacles, so that the racers and the
        // obstacles grow together while the path keeps its length.
        nlohmann::json& entries = fields["pointDatas"];
        std::size_t perPath = 0;
        for (std::size_t i = 1; i + 1 < entries.size(); ++i)
            perPath += entries[i]["obstacleDatas"].size();
        const std::size_t repeats = (10 * static_cast<std::size_t>(bots)) / perPath + 1;
        for (auto& entry : entries) {
            nlohmann::json more = nlohmann::json::array();
            for (std::size_t r = 0; r < repeats; ++r)
                for (auto obstacle : entry["obstacleDatas"]) {
                    obstacle["startDegress"] = obstacle["startDegress"].get<double>() + 7.0 * r;
                    more.push_back(obstacle);
                }
            entry["obstacleDatas"] = more;
        }
        fields["minPoints"] = static_cast<int>(entries.size()) - 2;
        fields["maxPoints"] = static_cast<int>(entries.size()) - 1;
    });
    // More computer racers, copies of the first one with their own explosions.
    copy.edit("scenes/race.json", [bots](nlohmann::json& scene) {
        nlohmann::json bot, explosion;
        for (const auto& object : scene["objects"]) {
            if (object.value("id", "") == "bot1")
                bot = object;
            if (object.value("id", "") == "bot1Explosion")
                explosion = object;
        }
        for (int i = 5; i <= bots; ++i) {
            const std::string id = "crowdBot" + std::to_string(i);
            nlohmann::json racer = bot, burst = explosion;
            racer["id"] = id;
            racer["name"] = "Bot" + std::to_string(i);
            for (auto& component : racer["components"])
                if (component["type"] == "Bot")
                    component["fields"]["explosionParticles"] = id + "Explosion";
            burst["id"] = id + "Explosion";
            burst["parent"] = id;
            scene["objects"].push_back(racer);
            scene["objects"].push_back(burst);
        }
    });
}

// Racers die and finish as a race goes on, so each race is measured for its first ten
// seconds and then begins again.
void BM_CrowdedFrame(benchmark::State& state) {
    const int bots = static_cast<int>(state.range(0));
    bench::AssetsCopy copy("bots" + std::to_string(bots));
    crowd(copy, bots);
    Race race(copy.dir());
    race.startRace();
    state.counters["bots"] =
        static_cast<double>(race.engine->findComponents<starhop::Bot>().size());
    state.counters["obstacles"] =
        static_cast<double>(race.engine->findComponents<starhop::Obstacle>().size());
    int frames = 0;
    for (auto _ : state) {
        race.frame();
        if (++frames % 600 == 0) {
            state.PauseTiming();
            race.engine->loadScene(0);
            race.frame();
            race.startRace();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CrowdedFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
