// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own, so that it overlaps the rest
// of start-up: every Qt program that uses fontconfig reads it before its first text, and
// that is the most of what a small program's start-up costs. Call wait() before the first
// text is measured, or Qt reads the configuration a second time alongside. Where Qt does not
// use fontconfig, it does nothing.
class FontConfigPreload
{
public:
    FontConfigPreload();
    ~FontConfigPreload() { wait(); }
    FontConfigPreload(const FontConfigPreload &) = delete;
    FontConfigPreload &operator=(const FontConfigPreload &) = delete;

    // Returns once the configuration is read.
    void wait();

private:
    std::thread m_reader;
};
