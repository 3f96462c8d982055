// What a race costs: a frame of the shipped race scene, a load of it, and how the frame
// grows with many more points and obstacles. Run build/bin/starhop_bench.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "bench_race.h"

namespace fs = std::filesystem;

namespace {

// The race before its start: the obstacles already orbit.
struct RaceRun : bench::BenchRace {
    explicit RaceRun(fs::path assetsDir = STARHOP_ASSETS_DIR, int finishedRaces = 3)
        : BenchRace(std::move(assetsDir), finishedRaces, false) {
        frame();
    }
};

void BM_RaceFrame(benchmark::State& state) {
    RaceRun run;
    for (auto _ : state)
        run.engine->runFrame(1.0 / 60);
    state.counters["objects"] = static_cast<double>(run.engine->objectCount());
}
BENCHMARK(BM_RaceFrame);

void BM_RaceSceneLoad(benchmark::State& state) {
    RaceRun run;
    for (auto _ : state) {
        run.engine->loadScene(0);
        run.engine->runFrame(1.0 / 60);  // the load takes effect at the end of this frame
    }
}
BENCHMARK(BM_RaceSceneLoad)->Unit(benchmark::kMicrosecond);

// A copy of the assets whose race has `factor` times the points, each with its obstacles.
void scalePath(const bench::AssetsCopy& copy, int factor) {
    copy.editPathGenerator([factor](nlohmann::json& fields) {
        nlohmann::json entries = fields["pointDatas"];
        nlohmann::json scaled = nlohmann::json::array();
        for (int i = 0; i < factor; ++i)
            for (const auto& entry : entries)
                scaled.push_back(entry);
        scaled.push_back(entries.back());
        const int points = 10 * factor;
        fields["pointDatas"] = scaled;
        fields["minPoints"] = points;
        fields["maxPoints"] = points + 1;
    });
}

void BM_RaceFrameScaled(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    bench::AssetsCopy copy("x" + std::to_string(factor));
    scalePath(copy, factor);
    RaceRun run(copy.dir(), 0);
    for (auto _ : state)
        run.engine->runFrame(1.0 / 60);
    state.counters["objects"] = static_cast<double>(run.engine->objectCount());
}
BENCHMARK(BM_RaceFrameScaled)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(60)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
