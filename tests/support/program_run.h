#pragma once
// Runs the real program for a test and keeps what it printed and how it ended.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// `prefix` goes before the program (e.g. environment settings); stderr passes through
// `errFile`.
inline ProgramResult runProgram(const std::string& prefix, const std::string& args,
                                const std::filesystem::path& errFile) {
    std::string command = prefix + " " + STARHOP_BIN + " " + args + " 2>" + errFile.string();
    ProgramResult result;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        result.out.append(buffer.data(), n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::ostringstream text;
    text << in.rdbuf();
    result.err = text.str();
    return result;
}

}  // namespace testing_support
