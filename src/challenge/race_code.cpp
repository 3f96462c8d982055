/*
 * Turns a race into a short text and back. Writing appends the fields to a byte vector, adds a
 * checksum and encodes the whole as letters; reading undoes these steps in reverse and lets
 * `RecordReader` parse the fields only once the checksum and the version have passed. The record
 * carries no field names, so writer and reader must handle the same fields in the same order, and
 * a change to one side needs the same change on the other. Bad input comes back as a refusal with
 * a reason, not as an exception.
 */
#include "challenge/race_code.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>

#include "platform/crc32.h"

namespace starhop {
namespace {

// The record, before base64: the version byte, then unsigned LEB128 numbers (the level, the
// seed, the draws, the skin, the place, the point order, the player, the computer racers),
// then the CRC-32 of everything before it, four bytes, least significant first. Moments are
// written as the gap from the one before them, which keeps most of them to two bytes.
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// More draws than this before a race would take the replay too long to catch up with.
constexpr std::uint64_t kMostDraws = std::uint64_t{1} << 24;
// Bounds both the skin and the planet picture as a count, so the highest index read is 255;
// `kMostPlaces` is itself a permitted value.
constexpr std::uint64_t kMostSkins = 256;
constexpr std::uint64_t kMostPlaces = 16;

// The size is given apart from the bytes so that the reader can sum the body while the four
// checksum bytes still follow it.
std::uint32_t checksum(const Bytes& bytes, std::size_t size) {
    return platform::crc32({reinterpret_cast<const char*>(bytes.data()), size});
}

// Seven bits go into each byte, lowest first, and the top bit says that another byte follows: 300
// becomes 0xAC 0x02. Zero still takes one byte.
void putNumber(Bytes& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// The count goes first, as nothing marks the end of the list: 500, 1200, 1200 is written as 3,
// 500, 700, 0. The moments must not decrease, or the unsigned gap would wrap to a huge number.
void putMoments(Bytes& out, const std::vector<std::uint32_t>& moments) {
    putNumber(out, moments.size());
    std::uint32_t previous = 0;
    for (std::uint32_t moment : moments) {
        assert(moment >= previous && "a racer's moments are kept in order");
        putNumber(out, moment - previous);
        previous = moment;
    }
}

void putRacer(Bytes& out, const RacerRecord& racer) {
    putMoments(out, racer.hops);
    putMoments(out, racer.deaths);
    // A revival comes after its death, so it is written as the time between them.
    putNumber(out, racer.revivals.size());
    // Revival i belongs to death i, so there must be at least as many deaths as revivals and none
    // may precede its death.
    for (std::size_t i = 0; i < racer.revivals.size(); ++i)
        putNumber(out, racer.revivals[i] - racer.deaths[i]);
    const std::uint32_t lastHop = racer.hops.empty() ? 0 : racer.hops.back();
    // 0 stands for no finish, so a real one is written one higher: a last hop at 5000 and a finish
    // at 5800 give 801. The finish must not come before the last hop. Widening before the addition
    // keeps the + 1 from wrapping.
    putNumber(out, racer.finish ? std::uint64_t{*racer.finish - lastHop} + 1 : 0);
}

std::string toBase64(const Bytes& bytes) {
    std::string text;
    // This is four thirds of the size rounded up, the exact length without padding: 4 bytes make 6
    // letters.
    text.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (n > 1)
            group |= std::uint32_t{bytes[i + 1]} << 8;
        if (n > 2)
            group |= bytes[i + 2];
        // n bytes fill n + 1 letters, and the bits left over in the last one stay zero, which the
        // reader insists on. The single byte 0x01 becomes "AQ".
        for (std::size_t k = 0; k <= n; ++k)
            text.push_back(kAlphabet[(group >> (18 - 6 * k)) & 0x3F]);
    }
    return text;
}

// Reads the record from the front; the first fault met is kept and everything after it
// reads as 0, so that a reader checks once, at the end.
class RecordReader {
public:
    explicit RecordReader(const Bytes& bytes) : bytes_(bytes) {}

