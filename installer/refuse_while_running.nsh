; The program's single-instance mutex: while it exists the program runs, and
; its files in use are neither replaced nor removed. A refusal says so in a
; box (none when silent) and in the exit code, 2.
!define INSTANCE_MUTEX "TovexQuill24"

!macro RefuseWhileRunning
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MUTEX}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_ICONSTOP|MB_OK "${PRODUCT} is running. Exit it and start again." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend
