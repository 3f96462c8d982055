/*
 * Reads a piecewise linear curve at a time and builds one from scene data. Evaluate relies on
 * strictly rising times, which the constructor asserts and the codec enforces with an error that
 * names the bad key.
 */
#include "platform/curve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace platform {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    assert(std::adjacent_find(keys_.begin(), keys_.end(), [](CurveKey a, CurveKey b) {
               return !(a.time < b.time);
           }) == keys_.end());
}

float Curve::Evaluate(float time) const {
    if (keys_.empty())
        return 0;
    // Written as a negation so that a NaN time also ends here, with the first value, and never
    // reaches the search.
    if (!(time > keys_.front().time))
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // Both ends are dealt with above, so a later key and one before it exist. With keys [0, 1] and
    // [0.5, 2], time 0.25 is half along and gives 1.5.
    auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& b = *after;
    const CurveKey& a = *(after - 1);
    const float along = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * along;
}

void FieldCodec<Curve>::read(const nlohmann::json& value, Curve& out, FieldContext& at) {
    constexpr std::string_view shape = "an array of [time, value] keys";
    if (!value.is_array())
        at.fail(expected(shape, value));
    std::vector<CurveKey> keys;
    keys.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto step = at.element(i);
        const nlohmann::json& key = value[i];
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number())
            at.fail(expected("[time, value]", key));
        const float time = key[0].get<float>();
        const float v = key[1].get<float>();
        if (!std::isfinite(time) || !std::isfinite(v))
            at.fail(expected("finite numbers", key));
        // Compared as floats, as the curve keeps them: two times that differ only as doubles are
        // refused here.
        if (!keys.empty() && !(time > keys.back().time))
            at.fail("the key's time " + describeValue(key[0]) +
                    " must be later than the time of the key before it");
        keys.push_back({time, v});
    }
    out = Curve(std::move(keys));
}

}  // namespace platform
