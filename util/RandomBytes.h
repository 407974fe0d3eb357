#pragma once
// Cryptographically strong random bytes from the kernel (getrandom(2), the urandom pool).
// A call blocks only in the moments after boot before the pool was first seeded. There
// is no fallback to a weaker source: when the kernel cannot deliver, the caller hears so.

#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>
#include <vector>

namespace zul {

// Fills the whole buffer. Interrupted and short reads are continued. On failure the
// buffer is zeroed (no partly random bytes escape) and the kernel's error is returned;
// an empty error code means success.
std::error_code FillRandomBytes(std::span<std::uint8_t> buffer);

// n random bytes, or an empty vector when the system's random source fails.
std::vector<std::uint8_t> RandomBytes(std::size_t n);

} // namespace zul
