// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Built with the program's own compile flags, for release.hardening: a read into a
// destination whose size the compiler sees, of a length it does not, which glibc's
// fortification turns into a checked call. The program itself may have no such read.

#include <cstdio>

int main(int argc, char *[])
{
    char line[16];
    if (!std::fgets(line, argc * 8, stdin))
        return 1;
    return std::puts(line) < 0;
}
