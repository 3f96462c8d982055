#pragma once
// The command line of starhop: what a run is asked to do.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tappers.h"
#include "platform/ads/ad_behaviour.h"
#include "platform/loaded.h"

namespace starhop::app {

struct Options {
    bool help = false;
    bool headless = false;
    int fps = 60;
    std::optional<std::string> storePath;  // none: the player's own store
    bool memoryStore = false;
    std::vector<std::pair<std::string, int>> stored;  // --set, in the order given
    // --set-each-race: stored again before every scene load, so every race starts from them
    std::vector<std::pair<std::string, int>> storedEachRace;
    // The device language by its English name: --lang, else parseOptions takes English for
    // the headless runner and the environment's locale for the window and screenshots.
    std::string language = "English";
    std::optional<unsigned> seed;
    std::optional<unsigned> shuffleSeed;  // the point data's shuffle; none: the strong source
    std::optional<std::string> scriptPath;
    std::optional<std::string> tracePath;  // "-" is standard output
    std::optional<double> seconds;
    std::optional<long> frames;
    bool autoplay = false;
    std::optional<TapperChoice> tapper;   // who decides the autoplay's hops; none: its own look
    bool continueByVideo = false;         // the autoplay continues from the last chance
    platform::AdBehaviour ads;            // what the simulated ad services do
    std::optional<long> races;            // stop after this many races have ended
    std::optional<std::string> promoUrl;  // the cross-promotion base address, over web.json's
    bool frameTime = false;               // print the time the headless run's frames took
    // A friend's race code for the first race; the game reads it (and may refuse it).
    std::optional<std::string> raceCode;
    // The screen that the runner's script and autoplay tap on, in points: --size, the
    // window's default.
    int screenWidth = 540;
    int screenHeight = 960;
};

// Refused, naming the option, for a command line the game cannot run by.
platform::Loaded<Options> parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace starhop::app
