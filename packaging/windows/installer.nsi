; The program's installer: per machine into Program Files, with Start-menu entries and an
; uninstaller that removes what the installer put there. Built by cmake/WindowsBundle.cmake,
; which passes PROGRAM_NAME, PROGRAM_VERSION, PROGRAM_TITLE, BUNDLE_DIR and OUT_FILE.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "${PROGRAM_TITLE} ${PROGRAM_VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\${PROGRAM_NAME}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PROGRAM_NAME}"
!define START_MENU "$SMPROGRAMS\${PROGRAM_TITLE}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Program"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${BUNDLE_DIR}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "${START_MENU}"
  CreateShortcut "${START_MENU}\${PROGRAM_NAME}.lnk" "$INSTDIR\${PROGRAM_NAME}.exe"
  CreateShortcut "${START_MENU}\${PROGRAM_NAME} (demo).lnk" "$INSTDIR\${PROGRAM_NAME}.exe" "--demo"
  CreateShortcut "${START_MENU}\vcxctl (command prompt).lnk" "$SYSDIR\cmd.exe" '/k cd /d "$INSTDIR" && vcxctl.exe --help'
  CreateShortcut "${START_MENU}\Uninstall.lnk" "$INSTDIR\uninstall.exe"
  SetRegView 64
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PROGRAM_TITLE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PROGRAM_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Dorvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "${START_MENU}\${PROGRAM_NAME}.lnk"
  Delete "${START_MENU}\${PROGRAM_NAME} (demo).lnk"
  Delete "${START_MENU}\vcxctl (command prompt).lnk"
  Delete "${START_MENU}\Uninstall.lnk"
  RMDir "${START_MENU}"
  ; The folder is the installer's own: everything in it came from the bundle.
  RMDir /r "$INSTDIR"
  SetRegView 64
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
