/*
 * Writes a text report when a fatal signal strikes, then lets the signal end the process as usual.
 * installFatalSignalReport fills gPrepared and only then sets the handlers, so the handler finds
 * its path and buffers ready and need not allocate or lock. The mutex orders installing and
 * removing among threads; the handler never takes it. Text and civilFromEpoch serve both the
 * handler and crashReportName, so they must keep to what a signal handler may do.
 */
#include "platform/desktop/fatal_signal_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <mutex>

namespace platform {
namespace {
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr int kMaxFrames = 64;

// Everything the handler touches, in static storage and filled before it can run.
struct Prepared {
    char path[PATH_MAX];
    char header[160];
    void* frames[kMaxFrames];
    // The actions found at installation, in the order of kFatalSignals, for removeLocked to put
    // back.
    struct sigaction previous[std::size(kFatalSignals)];
    bool installed;
};
Prepared gPrepared;
// Set by the first handler to run and cleared only by a new installation, so one installation
// writes at most one report.
std::atomic_flag gWriting = ATOMIC_FLAG_INIT;
std::mutex gInstallMutex;

// Returns literals only, which makes it usable in the handler, where strsignal is not.
const char* signalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGBUS:
            return "SIGBUS";
    }
    return "signal";
}

// Appends to a fixed buffer without allocating, for use inside the handler.
class Text {
public:
    Text(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    // What does not fit is cut off, and no terminator is written; callers must go by length().
    Text& add(const char* text) {
        while (*text != '\0' && length_ < capacity_)
            buffer_[length_++] = *text++;
        return *this;
    }
    // Pads with zeros up to width digits, the sign not counted: 7 with width 2 gives 07, and -5
    // with width 3 gives -005.
    Text& add(long number, int width = 1) {
        char digits[24];
        int count = 0;
        const bool negative = number < 0;
        // Negated as unsigned, since the lowest long has no positive counterpart.
        unsigned long rest = negative ? 0UL - static_cast<unsigned long>(number)
                                      : static_cast<unsigned long>(number);
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0 && count < static_cast<int>(sizeof digits));
        if (negative)
            add("-");
        for (int pad = count; pad < width; ++pad)
            add("0");
        // The digits were gathered from the last to the first, so they are copied backwards.
        while (count > 0 && length_ < capacity_)
            buffer_[length_++] = digits[--count];
        return *this;
    }
    std::size_t length() const { return length_; }

private:
    char* buffer_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

struct CivilTime {
    long year;
    int month, day, hour, minute, second;
};

// Calendar arithmetic by hand: gmtime_r is not among the calls a signal handler may make.
CivilTime civilFromEpoch(long seconds) {
    long days = seconds / 86400;
    long rest = seconds % 86400;
    // Division rounds towards zero, so times before 1970 need a step back: -1 gives day 0 and rest
    // -1, corrected to day -1 and 86399, which is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    // Days counted in 400-year eras starting on 1 March 0000, so that leap days fall last.
    days += 719468;
    // 146097 days make 400 years; the shift for negative days rounds the era down instead of
    // towards zero. Example: 951782400 s is day 11016, shifted 730484, so era 4 and day 146096 of
    // it, the era's last.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. In the example (146096 - 100 + 4 - 1) / 365
    // gives year 399 of the era, and the next line day 365 of that year.
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and five of them from March on make 153 days. Day 365 gives
    // month 11, then day 29 and month 2.
    const long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year: 399 + 1600 + 1 makes the example 29 February 2000.
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year,
            month,
            day,
            static_cast<int>(rest / 3600),
            static_cast<int>(rest % 3600 / 60),
            static_cast<int>(rest % 60)};
}

// write may take only part of the data, hence the loop. An error ends it quietly, leaving the
// report short.
void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written <= 0)
            return;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

void onFatalSignal(int signal) {
    // A second thread dying at the same time finds the default action already back.
    if (!gWriting.test_and_set()) {
        // The file is created only here, so a run without a crash leaves none.
        const int fd = ::open(gPrepared.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            const CivilTime t = civilFromEpoch(static_cast<long>(now.tv_sec));
            Text header(gPrepared.header, sizeof gPrepared.header);
            header.add("starhop crash report\nsignal: ")
                .add(signalName(signal))
                .add(" (")
                .add(signal)
                .add(")\ntime: ")
                .add(t.year, 4)
                .add("-")
                .add(t.month, 2)
                .add("-")
                .add(t.day, 2)
                .add("T")
                .add(t.hour, 2)
                .add(":")
                .add(t.minute, 2)
                .add(":")
                .add(t.second, 2)
                .add("Z\nbacktrace:\n");
            // Written before the stack is walked, so signal and time are in the file even if the
            // walk itself crashes.
            writeAll(fd, gPrepared.header, header.length());
            // backtrace_symbols_fd writes straight to the file, whereas backtrace_symbols would
            // allocate its result.
            const int frames = ::backtrace(gPrepared.frames, kMaxFrames);
            ::backtrace_symbols_fd(gPrepared.frames, frames, fd);
            ::close(fd);
        }
    }
    // SA_RESETHAND has put the default action back; the signal raised here is held until
    // the handler returns and then ends the process with its usual status.
    ::raise(signal);
}

// The caller holds gInstallMutex. Without an installation it does nothing, so that empty previous
// actions are never set.
void removeLocked() {
    if (!gPrepared.installed)
        return;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        ::sigaction(kFatalSignals[i], &gPrepared.previous[i], nullptr);
    gPrepared.installed = false;
}
}  // namespace

// Fixed widths make the names sort by time, as in crash-20000229T000000Z-1234.txt; the process
// number keeps apart two runs of the same second.
std::string crashReportName() {
    const CivilTime t = civilFromEpoch(static_cast<long>(::time(nullptr)));
    char name[64];
    Text text(name, sizeof name - 1);
    text.add("crash-")
        .add(t.year, 4)
        .add(t.month, 2)
        .add(t.day, 2)
        .add("T")
        .add(t.hour, 2)
        .add(t.minute, 2)
        .add(t.second, 2)
        .add("Z-")
        .add(static_cast<long>(::getpid()))
        .add(".txt");
    return std::string(name, text.length());
}

bool installFatalSignalReport(const std::filesystem::path& reportFile) {
    std::lock_guard lock(gInstallMutex);
    const std::string path = reportFile.string();
    // Equal length is refused too, as the terminator needs a place. The test comes before anything
    // is changed, so a refused path leaves an earlier installation at work.
    if (path.size() >= sizeof gPrepared.path)
        return false;
    // Otherwise a second installation would save this handler as the previous action, and removing
    // could never bring the original back. It also keeps the handler from reading a path that is
    // half copied.
    removeLocked();
    std::memcpy(gPrepared.path, path.c_str(), path.size() + 1);
    // The first backtrace loads the unwinder, which allocates: never let that happen in
    // the handler.
    void* warmUp[2];
    ::backtrace(warmUp, 2);
    gWriting.clear();

    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    // No other signal is held during the handler. A different fatal signal raised inside it enters
    // the handler anew, finds gWriting set and goes straight to the raise, so a crash while
    // reporting still ends the process.
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        [[maybe_unused]] const int result =
            ::sigaction(kFatalSignals[i], &action, &gPrepared.previous[i]);
        assert(result == 0);
    }
    gPrepared.installed = true;
    return true;
}

void removeFatalSignalReport() {
    std::lock_guard lock(gInstallMutex);
    removeLocked();
}

}  // namespace platform
