/*
 * Turns a step of an ad's life into an "ad" trace event with the fields service, kind and what.
 * Both entry points test tracing() before building the fields, so an untraced run skips that work.
 */
#include "platform/ads/ad_trace.h"

#include "platform/engine.h"

namespace platform {
namespace {

std::string_view eventName(AdEvent what) {
    switch (what) {
        case AdEvent::Requested:
            return "requested";
        case AdEvent::Loaded:
            return "loaded";
        case AdEvent::Failed:
            return "failed";
        case AdEvent::Shown:
            return "shown";
        case AdEvent::Closed:
            return "closed";
        case AdEvent::Rewarded:
            return "rewarded";
    }
    return "";
}

TraceFields fieldsOf(AdSource source, AdKind kind, AdEvent what) {
    return {
        {"service", adSourceName(source)}, {"kind", adKindName(kind)}, {"what", eventName(what)}};
}

}  // namespace

void traceAd(AdSource source, AdKind kind, AdEvent what) {
    Engine& run = engine();
    if (run.tracing())
        run.trace("ad", fieldsOf(source, kind, what));
}

void traceAdRequested(AdSource source, AdKind kind, const std::optional<std::string>& npa) {
    Engine& run = engine();
    if (!run.tracing())
        return;
    TraceFields fields = fieldsOf(source, kind, AdEvent::Requested);
    // The key is written even when the extra is absent, as null, so a reader can tell "not given"
    // from "0" or "1".
    fields["npa"] = npa ? TraceFields(*npa) : TraceFields(nullptr);
    run.trace("ad", std::move(fields));
}

}  // namespace platform