    // Reads one number written by `putNumber` and refuses it above `most`, which is itself
    // allowed. After a fault it returns 0 without moving on, so callers may use the result as a
    // count or an index before they look at the fault.
    std::uint64_t number(std::string_view what, std::uint64_t most) {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            if (!fault_.empty())
                return 0;
            if (at_ >= bytes_.size())
                return fail(std::string(what) + " is cut off");
            // Nine bytes at most are taken, 63 bits in all, so the shift stays within the 64-bit
            // value.
            if (shift > 56)
                return fail(std::string(what) + " is too long a number");
            const std::uint8_t byte = bytes_[at_++];
            value |= std::uint64_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80))
                break;
        }
        if (value > most)
            return fail(std::string(what) + " is " + std::to_string(value) + ", more than " +
                        std::to_string(most));
        return value;
    }

    std::vector<std::uint32_t> moments(std::string_view what) {
        // The count is bounded before the loop, so a damaged one cannot make the list grow past
        // `kMostEntries`.
        const std::size_t count = number(std::string(what) + "'s count", RaceCode::kMostEntries);
        std::vector<std::uint32_t> out;
        std::uint64_t at = 0;
        for (std::size_t i = 0; i < count && fault_.empty(); ++i) {
            at += number(what, RaceCode::kLongestRaceMs);
            // Each gap may be within the limit while their sum is not: 3,000,000 and then 700,000
            // is refused. Testing at every step also keeps the cast to 32 bits lossless.
            if (at > RaceCode::kLongestRaceMs)
                return fail(std::string(what) + " lies past an hour"), out;
            out.push_back(static_cast<std::uint32_t>(at));
        }
        return out;
    }

    // Mirrors `putRacer` field by field; `who` only serves the fault's text.
    RacerRecord racer(const std::string& who) {
        RacerRecord racer;
        racer.hops = moments(who + "'s hops");
        racer.deaths = moments(who + "'s deaths");
        // Limiting the count to the number of deaths is what keeps `racer.deaths[i]` below within
        // range.
        const std::size_t revivals = number(who + "'s revivals", racer.deaths.size());
        for (std::size_t i = 0; i < revivals && fault_.empty(); ++i) {
            const std::uint64_t at =
                racer.deaths[i] + number(who + "'s revival", RaceCode::kLongestRaceMs);
            if (at > RaceCode::kLongestRaceMs)
                return fail(who + "'s revival lies past an hour"), racer;
            racer.revivals.push_back(static_cast<std::uint32_t>(at));
        }
        // The limit is one higher because the written finish is shifted by one to leave 0 for
        // none.
        const std::uint64_t finish = number(who + "'s finish", RaceCode::kLongestRaceMs + 1);
        if (finish > 0) {
            // Undoes the shift made in `putRacer`: 5000 + 801 - 1 gives 5800 again.
            const std::uint64_t at = (racer.hops.empty() ? 0 : racer.hops.back()) + finish - 1;
            if (at > RaceCode::kLongestRaceMs)
                return fail(who + "'s finish lies past an hour"), racer;
            racer.finish = static_cast<std::uint32_t>(at);
        }
        return racer;
    }

    bool atEnd() const { return at_ == bytes_.size(); }
    const std::string& fault() const { return fault_; }
    // Returns 0 so that a reading method can fail and return in one statement. A later fault is
    // often just a result of the first, so it does not replace it.
    std::uint64_t fail(std::string why) {
        if (fault_.empty())
            fault_ = std::move(why);
        return 0;
    }

private:
    // Only a reference is held, so the bytes must outlive the reader.
    const Bytes& bytes_;
    std::size_t at_ = 0;
    std::string fault_;
};

RaceCodeRead refuse(RaceCodeFault fault, const std::string& why) {
    return RaceCodeRead{.code = std::nullopt, .fault = fault, .why = "race code: " + why};
}

}  // namespace

std::string writeRaceCode(const RaceCode& code) {
    Bytes bytes;
    // The version is a plain byte at the very front, so it can be judged before anything else in
    // the record is parsed.
    bytes.push_back(static_cast<std::uint8_t>(RaceCode::kVersion));
    putNumber(bytes, static_cast<std::uint64_t>(code.finishedRaces));
    putNumber(bytes, code.seed);
    putNumber(bytes, code.draws);
    putNumber(bytes, static_cast<std::uint64_t>(code.planetPicture));
    putNumber(bytes, static_cast<std::uint64_t>(code.skin));
    putNumber(bytes, static_cast<std::uint64_t>(code.place));
    putNumber(bytes, code.pointOrder.size());
    for (int index : code.pointOrder)
        putNumber(bytes, static_cast<std::uint64_t>(index));
    putRacer(bytes, code.player);
    putNumber(bytes, code.bots.size());
    for (const RacerRecord& bot : code.bots)
        putRacer(bytes, bot);
    // Taken before its own four bytes are appended, so it covers the version byte and every field
    // but not itself.
    const std::uint32_t check = checksum(bytes, bytes.size());
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<std::uint8_t>(check >> (8 * k)));
    return toBase64(bytes);
}

