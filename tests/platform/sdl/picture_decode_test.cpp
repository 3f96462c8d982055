// The window's own decoder tells pictures whose pixels decode from those that only look
// like pictures: whole chunks and segments around pixel data that is not there.

#include <gtest/gtest.h>

#include <string>

#include "platform/net/picture_check.h"
#include "platform/net/pictures.h"
#include "platform/sdl/picture.h"

namespace {

struct Bytes {
    const char* name;
    std::string bytes;
    bool decodes;
};

class PictureDecode : public ::testing::TestWithParam<Bytes> {};

TEST_P(PictureDecode, SaysWhyPixelsDoNotDecode) {
    ASSERT_TRUE(platform::checkPicture(GetParam().bytes).ok()) << "passes the check first";
    const std::string why = platform::sdl::pictureDecodeError(GetParam().bytes);
    if (GetParam().decodes)
        EXPECT_EQ(why, "");
    else
        EXPECT_NE(why, "");
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureDecode,
    ::testing::Values(Bytes{"TheLogo", web_testing::logoBytes(), true},
                      Bytes{"PngWithoutPixels", web_testing::png(16, 16), false},
                      Bytes{"JpegWithoutPixels", web_testing::jpeg(16, 16), false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
