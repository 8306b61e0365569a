// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "counter.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

namespace tracking {

std::int32_t parseDecimal(std::string_view text)
{
    std::int32_t value = 0;
    const char *const end = text.data() + text.size();
    // from_chars takes no "+" and no spaces, and is locale-free; it must also use every character.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc {} || stop != end || text.empty()) {
        throw std::invalid_argument(
            "'" + std::string(text) + "' is not a whole number from -2147483648 to 2147483647");
    }
    return value;
}

std::string formatDecimal(std::int32_t value)
{
    char digits[std::numeric_limits<std::int32_t>::digits10 + 3];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, result.ptr);
}

std::string stepCounter(std::string_view text, int delta)
{
    using Limits = std::numeric_limits<std::int32_t>;
    const std::int64_t sum = std::int64_t {parseDecimal(text)} + delta;
    return formatDecimal(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max())));
}

} // namespace tracking
