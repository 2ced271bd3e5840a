; The Windows installer, built by the Windows build with makensis (cmake/windows_installer.cmake).
; It takes the switches the client's self-update passes, which are Inno Setup's:
;   /CURRENTUSER (the default) or /ALLUSERS, /SUPPRESSMSGBOXES, /VERYSILENT (or /SILENT, or
;   NSIS's /S), /NORESTART (never reboots anyway), /LOG="file"
; and writes the installation record the client reads to tell its install scope. The uninstaller
; takes the scope switches, the silent ones and /PURGE (also remove the user's data).
;
; makensis -DVERSION=a.b.c.d -DPROGRAM=zentlow.exe -DASSETS=zev/assets -DICON=zentlow.ico
;          -DOUTFILE=ZentlowInstaller.exe zentlow.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
; Per-user installs need no administrator; a per-machine install asks for one itself (onInit).
RequestExecutionLevel user

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"

!define PRODUCT "Zentlow"
!define PUBLISHER "Zentlow"
!define PROGRAM_FILE "zentlow.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\{6A1F2C3D-7B4E-4C5A-9D8E-0F1A2B3C4D5E}_is1"
!define SCHEME_KEY "Software\Classes\zentlow"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The client's hidden window; WM_CLOSE to it quits the client as taskkill does, records written.
!define CLIENT_WINDOW_CLASS "ZentlowTerminationWindow"
!define CLIENT_QUIT_PATIENCE_TENTHS 600

Name "${PRODUCT}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var AllUsers
Var LogFile
Var ClientWasRunning
Var Arguments
Var Purge

; --- Shared by the installer and the uninstaller (makensis wants "un." names for the latter) ---

; Inno Setup's quiet switches both mean silent here: there is no progress-only mode. A silent run
; shows no message box, so /SUPPRESSMSGBOXES has nothing more to suppress.
!macro SILENT_SWITCH PARAMETERS SWITCH
  ClearErrors
  ${GetOptions} ${PARAMETERS} "${SWITCH}" $1
  ${IfNot} ${Errors}
    SetSilent silent
  ${EndIf}
!macroend

!macro SHARED_FUNCTIONS PREFIX
; Appends one line to the /LOG file (Debian's makensis has no logging build of its own).
Function ${PREFIX}Log
  Exch $0
  Push $1
  DetailPrint $0
  ${If} $LogFile != ""
    ClearErrors
    FileOpen $1 $LogFile a
    ${IfNot} ${Errors}
      FileSeek $1 0 END
      FileWriteUTF16LE /BOM $1 "$0$\r$\n"
      FileClose $1
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; The switches both programs share: scope, silence, the log file.
Function ${PREFIX}ReadSwitches
  Push $0
  Push $1
  ${GetParameters} $0
  StrCpy $AllUsers 0
  ClearErrors
  ${GetOptions} $0 "/ALLUSERS" $1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  !insertmacro SILENT_SWITCH $0 "/VERYSILENT"
  !insertmacro SILENT_SWITCH $0 "/SILENT"
  StrCpy $LogFile ""
  ClearErrors
  ${GetOptions} $0 "/LOG=" $1
  ${IfNot} ${Errors}
    StrCpy $LogFile $1
  ${Else}
    ClearErrors
    ${GetOptions} $0 "/LOG" $1
    ${IfNot} ${Errors}
      StrCpy $LogFile "$TEMP\${PRODUCT} Setup Log.txt"
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Per user: the current user's hive and folders; per machine: the machine's, in the 64-bit view.
Function ${PREFIX}SelectScope
  SetRegView 64
  ${If} $AllUsers = 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; A per-machine install needs an administrator: without one, run again elevated and end here.
Function ${PREFIX}ElevateForAllUsers
  ${If} $AllUsers = 1
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
      Push "Per-machine install: starting again as administrator."
      Call ${PREFIX}Log
      ExecShell "runas" "$EXEPATH" "$Arguments"
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; Asks a running client to quit (as taskkill does) and waits until it has written its records
; and its program file is free to replace.
Function ${PREFIX}CloseClient
  Push $0
  Push $1
  StrCpy $ClientWasRunning 0
  FindWindow $0 "${CLIENT_WINDOW_CLASS}"
  ${If} $0 <> 0
    StrCpy $ClientWasRunning 1
    Push "Asking the running client to quit."
    Call ${PREFIX}Log
    SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    StrCpy $1 0
    ${Do}
      Sleep 100
      IntOp $1 $1 + 1
      FindWindow $0 "${CLIENT_WINDOW_CLASS}"
      ${If} $1 >= ${CLIENT_QUIT_PATIENCE_TENTHS}
        ${Break}
      ${EndIf}
    ${LoopUntil} $0 = 0
    ${If} $0 = 0
      Push "The client quit."
    ${Else}
      Push "The client did not quit; its files may be in use."
    ${EndIf}
    Call ${PREFIX}Log
  ${EndIf}
  ; The process ends a moment after its window; until then its program file is locked.
  StrCpy $1 0
  ${DoWhile} ${FileExists} "$INSTDIR\${PROGRAM_FILE}"
    ClearErrors
    FileOpen $0 "$INSTDIR\${PROGRAM_FILE}" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    ${If} $1 >= ${CLIENT_QUIT_PATIENCE_TENTHS}
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $1 $1 + 1
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd
!macroend

!insertmacro SHARED_FUNCTIONS ""
!insertmacro SHARED_FUNCTIONS "un."

; --- The installer ---

Function .onInit
  ${GetParameters} $Arguments
  Call ReadSwitches
  Call SelectScope
  ${If} $AllUsers = 1
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${EndIf}
  ; An update goes where the last install of the same scope went.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "Inno Setup: App Path"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
  Push "${PRODUCT} ${VERSION} installer started: $CMDLINE"
  Call Log
  Call ElevateForAllUsers
FunctionEnd

Section "Zentlow"
  ${If} $AllUsers = 1
    Push "Installing for all users into $INSTDIR."
  ${Else}
    Push "Installing for the current user into $INSTDIR."
  ${EndIf}
  Call Log
  Call CloseClient

  SetOutPath "$INSTDIR"
  SetOverwrite on
  File "/oname=${PROGRAM_FILE}" "${PROGRAM}"
  SetOutPath "$INSTDIR\zev\assets"
  File "${ASSETS}\*.wav"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  Push "Installed the program files."
  Call Log

  ${If} $AllUsers = 1
    StrCpy $0 "/ALLUSERS"
  ${Else}
    StrCpy $0 "/CURRENTUSER"
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Inno Setup: App Path" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_FILE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" $0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" $0 /VERYSILENT'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  Push "Wrote the installation record."
  Call Log

  ; zentlow:// links (sign-in, the Assistant) reach the client, which hands them to the running one.
  WriteRegStr SHCTX "${SCHEME_KEY}" "" "URL:Zentlow"
  WriteRegStr SHCTX "${SCHEME_KEY}" "URL Protocol" ""
  WriteRegStr SHCTX "${SCHEME_KEY}\DefaultIcon" "" '"$INSTDIR\${PROGRAM_FILE}",0'
  WriteRegStr SHCTX "${SCHEME_KEY}\shell\open\command" "" '"$INSTDIR\${PROGRAM_FILE}" "%1"'
  WriteRegStr SHCTX "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\${PROGRAM_FILE}"'
  Push "Registered the zentlow:// scheme and the start with Windows."
  Call Log

  ; An update restarts the client it closed; an install the user ran by hand starts it too.
  ${If} $ClientWasRunning = 1
  ${OrIfNot} ${Silent}
    Exec '"$INSTDIR\${PROGRAM_FILE}"'
    Push "Started the client."
    Call Log
  ${EndIf}
  Push "Installation finished."
  Call Log
SectionEnd

; --- The uninstaller ---

Function un.onInit
  ${GetParameters} $Arguments
  Call un.ReadSwitches
  Call un.SelectScope
  StrCpy $Purge 0
  ClearErrors
  ${GetOptions} $Arguments "/PURGE" $0
  ${IfNot} ${Errors}
    StrCpy $Purge 1
  ${EndIf}
  Call un.ElevateForAllUsers
FunctionEnd

Section "Uninstall"
  Push "Removing ${PRODUCT} from $INSTDIR."
  Call un.Log
  Call un.CloseClient
  Delete "$INSTDIR\${PROGRAM_FILE}"
  Delete "$INSTDIR\zev\assets\*.wav"
  RMDir "$INSTDIR\zev\assets"
  RMDir "$INSTDIR\zev"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${SCHEME_KEY}"
  DeleteRegValue SHCTX "${RUN_KEY}" "${PRODUCT}"
  Push "Removed the program, its installation record, the zentlow:// scheme and the start with Windows."
  Call un.Log

  ; The user's settings and records stay for a later install unless asked otherwise.
  ${IfNot} ${Silent}
  ${AndIf} $Purge = 0
    MessageBox MB_YESNO|MB_DEFBUTTON2 "Also remove your Zentlow settings and records?" /SD IDNO IDNO keep_data
    StrCpy $Purge 1
    keep_data:
  ${EndIf}
  ${If} $Purge = 1
    SetShellVarContext current
    RMDir /r "$LOCALAPPDATA\Zentlow.com"
    Push "Removed the user's data."
    Call un.Log
  ${EndIf}
SectionEnd
