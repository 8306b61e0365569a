// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "fontconfigpreload.h"

#include <system_error>

#ifdef PELLIMAR_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontConfigPreload::FontConfigPreload()
{
#ifdef PELLIMAR_FONTCONFIG
    try {
        m_reader = std::thread([] { FcInit(); });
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
