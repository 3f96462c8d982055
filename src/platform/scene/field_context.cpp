/*
 * Keeps the path of steps into a scene value and writes it out when a value is refused. Reading
 * code holds a Step for each member or element it enters, and the path shrinks again as those
 * steps go out of scope. fail() joins the place and the path with the message and throws.
 */
#include "platform/scene/field_context.h"

#include <cassert>

#include "platform/outside_limits.h"
#include "platform/scene/scene_document.h"
#include "platform/scene/scene_error.h"

namespace platform {
namespace {
// Longer values are shortened in messages; the file still has the whole value.
constexpr std::size_t kShownLength = 40;
}  // namespace

void FieldContext::fail(std::string_view message) const {
    throw SceneError(location() + ": " + std::string(message));
}

std::string FieldContext::location() const {
    std::string shown = document_ ? document_->placeOf(object_) + ", " : where_;
    // With no step taken, a lead such as `race.json: object "generator", ` loses its trailing
    // comma and space.
    if (path_.empty()) {
        // `where` is written to lead a path; without one its separator goes.
        while (!shown.empty() &&
               (shown.back() == ' ' || shown.back() == ',' || shown.back() == ':'))
            shown.pop_back();
        return shown;
    }
    for (std::size_t i = 0; i < path_.size(); ++i) {
        const PathStep& step = path_[i];
        if (step.element != kMember) {
            shown += '[';
            shown += std::to_string(step.element);
            shown += ']';
            continue;
        }
        // Only a member after another step gets a dot, so the steps a, 2, b read as a[2].b.
        if (i > 0)
            shown += '.';
        shown += step.member;
    }
    return shown;
}

FieldContext::Step FieldContext::member(std::string_view name) {
    path_.push_back({.member = name});
    // The index of the new step is also the path's length before it, which the Step restores when
    // it goes.
    return Step(*this, path_.size() - 1);
}

FieldContext::Step FieldContext::element(std::size_t index) {
    path_.push_back({.member = {}, .element = index});
    return Step(*this, path_.size() - 1);
}

FieldResolver& FieldContext::resolver() const {
    assert(resolver_ && "only component fields refer to the catalogue or to objects");
    return *resolver_;
}

std::string describeValue(const nlohmann::json& value) {
    std::string shown = value.dump();
    if (shown.size() <= kShownLength)
        return shown;
    if (value.is_array())
        shown = "an array of " + std::to_string(value.size()) + " values";
    else if (value.is_object())
        shown = "an object";
    else {
        // A text of 60 plain characters dumps as 62 with its quotes; 36 stay and four are added,
        // making 40 with the quote closed.
        shown.resize(kShownLength - 4);
        shown += "...\"";
    }
    return shown;
}

std::string quoted(std::string_view text) {
    return echoedInQuotes(text);
}

std::string expected(std::string_view what, const nlohmann::json& got) {
    return "expected " + std::string(what) + ", got " + describeValue(got);
}

}  // namespace platform