RaceCodeRead readRaceCode(std::string_view text) {
    Bytes bytes;
    std::uint32_t group = 0;
    int bits = 0;
    std::size_t letters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        // Only letters count towards the limit, not the skipped spaces, whereas the position in
        // the message below counts every character of the text.
        if (++letters > RaceCode::kLongestText)
            return refuse(RaceCodeFault::tooLong,
                          "longer than " + std::to_string(RaceCode::kLongestText) + " characters");
        const std::size_t value = kAlphabet.find(c);
        if (value == std::string_view::npos)
            return refuse(RaceCodeFault::broken,
                          "character " + std::to_string(i + 1) + " is not one of a code's");
        // Fewer than eight bits are carried from letter to letter. For "AQ", A leaves six zero
        // bits; Q is 16 and makes twelve, of which the upper eight give the byte 1 and four zero
        // bits remain.
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
            group &= (1u << bits) - 1;
        }
    }
    // Base64 leaves 0, 2 or 4 bits over, all zero; 6 is a letter too many.
    if (bits == 6 || group != 0)
        return refuse(RaceCodeFault::broken, "its length or last letter is not a code's");
    // The version byte and four checksum bytes are the least there can be; the test also keeps the
    // subtraction below from wrapping.
    if (bytes.size() < 5)
        return refuse(RaceCodeFault::broken, "too short");

    const std::size_t body = bytes.size() - 4;
    std::uint32_t check = 0;
    for (int k = 0; k < 4; ++k)
        check |= std::uint32_t{bytes[body + static_cast<std::size_t>(k)]} << (8 * k);
    // Comes before the version test, so that a damaged version byte is reported as broken and not
    // as a newer game's code.
    if (check != checksum(bytes, body))
        return refuse(RaceCodeFault::broken, "its checksum does not match (cut or changed)");
    bytes.resize(body);
    if (bytes[0] > RaceCode::kVersion)
        return refuse(RaceCodeFault::newer, "version " + std::to_string(bytes[0]) +
                                                " is newer than this game's " +
                                                std::to_string(RaceCode::kVersion));
    if (bytes[0] == 0)
        return refuse(RaceCodeFault::broken, "version 0 does not exist");

    Bytes record(bytes.begin() + 1, bytes.end());
    RecordReader reader(record);
    RaceCode code;
    constexpr auto kMostInt = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    code.finishedRaces = static_cast<int>(reader.number("the level", kMostInt));
    code.seed = static_cast<std::uint32_t>(
        reader.number("the seed", std::numeric_limits<std::uint32_t>::max()));
    code.draws = reader.number("the draws", kMostDraws);
    code.planetPicture = static_cast<int>(reader.number("the planet picture", kMostSkins - 1));
    code.skin = static_cast<int>(reader.number("the skin", kMostSkins - 1));
    code.place = static_cast<int>(reader.number("the place", kMostPlaces));
    const std::size_t orderSize = reader.number("the point order", RaceCode::kMostEntries);
    std::vector<bool> seen(orderSize, false);
    for (std::size_t i = 0; i < orderSize && reader.fault().empty(); ++i) {
        // The loop runs only when `orderSize` is at least 1, so the limit cannot wrap. As many
        // distinct indexes as there are entries, each below that count, make a permutation.
        const auto index = static_cast<std::size_t>(reader.number("a point", orderSize - 1));
        // After a failed read the index is 0, so the fault is tested first lest point 0 be called
        // a duplicate.
        if (reader.fault().empty() && seen[index])
            reader.fail("point " + std::to_string(index) + " comes twice in the point order");
        seen[index] = true;
        code.pointOrder.push_back(static_cast<int>(index));
    }
    code.player = reader.racer("the player");
    const std::size_t bots = reader.number("the computer racers", RaceCode::kMostBots);
    for (std::size_t i = 0; i < bots && reader.fault().empty(); ++i)
        code.bots.push_back(reader.racer("computer racer " + std::to_string(i + 1)));
    if (reader.fault().empty() && !reader.atEnd())
        reader.fail("it goes on after its last racer");
    // One test covers every read above, since the first fault was kept; the half-filled `code` is
    // dropped here.
    if (!reader.fault().empty())
        return refuse(RaceCodeFault::broken, reader.fault());
    // `RaceCodeFault` has no value for success, so callers must go by whether `code` is set.
    return RaceCodeRead{.code = std::move(code), .fault = RaceCodeFault::broken, .why = {}};
}

}  // namespace starhop
