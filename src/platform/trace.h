#pragma once
// The runner's trace: one JSON line per observable event. The engine stamps each line with
// the frame and the real time; emitters give the event name and its fields.

#include <nlohmann/json.hpp>
#include <string_view>

namespace platform {

using TraceFields = nlohmann::ordered_json;

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void write(const nlohmann::ordered_json& line) = 0;
};

}  // namespace platform
