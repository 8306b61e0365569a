# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# Run by CPack on the staged files of every package, after the other scripts that change
# them: each file and folder gets the release's date and the permissions a umask of 022
# gives, and the generators (the .deb's, the archives' gzip) take that date for their own
# time stamps, so that a package depends neither on when nor under which umask the tree was
# checked out and built.
set(epoch ${CPACK_PELLIMAR_SOURCE_DATE_EPOCH})
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
# Zip files keep local times.
set(ENV{TZ} UTC)
execute_process(COMMAND chmod -R u+rw,go=rX "${CPACK_TEMPORARY_DIRECTORY}"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d @${epoch} {} +
    COMMAND_ERROR_IS_FATAL ANY)
