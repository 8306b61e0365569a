# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# The Windows packages: a 64-bit installer (NSIS) and a portable zip. Included by the
# top-level CMakeLists.txt before CPack.
set(CPACK_GENERATOR NSIS ZIP)
# The setup's own script, NSIS.template.in, in place of CPack's.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
# The folder in the user's programs folder or in Program Files, and the name in Add/Remove
# Programs.
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pellimar)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Pellimar)
# The installer's and uninstaller's titles: "Pellimar 1.0 Setup", "Pellimar 1.0 Uninstall".
set(CPACK_NSIS_PACKAGE_NAME "Pellimar ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME Pellimar)
# Sharp at every display scale: Windows would otherwise stretch the setup's pages.
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# Debian's makensis builds 32-bit installers unless told otherwise, and those need 32-bit
# Windows support to run. Then what Explorer shows of the setup and the uninstaller, and the
# check for a running board that both make before they touch a file: Windows keeps a running
# program's files, so a setup would leave them as they were and an uninstaller would leave
# them without itself. The board holds a named mutex while it runs. The installer keeps no
# file's date, as CPack writes one of its files at packaging time; the installed files are
# dated when they are installed.
string(CONCAT CPACK_NSIS_DEFINES [=[
  Target amd64-unicode
  SetDateSave off
  VIProductVersion ]=] "${PROJECT_VERSION}.0.0" [=[

  VIAddVersionKey /LANG=1033 ProductName "Pellimar"
  VIAddVersionKey /LANG=1033 CompanyName "Brindlex"
  VIAddVersionKey /LANG=1033 FileDescription "Pellimar Setup"
  VIAddVersionKey /LANG=1033 LegalCopyright "Copyright (c) 2026 Brindlex"
  VIAddVersionKey /LANG=1033 FileVersion "]=] "${PROJECT_VERSION}" [=["
  VIAddVersionKey /LANG=1033 ProductVersion "]=] "${PROJECT_VERSION}" [=["

  !macro CloseRunningBoards
    board_check:
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\Pellimar-Board") p .r0'
      IntPtrCmp $0 0 board_none
      System::Call 'kernel32::CloseHandle(p r0)'
      IfSilent board_refuse
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Pellimar is running. Close every Pellimar board, then click Retry." IDRETRY board_check
    board_refuse:
      SetErrorLevel 2
      Abort "Pellimar is running."
    board_none:
  !macroend
]=])
# An installed version is removed first, once no board runs: CPack's own way of doing that
# comes before the check, and stops a silent setup on a message box when the uninstaller
# refuses.
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS [=[
  !insertmacro CloseRunningBoards
  ReadRegStr $0 SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellimar" "UninstallString"
  StrCmp $0 "" previous_none
    ReadRegStr $1 SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellimar" "InstallLocation"
    StrCmp $1 "" 0 +2
      StrCpy $1 $INSTDIR
    ExecWait '$0 /S _?=$1' $2
    IntCmp $2 0 previous_none
      MessageBox MB_OK|MB_ICONSTOP "The installed Pellimar could not be removed." /SD IDOK
      SetErrorLevel 2
      Quit
  previous_none:
]=])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro CloseRunningBoards")
# The Add/Remove Programs entry as Settings > Apps reads it: where, how large (in KiB), and
# that there is nothing to modify or repair, as numbers.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  WriteRegStr SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellimar" "InstallLocation" "$INSTDIR"
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellimar" "NoModify" 1
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellimar" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellimar" "EstimatedSize" $0
]=])
# The Start menu gets the board alone, in no folder of its own: Windows lists the uninstaller
# in Settings > Apps.
set(CPACK_NSIS_CREATE_ICONS_EXTRA [=[
  CreateShortCut "$SMPROGRAMS\Pellimar.lnk" "$INSTDIR\pellimar.exe"
]=])
set(CPACK_NSIS_DELETE_ICONS_EXTRA [=[
  Delete "$SMPROGRAMS\Pellimar.lnk"
]=])
set(CPACK_NSIS_MUI_FINISHPAGE_RUN pellimar.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME pellimar.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/pellimar.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/pellimar.ico)
set(CPACK_RESOURCE_FILE_LICENSE ${PELLIMAR_WINDOWS_LICENSE})
# The file names, one for each generator.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-names.cmake)
