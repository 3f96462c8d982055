// Telling a downloaded picture from what is none, damaged, or too large to draw.

#include "platform/net/picture_check.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/net/pictures.h"

namespace {

using web_testing::jpeg;
using web_testing::png;

TEST(PictureCheck, ReadsTheSizeOfWholePictures) {
    const platform::Loaded<platform::CheckedPicture> logo =
        platform::checkPicture(web_testing::logoBytes());
    ASSERT_TRUE(logo) << logo.error();
    EXPECT_EQ(logo->format, "PNG");
    EXPECT_EQ(logo->width, 512);
    EXPECT_EQ(logo->height, 176);

    // Width and height differ on purpose: a JPEG frame header stores the height first, and a
    // reader that swapped them would be caught here.
    const platform::Loaded<platform::CheckedPicture> photo = platform::checkPicture(jpeg(640, 480));
    ASSERT_TRUE(photo) << photo.error();
    EXPECT_EQ(photo->format, "JPEG");
    EXPECT_EQ(photo->width, 640);
    EXPECT_EQ(photo->height, 480);

    // The limit is inclusive: 4096 pixels a side pass, while the table below has 4097 refused.
    const platform::Loaded<platform::CheckedPicture> largest =
        platform::checkPicture(png(4096, 4096));
    EXPECT_TRUE(largest) << largest.error();
}

// Inverting all eight bits guarantees a different byte, 0x0F becoming 0xF0 for instance, and keeps
// the length. The text must not be empty, as there would be no middle byte.
std::string flippedInTheMiddle(std::string bytes) {
    bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
    return bytes;
}

struct Refused {
    const char* name;
    std::string bytes;
    std::string error;  // the beginning of the reason
};

class PictureCheckRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(PictureCheckRefuses, WithItsReason) {
    const platform::Loaded<platform::CheckedPicture> check =
        platform::checkPicture(GetParam().bytes);
    EXPECT_FALSE(check);
    // Compares only as much of the reason as the row gives. A reason shorter than that is cut at
    // its own end and fails the comparison instead of throwing.
    EXPECT_EQ(check.error().substr(0, GetParam().error.size()), GetParam().error) << check.error();
}

// Whole pictures that the rows below cut or alter. They stand before the table so that they are
// initialised before its rows use them.
const std::string kLogo = web_testing::logoBytes();
const std::string kJpeg = jpeg(64, 64);

// The cuts follow the formats. An empty IEND chunk takes 4 + 4 + 4 = 12 bytes, and a JPEG's end
// marker 2. Twelve bytes of the JPEG end inside its first segment, which claims 16 bytes from
// offset 4. The huge chunk claims 0x7FFFFFFF bytes with none behind it. Byte strings holding zeros
// need their explicit length, or they would stop at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Bytes, PictureCheckRefuses,
    ::testing::Values(
        Refused{"Nothing", "", "not a PNG or JPEG picture"},
        Refused{"Text", "<html>no picture</html>", "not a PNG or JPEG picture"},
        Refused{"PngSignatureAlone", kLogo.substr(0, 8), "a damaged PNG picture: it ends inside"},
        Refused{"PngCutShort", kLogo.substr(0, kLogo.size() / 2), "a damaged PNG picture"},
        Refused{"PngWithoutItsEnd", kLogo.substr(0, kLogo.size() - 12),
                "a damaged PNG picture: it ends inside"},
        Refused{"PngWithAByteChanged", flippedInTheMiddle(kLogo),
                "a damaged PNG picture: the checksum of a chunk does not hold"},
        Refused{"PngTooWide", png(4097, 16), "the picture is 4097x16 pixels; at most 4096x4096"},
        Refused{"PngEnormous", png(20000, 20000), "the picture is 20000x20000 pixels"},
        Refused{"PngWithoutPixels", png(0, 10), "a damaged PNG picture: it has no pixels"},
        Refused{"PngClaimingAHugeChunk",
                kLogo.substr(0, 8) + std::string("\x7F\xFF\xFF\xFFIHDR", 8),
                "a damaged PNG picture: it ends inside"},
        Refused{"JpegWithoutItsEnd", kJpeg.substr(0, kJpeg.size() - 2),
                "a damaged JPEG picture: it does not end"},
        Refused{"JpegCutInASegment", kJpeg.substr(0, 12), "a damaged JPEG picture"},
        Refused{"JpegWithoutAFrame",
                std::string("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\xFF\xD9", 14),
                "a damaged JPEG picture: it has no frame header"},
        Refused{"JpegEnormous", jpeg(5000, 300), "the picture is 5000x300 pixels"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
