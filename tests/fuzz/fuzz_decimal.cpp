// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// libFuzzer target for tracking::parseDecimal and tracking::formatDecimal: every text is
// judged by a reference written here, digit by digit, from the grammar itself.

#include "tracking/counter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t top = 2147483647;
constexpr std::int64_t bottom = -2147483648LL;

// An optional "-", then one or more ASCII digits, the value from -2147483648 to 2147483647.
std::optional<std::int64_t> reference(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Past both ends already; stopping here also keeps the sum from overflowing.
        if (magnitude > -bottom)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > top)
        return std::nullopt;
    return value;
}

// The one spelling of an accepted text's value: no leading zeros, and no "-" before zero.
std::string canonical(std::string_view text)
{
    const bool negative = text.front() == '-';
    std::string_view digits = text.substr(negative ? 1 : 0);
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return (negative && digits != "0" ? "-" : "") + std::string(digits);
}

[[noreturn]] void fail(const char *what, std::string_view text)
{
    std::fprintf(stderr, "%s for the %zu-byte text \"", what, text.size());
    for (const char c : text)
        std::fprintf(
            stderr, c >= ' ' && c <= '~' ? "%c" : "\\x%02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\"\n");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int64_t> expected = reference(text);

    std::optional<std::int32_t> parsed;
    try {
        parsed = tracking::parseDecimal(text);
    } catch (const std::invalid_argument &) { }

    if (parsed.has_value() != expected.has_value())
        fail(parsed ? "accepted, but the grammar rejects it,"
                    : "rejected, but the grammar allows it,",
            text);
    if (!parsed)
        return 0;
    if (*parsed != *expected)
        fail("read as the wrong value", text);
    if (tracking::formatDecimal(*parsed) != canonical(text))
        fail("written back in a form that is not canonical", text);
    return 0;
}
