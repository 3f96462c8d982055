#pragma once
// The runner's `ad` trace event: one line for each step of an ad's life. Nothing is
// written unless the current run is traced.

#include <optional>
#include <string>

#include "platform/ads/ad_kind.h"

namespace platform {

enum class AdEvent { Requested, Loaded, Failed, Shown, Closed, Rewarded };

void traceAd(AdSource source, AdKind kind, AdEvent what);
// A request's line also carries its "npa" extra, null when it has none.
void traceAdRequested(AdSource source, AdKind kind, const std::optional<std::string>& npa);

}  // namespace platform
