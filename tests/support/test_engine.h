#pragma once
// A whole program run for a test: an engine with in-memory services, a seeded general
// random source and a silent developer log that remembers its lines; on request, a
// simulated ad network of its own.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/store/settings_store.h"
#include "platform/trace.h"

namespace testing_support {

// Strong random bytes given by the test, repeated when they run out.
class ScriptedStrongRandom final : public platform::StrongRandom {
public:
    std::vector<std::uint8_t> bytes{0};
    std::size_t next = 0;
    void fill(std::span<std::uint8_t> out) override {
        for (auto& b : out)
            b = bytes[next++ % bytes.size()];
    }
};

class MemoryTrace final : public platform::TraceSink {
public:
    std::vector<nlohmann::ordered_json> lines;
    void write(const nlohmann::ordered_json& line) override { lines.push_back(line); }
    std::vector<nlohmann::ordered_json> events(const std::string& ev) const {
        std::vector<nlohmann::ordered_json> found;
        for (const auto& line : lines)
            if (line["ev"] == ev)
                found.push_back(line);
        return found;
    }
};

// The run's store: in memory, refusing every change while `refusing` is set, as a full
// disk does.
class TestStore final : public platform::SettingsStore {
public:
    bool refusing = false;
    int getInt(std::string_view key, int defaultValue) const override {
        const auto found = values_.find(key);
        return found == values_.end() ? defaultValue : found->second;
    }
    bool hasKey(std::string_view key) const override { return values_.contains(key); }

protected:
    bool writeAll(const Writes& writes) override {
        if (refusing)
            return false;
        for (const auto& [key, value] : writes)
            values_.insert_or_assign(key, value);
        return true;
    }

private:
    std::map<std::string, int, std::less<>> values_;
};

struct TestEngine {
    TestStore store;
    platform::DevLog log;
    platform::Random random{12345};
    ScriptedStrongRandom strongRandom;
    platform::HeadlessDevice device;
    MemoryTrace trace;
    std::vector<std::string> logLines;
    // None unless the test asks for one; it outlives the engine.
    std::unique_ptr<platform::AdNetwork> ads;
    std::unique_ptr<platform::Engine> engine;

    // Values stored before the run starts, as the runner's --set does; with an ad
    // behaviour, the run has an ad network that behaves so.
    explicit TestEngine(const std::vector<std::pair<std::string, int>>& stored = {},
                        bool traced = true,
                        const std::optional<platform::AdBehaviour>& adBehaviour = std::nullopt) {
        if (adBehaviour)
            ads = std::make_unique<platform::AdNetwork>(*adBehaviour);
        for (const auto& [key, value] : stored)
            store.setInt(key, value);
        log.setEchoToStderr(false);
        traced_ = traced;
        restart(ownServices());
        if (!traced) {
            log.setListener(
                [this](platform::LogLevel, std::string_view text) { logLines.emplace_back(text); });
        }
    }

    // The run's own services; a run with more of them (analytics, a web service) starts
    // again with these and its own.
    platform::EngineServices ownServices() {
        return {
            .backend = {.store = &store, .device = &device},
            .log = &log,
            .random = &random,
            .strongRandom = &strongRandom,
            .trace = traced_ ? &trace : nullptr,
            .ads = ads.get(),
        };
    }
    void restart(const platform::EngineServices& services) {
        engine.reset();
        engine = std::make_unique<platform::Engine>(services);
    }

    // Runs frames at a fixed rate.
    void frames(int count, double fps = 60) {
        for (int i = 0; i < count; ++i)
            engine->runFrame(1.0 / fps);
    }
    platform::Engine& operator*() { return *engine; }
    platform::Engine* operator->() { return engine.get(); }

private:
    bool traced_ = true;
};

}  // namespace testing_support
