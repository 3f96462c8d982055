/*
 * Takes each request from its start to its end. start registers it and passes a transfer to the
 * backend, end checks the answer on whatever thread brings it and queues it, and deliverEnded
 * finishes the request on the frame loop's thread. The queue is what the threads hand over, under
 * endedMutex_; running_, nextId_ and the sprites have no lock and belong to the frame loop's
 * thread.
 */
#include "platform/net/web_service.h"

#include "platform/net/web_address.h"

namespace platform {

void WebRequest::finish(std::string error, std::string text, Sprite picture) {
    done_ = true;
    error_ = std::move(error);
    text_ = std::move(text);
    picture_ = picture;
}

std::shared_ptr<const WebRequest> WebService::getText(const std::string& url,
                                                      std::optional<double> timeoutSeconds) {
    return start(WebRequest::Kind::Text, url, timeoutSeconds);
}

std::shared_ptr<const WebRequest> WebService::getPicture(const std::string& url,
                                                         std::optional<double> timeoutSeconds) {
    return start(WebRequest::Kind::Picture, url, timeoutSeconds);
}

std::shared_ptr<const WebRequest> WebService::start(WebRequest::Kind kind, const std::string& url,
                                                    std::optional<double> timeoutSeconds) {
    auto request = std::make_shared<WebRequest>(kind, url);
    const bool picture = kind == WebRequest::Kind::Picture;
    Transfer transfer{.id = nextId_++,
                      .url = url,
                      .timeoutSeconds = timeoutSeconds,
                      .limit = picture ? kPictureLimit : kTextLimit,
                      .picture = picture};
    // running_ holds the request weakly, so a caller that drops its pointer gives up the answer.
    running_.emplace(transfer.id, request);
    // Addresses come from web answers too: only the web is ever asked.
    if (!isWebAddress(url))
        end(transfer, Refused{"not an http or https address: \"" + shownAddress(url) + "\""});
    else
        begin(transfer);
    // Even a refused address is not done yet here: its failure waits in the queue for deliverEnded
    // like any other answer.
    return request;
}

void WebService::end(const Transfer& transfer, Answer answer) {
    // Tested before the picture check, so an oversized answer is neither walked nor decoded. An
    // answer of exactly the limit passes; the shift turns bytes into MiB, 8388608 into 8.
    if (answer && answer->size() > transfer.limit)
        answer =
            Refused{"the answer is larger than " + std::to_string(transfer.limit >> 20) + " MiB"};
    CheckedPicture picture;
    if (transfer.picture && answer) {
        const Loaded<CheckedPicture> checked = checkPicture(*answer);
        if (!checked) {
            answer = Refused{checked.error()};
        } else {
            picture = *checked;
            if (decoder_)
                if (std::string why = decoder_(*answer); !why.empty())
                    answer =
                        Refused{"the " + picture.format + " picture cannot be decoded: " + why};
        }
    }
    // Taken only after checking and decoding, so a slow picture does not hold up the frame loop.
    std::lock_guard lock(endedMutex_);
    ended_.push_back({transfer.id, std::move(answer), std::move(picture)});
}

void WebService::deliverEnded() {
    std::vector<Ended> ended;
    {
        // Swapping the queue out keeps the lock short: the pictures below are written to files
        // without it. Answers that come in meanwhile wait for the next call.
        std::lock_guard lock(endedMutex_);
        ended.swap(ended_);
    }
    for (Ended& item : ended) {
        auto it = running_.find(item.id);
        if (it == running_.end())
            continue;
        // The locked pointer keeps the request alive through finish. The entry is erased even when
        // the caller has gone, so running() still falls.
        std::shared_ptr<WebRequest> request = it->second.lock();
        running_.erase(it);
        // Nobody waits for it any more: its picture is not worth keeping.
        if (!request)
            continue;
        Answer& answer = item.answer;
        if (!answer) {
            request->finish(answer.error(), {}, {});
        } else if (request->kind() == WebRequest::Kind::Picture) {
            const Loaded<Sprite> sprite = sprites_.add(*answer, item.picture);
            // A picture that passed the check may still fail to be kept; the reason then becomes
            // the request's error. On success error() is empty, which is what succeeded() goes by.
            request->finish(sprite.error(), {}, sprite ? *sprite : Sprite{});
        } else {
            request->finish({}, std::move(*answer), {});
        }
    }
}

}  // namespace platform
