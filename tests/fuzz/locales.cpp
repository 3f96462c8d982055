// The locales reader on a locales file of the fuzzer's: the table is read at the start of
// a run, then every language's name and a text of each language are looked up, as the
// language window and the texts of a scene do.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "localization/localizator.h"
#include "support/test_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzzing::runFolder() / "locales.json";
    testing_support::writeBytes(file, fuzzing::textOf(data, size));

    testing_support::TestEngine run{{}, false};
    starhop::Localizator::ReadAtProgramStart(file);
    for (const std::string& language : {"en", "ru", "ar", "ja"}) {
        starhop::Localizator::GetTextValue("Language", language);
        starhop::Localizator::GetTextValue("Start", language);
    }
    starhop::Localizator::GetLanguages();
    return 0;
}
