/*
 * A channel turns each play request into a record in the shared output and an end time on the
 * engine's real-time clock. Whether it still plays is worked out from that time when asked, so no
 * timer runs.
 */
#include "platform/headless/headless_sound.h"

#include "platform/engine.h"
#include "platform/kept_records.h"

namespace platform {
namespace {

class HeadlessChannel final : public SoundChannel {
public:
    HeadlessChannel(HeadlessSound& output, std::string source)
        : output_(output), source_(std::move(source)) {}

    void play(const Sound& clip, float volume, float pitch, bool loop) override {
        const double now = engine().clock().realTime;
        output_.played.push_back({source_, clip.name(), volume, pitch, loop, now});
        keepNewest(output_.played);
        // A negative end means none, so a loop plays until stop. A clip of 1.0 seconds begun at
        // 5.0 ends at 6.0.
        endsAt_ = loop ? -1 : now + output_.lengthOf(clip.name());
        playing_ = true;
    }
    void stop() override { playing_ = false; }
    bool playing() const override {
        if (!playing_)
            return false;
        // The tolerance lets a clip end slightly early, so rounding cannot keep it playing at its
        // end time.
        return endsAt_ < 0 || engine().clock().realTime + kClockTolerance < endsAt_;
    }

private:
    HeadlessSound& output_;
    std::string source_;
    double endsAt_ = 0;
    bool playing_ = false;
};

}  // namespace

std::unique_ptr<SoundChannel> HeadlessSound::openChannel(const std::string& source) {
    return std::make_unique<HeadlessChannel>(*this, source);
}

double HeadlessSound::lengthOf(std::string_view clip) const {
    auto it = lengths.find(clip);
    return it == lengths.end() ? clipSeconds : it->second;
}

HeadlessSound& HeadlessSound::ofRun() {
    if (!runOutput.get())
        runOutput = std::make_shared<HeadlessSound>();
    return *runOutput.get();
}

}  // namespace platform
