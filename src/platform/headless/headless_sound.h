#pragma once
// The sound output of a run without a mixer: it plays nothing and remembers what it was
// asked to play lately (at least the newest kKeptRecords of kept_records.h). A clip counts
// as playing for its length in real time.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_output.h"
#include "platform/class_wide.h"

namespace platform {

class HeadlessSound final : public SoundOutput {
public:
    struct Played {
        std::string source;
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        double at = 0;  // the run's real time when it began
    };

    std::vector<Played> played;
    // Seconds of real time by clip name; a clip not named here lasts clipSeconds.
    std::map<std::string, double, std::less<>> lengths;
    double clipSeconds = 1.0;

    // Its channels must not play after it is gone; stopping them is always safe.
    std::unique_ptr<SoundChannel> openChannel(const std::string& source) override;
    double lengthOf(std::string_view clip) const;

    // The output of a run whose backend brings none.
    static HeadlessSound& ofRun();

private:
    static inline ClassWide<std::shared_ptr<HeadlessSound>> runOutput{};
};

}  // namespace platform
