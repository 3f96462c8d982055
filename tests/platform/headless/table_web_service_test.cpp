// The web service of tests: answers from its table a frame later, holds an answer back
// until told, fails an address it does not hold, and bounds and checks answers as the real
// one does.

#include "platform/headless/table_web_service.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/net/pictures.h"

namespace {

using platform::TableWebService;

TEST(TableWebService, AnswersAtTheNextDelivery) {
    TableWebService web;
    web.answer("http://offers.test/a", "hello");
    // The answer is already in the table, yet the request stays open until deliverEnded, so
    // callers meet the same delay as with a real download.
    auto request = web.getText("http://offers.test/a");
    EXPECT_FALSE(request->done());
    web.deliverEnded();
    ASSERT_TRUE(request->succeeded());
    EXPECT_EQ(request->text(), "hello");
    EXPECT_EQ(web.asked(), std::vector<std::string>{"http://offers.test/a"});
}

TEST(TableWebService, HeldBackAnswerComesWhenGiven) {
    TableWebService web;
    web.holdBack("http://offers.test/a");
    auto request = web.getText("http://offers.test/a");
    // Repeated deliveries must not finish a held request; it goes on counting as running until
    // answer() supplies its text.
    for (int i = 0; i < 5; ++i)
        web.deliverEnded();
    EXPECT_FALSE(request->done());
    EXPECT_EQ(web.running(), 1u);
    web.answer("http://offers.test/a", "late");
    web.deliverEnded();
    EXPECT_EQ(request->text(), "late");
}

TEST(TableWebService, FailsWhatItDoesNotHoldOrIsToldToFail) {
    TableWebService web;
    web.fail("http://offers.test/down", "HTTP 503");
    auto failing = web.getText("http://offers.test/down");
    // This address was never put in the table, so it fails as an unreachable host would. Only part
    // of the message is checked.
    auto unknown = web.getText("http://offers.test/elsewhere");
    web.deliverEnded();
    EXPECT_EQ(failing->error(), "HTTP 503");
    EXPECT_NE(unknown->error().find("Couldn't connect"), std::string::npos);
}

TEST(TableWebService, BoundsAndChecksAnswersAsTheNetworkDoes) {
    TableWebService web;
    // 1 << 20 is 1,048,576 bytes, exactly 1 MiB, so one byte more is the smallest answer over the
    // limit.
    web.answer("http://offers.test/big", std::string((1 << 20) + 1, 'x'));
    web.answer("http://offers.test/logo.png", web_testing::logoBytes());
    web.answer("http://offers.test/text.png", "no picture");
    auto big = web.getText("http://offers.test/big");
    auto logo = web.getPicture("http://offers.test/logo.png");
    auto text = web.getPicture("http://offers.test/text.png");
    web.deliverEnded();
    EXPECT_EQ(big->error(), "the answer is larger than 1 MiB");
    ASSERT_TRUE(logo->succeeded()) << logo->error();
    EXPECT_EQ(logo->picture().asset()->width, 512);
    EXPECT_EQ(text->error(), "not a PNG or JPEG picture");
    // A failed request gives an empty picture, which tests as false.
    EXPECT_FALSE(text->picture());
}

TEST(TableWebService, ARequestNobodyHoldsIsDroppedWithItsPicture) {
    TableWebService web;
    web.answer("http://offers.test/logo.png", web_testing::logoBytes());
    // The returned request is dropped at once, so nobody holds it when the delivery comes; the
    // service must not keep it running by itself.
    web.getPicture("http://offers.test/logo.png");
    web.deliverEnded();
    EXPECT_EQ(web.running(), 0u);
}

TEST(TableWebService, APictureWhosePixelsDoNotDecodeFailsAsItsDownload) {
    TableWebService web;
    std::vector<std::string> asked;
    // The decoder returns an empty string for success and otherwise the reason, which ends up
    // behind "the PNG picture cannot be decoded: " in the request's error. It also keeps a copy of
    // the bytes it was given, so the calls can be counted.
    web.decodePicturesWith([&asked](std::string_view bytes) -> std::string {
        asked.emplace_back(bytes);
        return bytes == web_testing::logoBytes() ? "" : "the pixel data ends early";
    });
    web.answer("http://offers.test/logo.png", web_testing::logoBytes());
    // This picture passes the format check, but its bytes are not the logo's, so the decoder above
    // refuses it. The text below fails the check itself and never gets that far: three requests,
    // two decodes.
    web.answer("http://offers.test/token.png", web_testing::png(16, 16));
    web.answer("http://offers.test/text.png", "no picture");
    auto logo = web.getPicture("http://offers.test/logo.png");
    auto token = web.getPicture("http://offers.test/token.png");
    auto text = web.getPicture("http://offers.test/text.png");
    web.deliverEnded();
    ASSERT_TRUE(logo->succeeded()) << logo->error();
    EXPECT_EQ(token->error(), "the PNG picture cannot be decoded: the pixel data ends early");
    // Passing the format check is not enough: when decoding fails, the request must hand out no
    // picture.
    EXPECT_FALSE(token->picture());
    EXPECT_EQ(text->error(), "not a PNG or JPEG picture");
    // Only what passed the check is decoded.
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
