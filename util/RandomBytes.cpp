/*
 * Fills buffers from getrandom, looping until the whole span is written; RandomBytes wraps that
 * fill and reports any failure as an empty vector instead of an error code.
 */
#include "util/RandomBytes.h"

#include <algorithm>
#include <cerrno>
#include <sys/random.h>

namespace zul {

std::error_code FillRandomBytes(std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = getrandom(buffer.data() + done, buffer.size() - done, 0);
        // Zero bytes or an error ends the loop unless the call was interrupted, in which case the
        // same remaining span is requested again.
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            // A kernel that answers with nothing would make us spin; treat it as broken.
            const int error = got < 0 ? errno : EIO;
            std::fill(buffer.begin(), buffer.end(), std::uint8_t(0));
            return {error, std::generic_category()};
        }
        done += std::size_t(got);
    }
    return {};
}

std::vector<std::uint8_t> RandomBytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    if (FillRandomBytes(bytes))
        bytes.clear();
    return bytes;
}

} // namespace zul
