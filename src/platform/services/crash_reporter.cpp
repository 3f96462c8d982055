/*
 * Turns a dependency status into log text and supplies one shared reporter with empty methods for
 * runs without a service.
 */
#include "platform/services/crash_reporter.h"

namespace platform {
namespace {
class NoCrashReporter final : public CrashReporter {
public:
    // The continuation is dropped uncalled, so a caller must not wait for it.
    void checkDependencies(std::function<void(DependencyStatus)>) override {}
    void startReporting() override {}
};

const char* codeText(DependencyStatus::Code code) {
    switch (code) {
        case DependencyStatus::Code::Available:
            return "available";
        case DependencyStatus::Code::DirectoryUnusable:
            return "directory unusable";
        case DependencyStatus::Code::DirectoryNotWritable:
            return "directory not writable";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "unknown";
}
}  // namespace

std::string DependencyStatus::text() const {
    std::string text = codeText(code);
    if (!detail.empty())
        text += " (" + detail + ")";
    return text;
}

CrashReporter& CrashReporter::none() {
    static NoCrashReporter absent;
    return absent;
}

}  // namespace platform
