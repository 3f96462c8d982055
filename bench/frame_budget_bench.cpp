// What a race frame costs against a plain Box2D frame of the same race, in one program so
// that both run side by side (bench/compare-frames runs them alternately on one core and
// prints the ratios):
//   BM_PlainBox2DFrame/N   the yardstick with N obstacles, three rays a frame
//   BM_RacingFrame         a frame of the shipped race while it is raced, race after race;
//                          counts the heap allocations of those frames
//   BM_TwentyRaces         a whole run of twenty autoplayed races, scene loads included,
//                          its cost shown per frame
//   BM_ObstacleFrame/N     a racing frame of a longer race with N obstacles at the shipped
//                          density (points as far apart, as many obstacles a point); the
//                          same frames of the same race in every run

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "bench_race.h"
#include "counting_allocator.h"
#include "path/obstacle.h"
#include "plain_box2d_race.h"
#include "race/game_controller.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The shipped race at ten points carries 17 obstacles and casts about three rays a frame.
constexpr int kShippedObstacles = 17;

void BM_PlainBox2DFrame(benchmark::State& state) {
    bench::PlainBox2DRace race(static_cast<int>(state.range(0)));
    for (auto _ : state)
        race.frame();
    benchmark::DoNotOptimize(race.contacts() + race.rayHits());
}
BENCHMARK(BM_PlainBox2DFrame)
    ->Arg(kShippedObstacles)
    ->Arg(35)
    ->Arg(70)
    ->Arg(140)
    ->Arg(280)
    ->Arg(560)
    ->Arg(1000);

// The autoplayed race, race after race, each with the same number of races finished
// before it; frames in which it is not being raced (the start screen, the connecting
// window, the windows that end a race, scene loads) are run but not timed. The heap
// allocations are counted over the steady frames, those that neither begin nor end a race,
// from the second race on: the first fills the lists that the engine keeps between frames.
struct RacingRun : bench::BenchRace {
    explicit RacingRun(fs::path assetsDir, int finishedRaces)
        : BenchRace(std::move(assetsDir), finishedRaces, true), racesBeforeEach(finishedRaces) {}

    // The start flag of the race before stays up until the new scene's first frame, so a
    // race is only raced once this scene has shown its start screen.
    bool racing() {
        if (!starhop::GameController::isStarted.get())
            startScreenOfLoad = engine->sceneLoads();
        return startScreenOfLoad == engine->sceneLoads() &&
               starhop::GameController::isStarted.get() && engine->timeScale() == 1;
    }

    // One racing frame, timed, with its heap allocations counted.
    void timeRacingFrame(benchmark::State& state) {
        if (!inRace) {
            while (!inRace) {
                // A finish counts one more; the next race is to be the same race again.
                store.setInt("saveKey_winkatka", racesBeforeEach);
                frame();
                inRace = racing();
            }
            ++races;
        }
        const std::uint64_t before = bench::allocationCount();
        const Clock::time_point start = Clock::now();
        frame();
        const Clock::time_point end = Clock::now();
        inRace = racing();
        if (inRace && races > 1) {
            const std::uint64_t made = bench::allocationCount() - before;
            ++steadyFrames;
            allocations += made;
            allocatingFrames += made > 0;
        }
        seconds += std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }

    void report(benchmark::State& state) const {
        state.counters["allocs/frame"] =
            static_cast<double>(allocations) /
            static_cast<double>(std::max<std::int64_t>(steadyFrames, 1));
        state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
    }

    int racesBeforeEach;
    std::uint64_t startScreenOfLoad = 0;
    bool inRace = false;
    int races = 0;  // begun
    std::int64_t steadyFrames = 0;
    std::uint64_t allocations = 0;
    std::int64_t allocatingFrames = 0;
    double seconds = 0;  // of the timed frames
};

void BM_RacingFrame(benchmark::State& state) {
    // Three finished races before it: the race of ten points and 17 obstacles.
    RacingRun run(STARHOP_ASSETS_DIR, 3);
    for (auto _ : state)
        run.timeRacingFrame(state);
    run.report(state);
}
BENCHMARK(BM_RacingFrame)->UseManualTime();

// From the program's catalogue to the end of the twentieth race, as the runner's
// --autoplay --races 20 plays it.
void BM_TwentyRaces(benchmark::State& state) {
    long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        bench::BenchRace run(STARHOP_ASSETS_DIR, 0, true);
        while (run.engine->sceneLoads() <= 20) {
            run.frame();
            ++frames;
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // The time of a whole run over its frames: the figure to set beside a plain frame.
    state.counters["us/frame"] = seconds * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_TwentyRaces)->Unit(benchmark::kMillisecond);

// A race of `points` points whose data repeats the shipped points after the start in
// order; how many obstacles that makes is counted once it is built.
void lengthenPath(const bench::AssetsCopy& copy, int points) {
    copy.editPathGenerator([points](nlohmann::json& fields) {
        const nlohmann::json shipped = fields["pointDatas"];
        nlohmann::json longer = nlohmann::json::array({shipped.front()});
        for (std::size_t i = 0; static_cast<int>(longer.size()) < points + 1; ++i)
            longer.push_back(shipped[1 + i % (shipped.size() - 1)]);
        fields["pointDatas"] = longer;
        fields["minPoints"] = points;
        fields["maxPoints"] = points + 1;  // the upper bound is left out
    });
}

void BM_ObstacleFrame(benchmark::State& state) {
    // The shipped points carry 29 obstacles over 14 points after the start.
    const int wanted = static_cast<int>(state.range(0));
    const int points = 1 + (wanted * 14 + 28) / 29;
    bench::AssetsCopy copy("obstacles-" + std::to_string(wanted));
    lengthenPath(copy, points);
    // No finished race: the path takes the length its data asks for.
    RacingRun run(copy.dir(), 0);
    for (auto _ : state)
        run.timeRacingFrame(state);
    const auto obstacles =
        static_cast<double>(run.engine->findComponents<starhop::Obstacle>().size());
    state.counters["obstacles"] = obstacles;
    state.counters["ns/obstacle"] =
        run.seconds * 1e9 / static_cast<double>(state.iterations()) / obstacles;
    run.report(state);
}
// As many racing frames in every repetition of every run: each starts the same seeded race
// from its start, so the same path, obstacles and hops are timed each time, where a number of
// frames chosen by the clock timed a different stretch of races each run.
constexpr benchmark::IterationCount kObstacleFrames = 3000;

BENCHMARK(BM_ObstacleFrame)
    ->Iterations(kObstacleFrames)
    ->Arg(kShippedObstacles)
    ->Arg(35)
    ->Arg(70)
    ->Arg(140)
    ->Arg(280)
    ->Arg(560)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
