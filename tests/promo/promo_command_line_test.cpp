// The command line's cross-promotion address, and the runner's refusal of a bad web file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/options.h"
#include "support/temp_dir.h"

namespace {

using starhop::app::parseOptions;

TEST(PromoUrlOption, TakesAWebBaseAddressAndRefusesOthers) {
    // Without the option there is no value, which the caller can tell apart from an address that
    // was given.
    EXPECT_EQ(parseOptions({})->promoUrl, std::nullopt);
    EXPECT_EQ(parseOptions({"--promo-url", "http://127.0.0.1:8080"})->promoUrl,
              "http://127.0.0.1:8080");
    // A slash at the end, another scheme, no scheme, and a space. The slash matters because
    // request paths begin with one, and joining the two would double it.
    for (const char* bad :
         {"http://127.0.0.1:8080/", "ftp://127.0.0.1", "127.0.0.1:8080", "http://x y"}) {
        const auto parsed = parseOptions({"--promo-url", bad});
        EXPECT_EQ(parsed.error().rfind("--promo-url needs an http or https address", 0), 0u) << bad;
    }
    // The option without its value is an error, not a silent default.
    EXPECT_FALSE(parseOptions({"--promo-url"}));
    EXPECT_NE(starhop::app::usage().find("--promo-url URL"), std::string::npos);
}

TEST(PromoUrlOption, RunnerRefusesABadWebFileNamingTheFileAndTheKey) {
    testing_support::TempDir dir{"starhop-promo"};
    const std::filesystem::path assets = dir.path() / "assets";
    std::filesystem::create_directories(assets);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the runner starts.
    std::ofstream(assets / "web.json")
        << R"({"promoBaseUrl": "gopher://x", "privacyUrls": ["", ""], "BrivaneId": ""})";
    // popen reads only standard output, so 2>&1 adds the error messages to it.
    const std::string command = "STARHOP_ASSETS_DIR=" + assets.string() + " " + STARHOP_BIN +
                                " --headless --memory-store --frames 1 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer;
    // Reads to the end before pclose, so the runner can't get stuck on a full pipe.
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // The exit code below has a meaning only if the process ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("assets/web.json: promoBaseUrl: expected an http or https address"),
              std::string::npos)
        << out;
}

}  // namespace
