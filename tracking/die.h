// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tracking {

// A 32-bit linear congruential generator that always starts from state 0, so every run
// of the program rolls the same sequence.
class Generator
{
public:
    // A whole number in [0, range): the upper 32 bits of state * range.
    std::uint32_t draw(std::uint32_t range);

private:
    // Modulus 0 means 2^32.
    std::linear_congruential_engine<std::uint32_t, 134775813u, 1u, 0u> m_engine {0u};
};

// One six-sided die roll, 1 to 6, drawn from range 140 = 7 * 20 with multiples of 7 discarded.
int rollDie(Generator &generator);

// The program's one generator, shared by every roll of the process.
Generator &processGenerator();

// Rolls the process's die: the face as the text the field shows.
std::string roll();

} // namespace tracking
