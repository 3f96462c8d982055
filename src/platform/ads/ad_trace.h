#pragma once
// The runner's `ad` trace event: one line for each step of an ad's life. Nothing is
// written unless the current run is traced.

#include "platform/ads/ad_kind.h"

namespace platform {

class AdRequest;

enum class AdEvent { Requested, Loaded, Failed, Shown, Closed, Rewarded };

void traceAd(AdSource source, AdKind kind, AdEvent what);
// A request's line also carries its "npa" extra, null when it has none or when the service
// loads on its own without a request.
void traceAdRequested(AdSource source, AdKind kind, const AdRequest* request);

}  // namespace platform
