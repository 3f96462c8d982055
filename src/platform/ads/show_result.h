#pragma once
// How a rewarded video ended, as either advertising service reports it. Only a finished
// video earns its reward.

namespace platform {

enum class ShowResult { Failed, Skipped, Finished };

}  // namespace platform
