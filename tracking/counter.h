#pragma once

#include "textfield.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tracking {

// Decimal digits with an optional leading "-", within the 32-bit signed range.
// Anything else (empty text, "+", spaces, letters, too many digits) throws std::invalid_argument.
std::int32_t parseDecimal(std::string_view text);

// "-" for negatives, no "+", no leading zeros, no grouping.
std::string formatDecimal(std::int32_t value);

// Reads the field, adds delta, writes it back. Saturates at the 32-bit ends instead of
// wrapping, so a counter never jumps from the largest number to the most negative.
void stepCounter(TextField &field, int delta);

} // namespace tracking
