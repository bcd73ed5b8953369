; uninstall.exe: the uninstaller's front. An NSIS uninstaller copies itself
; away and runs the copy, so its own exit code is always 0 and a refusal
; made by the copy reaches nobody. This front stays where it is: it refuses
; while the program runs (exit code 2, the same box), and otherwise starts
; the uninstaller proper with the options it was given (/S) and ends.
;
; makensis -DPRODUCT="Tovex Quill24" -DVERSION_NUMBERS=1.21.0.0 -DICON=...\quill24.ico
;          -DCORE=uninstall-core.exe -DOUTFILE=...\uninstall.exe uninstall_front.nsi

Unicode true
Target amd64-unicode
RequestExecutionLevel admin
ManifestSupportedOS all

!ifndef PRODUCT | VERSION_NUMBERS | ICON | CORE | OUTFILE
  !error "PRODUCT, VERSION_NUMBERS, ICON, CORE and OUTFILE must be defined"
!endif

!addincludedir "${__FILEDIR__}"
!include LogicLib.nsh
!include FileFunc.nsh
!include refuse_while_running.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
Icon "${ICON}"
BrandingText "${PRODUCT}"
VIProductVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Uninstall"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Brel"

Function .onInit
  !insertmacro RefuseWhileRunning
  ${GetParameters} $1
  ClearErrors
  Exec '"$EXEDIR\${CORE}" $1'
  ; Quit from here would report 2 (aborted) by itself.
  ${If} ${Errors}
    SetErrorLevel 1
  ${Else}
    SetErrorLevel 0
  ${EndIf}
  Quit
FunctionEnd

; Never reached: .onInit always quits.
Section
SectionEnd
