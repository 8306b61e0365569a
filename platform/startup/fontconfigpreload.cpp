// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "fontconfigpreload.h"

#include <system_error>

#ifdef PELLIMAR_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

FontConfigPreload::FontConfigPreload()
{
#ifdef PELLIMAR_FONTCONFIG
    try {
        m_reader = std::thread([] { FcInit(); });
#ifdef __linux__
        // Linux may queue a new thread on its maker's core and leave it there, up to a
        // scheduler tick, while the maker runs on; in half of the start-ups measured, the
        // reading then began only when start-up had to wait for it. Kept off this core, it
        // begins at once on another.
        cpu_set_t cores;
        const int here = sched_getcpu();
        if (here >= 0 && sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 1) {
            CPU_CLR(here, &cores);
            pthread_setaffinity_np(m_reader.native_handle(), sizeof cores, &cores);
        }
#endif
    } catch (const std::system_error &) {
        // Without a thread, Qt reads the configuration itself when it needs it.
    }
#endif
}

void FontConfigPreload::wait()
{
    if (m_reader.joinable())
        m_reader.join();
}
