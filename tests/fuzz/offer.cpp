// The start-screen offer on an answer of the fuzzer's: the offer service answers the
// loader's request with the text, the offer window reads its caption, link and picture,
// and its picture, when the answer names the one the table holds, is the game's logo.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "platform/headless/table_web_service.h"
#include "platform/net/pictures.h"
#include "promo/promo_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string logo = web_testing::logoBytes();
    const std::string base = "http://offers.test";
    auto table = std::make_unique<platform::TableWebService>(promo_testing::configFor(base));
    table->answer(base + starhop::BrivaneAds::RequestPath(promo_testing::kBrivaneId, "English"),
                  fuzzing::textOf(data, size));
    table->answer(base + "/picture.png", logo);
    promo_testing::PromoRun run(std::move(table));
    run.start();
    // The offer comes a frame after its request, its picture a frame after that.
    run.frames(4);
    return 0;
}
