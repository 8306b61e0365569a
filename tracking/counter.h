// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tracking {

// Decimal digits with an optional leading "-", within the 32-bit signed range.
// Anything else (empty text, "+", spaces, letters, too many digits) throws std::invalid_argument.
std::int32_t parseDecimal(std::string_view text);

// "-" for negatives, no "+", no leading zeros, no grouping.
std::string formatDecimal(std::int32_t value);

// The text a counter shows after one step of delta from text. Saturates at the 32-bit ends
// instead of wrapping, so a counter never jumps from the largest number to the most negative.
std::string stepCounter(std::string_view text, int delta);

} // namespace tracking
