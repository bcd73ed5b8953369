; The installer of Tovex Quill24: the program, its dot-matrix font and the
; recorder simulator in Program Files, two Start-menu entries (the program,
; and the program in demo mode against the simulator), and an uninstaller
; registered with Windows. The program file carries the font too; it is
; installed beside the program here because users may not write to Program
; Files.
;
; makensis -DVERSION=1.21.00 -DVERSION_NUMBERS=1.21.0.0 -DPROGRAM=...\quill24.exe
;          -DSIMULATOR=...\quill24-sim.exe -DFONT=...\dotmatrix.ttf
;          -DOUTFILE=...\quill24-setup-1.21.00.exe quill24.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!ifndef VERSION | VERSION_NUMBERS | PROGRAM | SIMULATOR | FONT | OUTFILE
  !error "VERSION, VERSION_NUMBERS, PROGRAM, SIMULATOR, FONT and OUTFILE must be defined"
!endif

!define PRODUCT "Tovex Quill24"
!define DEMO "${PRODUCT} Demo"
!define COMPANY "Brel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SETTINGS_KEY "Software\Brel\Tovex Quill24"
; The program's single-instance mutex: files in use are not replaced.
!define INSTANCE_MUTEX "TovexQuill24"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COMPANY}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!macro RefuseWhileRunning
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MUTEX}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_ICONSTOP|MB_OK "${PRODUCT} is running. Exit it and start again." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

!include LogicLib.nsh

Function .onInit
  SetRegView 64
  !insertmacro RefuseWhileRunning
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro RefuseWhileRunning
FunctionEnd

Section "Program"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=quill24.exe" "${PROGRAM}"
  File "/oname=dotmatrix.ttf" "${FONT}"
  File "/oname=quill24-sim.exe" "${SIMULATOR}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\quill24.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\${DEMO}.lnk" "$INSTDIR\quill24.exe" "--demo"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quill24.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${DEMO}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  ; Only what this installer put there: a folder the user filled is kept.
  Delete "$INSTDIR\quill24.exe"
  Delete "$INSTDIR\dotmatrix.ttf"
  Delete "$INSTDIR\quill24-sim.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The preferences of the user who uninstalls go too; the company key
  ; only when nothing else of it is left.
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Brel"
SectionEnd
