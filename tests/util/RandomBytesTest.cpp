#include "util/RandomBytes.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/time.h>

namespace zul {
namespace {

bool AllZero(std::span<const std::uint8_t> b) {
    return std::all_of(b.begin(), b.end(), [](std::uint8_t x) { return x == 0; });
}

TEST(RandomBytes, FillsBuffersOfEverySize) {
    for (const std::size_t n : {0u, 1u, 255u, 256u, 257u, 4096u, 1u << 20}) {
        std::vector<std::uint8_t> a(n), b(n);
        EXPECT_FALSE(FillRandomBytes(a)) << n;
        EXPECT_FALSE(FillRandomBytes(b)) << n;
        if (n >= 32) {
            // 2^-256 chance of a false alarm; a fill that stops early leaves zeros at the end.
            EXPECT_FALSE(AllZero(std::span(a).last(32))) << n;
            EXPECT_NE(a, b) << n;
        }
    }
}

TEST(RandomBytes, VectorForm) {
    const std::vector<std::uint8_t> bytes = RandomBytes(64);
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_FALSE(AllZero(bytes));
    EXPECT_TRUE(RandomBytes(0).empty());
}

void IgnoreAlarm(int) {}

// Large requests may come back short or fail with EINTR when a signal arrives; a timer
// that fires every 50 microseconds makes that likely, and the buffer must still be full.
TEST(RandomBytes, SurvivesSignalsDuringLargeReads) {
    struct sigaction action {};
    action.sa_handler = IgnoreAlarm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: interrupted calls return to us
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    itimerval timer{{0, 50}, {0, 50}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &timer, nullptr), 0);

    std::vector<std::uint8_t> big(16u << 20);
    const std::error_code error = FillRandomBytes(big);

    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_FALSE(error) << error.message();
    for (std::size_t at = 0; at < big.size(); at += 1u << 16)
        EXPECT_FALSE(AllZero(std::span(big).subspan(at, 32))) << "at " << at;
}

} // namespace
} // namespace zul
