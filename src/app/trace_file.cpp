/*
 * Writes each trace entry as one line of JSON and closes only a stream that it opened itself.
 */
#include "app/trace_file.h"

namespace starhop::app {

TraceFile::TraceFile(const std::string& path) {
    if (path == "-") {
        file_ = stdout;
    } else {
        // An existing file is emptied; null after a failed open is what ok() reports.
        file_ = std::fopen(path.c_str(), "w");
        owned_ = true;
    }
}

TraceFile::~TraceFile() {
    if (!file_)
        return;
    std::fflush(file_);
    if (owned_)
        std::fclose(file_);
}

void TraceFile::write(const nlohmann::ordered_json& line) {
    buffer_ = line.dump();
    buffer_ += '\n';
    std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
}

void TraceFile::flush() {
    std::fflush(file_);
}

}  // namespace starhop::app
