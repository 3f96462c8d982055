#pragma once
// An animation curve: values keyed by time, joined by straight lines. Before the first key
// it reads the first key's value and after the last the last one's, so a curve authored
// over a phase from 0 to 1 is safe to read anywhere. A curve without keys reads 0.
//
// In scene data a curve is an array of [time, value] keys with strictly rising times:
//     "ScaleCurve": [[0, 1], [0.5, 1.15], [1, 1]]

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/scene/field_codec.h"

namespace platform {

struct CurveKey {
    float time = 0;
    float value = 0;
};

class Curve {
public:
    Curve() = default;
    // The times rise strictly; asserted.
    explicit Curve(std::vector<CurveKey> keys);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<CurveKey> keys_;
};

template <>
struct FieldCodec<Curve> {
    static void read(const nlohmann::json& value, Curve& out, FieldContext& at);
};

}  // namespace platform
