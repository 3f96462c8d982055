#pragma once
// The trace as a file of JSON lines, or standard output.

#include <cstdio>
#include <string>

#include "platform/trace.h"

namespace starhop::app {

class TraceFile final : public platform::TraceSink {
public:
    // "-" is standard output. Check ok() before use.
    explicit TraceFile(const std::string& path);
    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    bool ok() const { return file_ != nullptr; }
    void write(const nlohmann::ordered_json& line) override;
    // Hands what was written to the file, so that a reader following it sees each frame's
    // lines once the frame has run.
    void flush();

private:
    std::FILE* file_ = nullptr;
    bool owned_ = false;
    std::string buffer_;
};

}  // namespace starhop::app
