// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "die.h"

#include "counter.h"

namespace tracking {

std::uint32_t Generator::draw(std::uint32_t range)
{
    return static_cast<std::uint32_t>((std::uint64_t {m_engine()} * range) >> 32);
}

int rollDie(Generator &generator)
{
    for (;;) {
        if (const int face = static_cast<int>(generator.draw(140) % 7); face != 0)
            return face;
    }
}

Generator &processGenerator()
{
    static Generator generator;
    return generator;
}

std::string roll()
{
    return formatDecimal(rollDie(processGenerator()));
}

} // namespace tracking
