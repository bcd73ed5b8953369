; The installer of Tovex Quill24: the program, its dot-matrix font and the
; recorder simulator in Program Files, two Start-menu entries (the program,
; and the program in demo mode against the simulator), and an uninstaller
; registered with Windows. The program file carries the font too; it is
; installed beside the program here because users may not write to Program
; Files. The installer shows the program's icon and offers to run the
; program on its last page.
;
; makensis -DVERSION=1.21.00 -DVERSION_NUMBERS=1.21.0.0 -DPROGRAM=...\quill24.exe
;          -DSIMULATOR=...\quill24-sim.exe -DFONT=...\dotmatrix.ttf -DICON=...\quill24.ico
;          -DUNINSTALL_FRONT=...\uninstall.exe -DOUTFILE=...\quill24-setup-1.21.00.exe quill24.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!ifndef VERSION | VERSION_NUMBERS | PROGRAM | SIMULATOR | FONT | ICON | UNINSTALL_FRONT | OUTFILE
  !error "VERSION, VERSION_NUMBERS, PROGRAM, SIMULATOR, FONT, ICON, UNINSTALL_FRONT and OUTFILE must be defined"
!endif

!define PRODUCT "Tovex Quill24"
!define DEMO "${PRODUCT} Demo"
!define COMPANY "Brel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SETTINGS_KEY "Software\Brel\Tovex Quill24"
; The uninstaller proper, which uninstall.exe (uninstall_front.nsi) starts.
!define UNINSTALL_CORE "uninstall-core.exe"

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

!addincludedir "${__FILEDIR__}"
!include LogicLib.nsh
!include MUI2.nsh
!include refuse_while_running.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The installer runs with administrator rights; the program it offers to
; start is started by the desktop's shell instead, so it runs as the user
; who is logged on and keeps that user's preferences.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION RunProgramAsUser
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function RunProgramAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\quill24.exe"'
FunctionEnd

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
  File "/oname=uninstall.exe" "${UNINSTALL_FRONT}"
  WriteUninstaller "$INSTDIR\${UNINSTALL_CORE}"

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
  Delete "$INSTDIR\${UNINSTALL_CORE}"
  ; The front that started this copy may take a moment to end.
  StrCpy $1 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
    ${If} $1 >= 100
      ${Break}
    ${EndIf}
    Sleep 100
  ${Loop}
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The preferences of the user who uninstalls go too; the company key
  ; only when nothing else of it is left.
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Brel"
SectionEnd
