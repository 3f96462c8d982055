#pragma once
// One HTTP GET as game code sees it: started through the run's WebService, then polled
// once a frame until done(). It ends in step 1 of a frame, on the frame loop's thread, so
// everything it holds stays put for the rest of that frame.

#include <string>

#include "platform/scene/sprite.h"

namespace platform {

class WebRequest {
public:
    enum class Kind { Text, Picture };

    WebRequest(Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    Kind kind() const { return kind_; }
    const std::string& url() const { return url_; }

    bool done() const { return done_; }
    // Why the request failed: the network's or the server's word, an answer too large, or
    // a picture that is none. Empty while it runs and when it succeeded.
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // The answer of a text request that succeeded.
    const std::string& text() const { return text_; }
    // The picture of a picture request that succeeded, as a sprite of its whole size.
    Sprite picture() const { return picture_; }

private:
    friend class WebService;
    void finish(std::string error, std::string text, Sprite picture);

    Kind kind_;
    std::string url_;
    bool done_ = false;
    std::string error_;
    std::string text_;
    Sprite picture_;
};

}  // namespace platform
