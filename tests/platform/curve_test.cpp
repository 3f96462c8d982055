// Animation curves: straight lines between keys, the end values beyond them, and scene data
// that must give rising times.

#include "platform/curve.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/scene_error.h"

namespace {

using platform::Curve;

TEST(Curve, JoinsItsKeysWithStraightLinesAndHoldsItsEnds) {
    // Each key is a time and a value. At 0.25 the curve is halfway from 1 to 2, giving 1.5; at
    // 0.75 it is halfway from 2 to 0, giving 1. Times -3 and 7 lie outside the keys and take the
    // nearest end's value.
    const Curve curve({{0, 1}, {0.5f, 2}, {1, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 1.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(-3), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(7), 0);
}

TEST(Curve, OneKeyIsConstantAndNoKeyReadsZero) {
    EXPECT_FLOAT_EQ(Curve({{0.3f, 1.2f}}).Evaluate(0.9f), 1.2f);
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.5f), 0);
}

// Reads the text as a curve and returns the error's message, or "accepted", so a wrongly accepted
// curve shows up as a plain string mismatch. The text must be valid JSON: a parse error is not a
// SceneError and would escape the catch.
std::string refusal(const char* text) {
    Curve curve;
    platform::FieldContext at("scene.json: object \"ad\", BrivaneAdsUI.ScaleCurve");
    try {
        platform::FieldCodec<Curve>::read(nlohmann::json::parse(text), curve, at);
    } catch (const platform::SceneError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(Curve, SceneDataGivesKeysOfRisingTime) {
    Curve curve;
    platform::FieldContext at("scene.json: ");
    platform::FieldCodec<Curve>::read(nlohmann::json::parse("[[0, 1], [1, 2]]"), curve, at);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.5f);

    // Must match the context given in refusal(), which starts each message. A fault in one key
    // adds that key's index from zero, so [1] is the second key; a value that is no array has no
    // index.
    const std::string where = "scene.json: object \"ad\", BrivaneAdsUI.ScaleCurve";
    EXPECT_EQ(refusal("1"), where + ": expected an array of [time, value] keys, got 1");
    EXPECT_EQ(refusal("[[0, 1], [1]]"), where + "[1]: expected [time, value], got [1]");
    EXPECT_EQ(refusal("[[0, 1], [\"a\", 2]]"),
              where + "[1]: expected [time, value], got [\"a\",2]");
    // Equal times are refused as well as falling ones: each key must be strictly later than the
    // one before.
    EXPECT_EQ(refusal("[[0.5, 1], [0.5, 2]]"),
              where + "[1]: the key's time 0.5 must be later than the time of the key before it");
}

}  // namespace
