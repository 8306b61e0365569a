// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The die as the classic rules state it, written out step by step and sharing no code with
// the program's, so that tests can follow a roll sequence of any length.
class ClassicDie
{
public:
    std::uint32_t draw(std::uint32_t range)
    {
        m_state = m_state * 134775813u + 1u; // unsigned arithmetic wraps modulo 2^32
        return std::uint32_t((std::uint64_t(m_state) * range) >> 32);
    }

    int roll()
    {
        for (;;) {
            const int face = int(draw(140) % 7);
            if (face != 0)
                return face;
        }
    }

private:
    std::uint32_t m_state = 0;
};
