; Instalador de Windows (NSIS). herramientas/windows.sh lo compila con:
;   makensis -DVERSION=... -DORIGEN=<carpeta con lo que se instala> -DNSH=<carpeta>
;            -DSALIDA=<instalador.exe>
; ORIGEN tiene alumnos.exe, alumnos-datos.exe, alumnos.ico, LEEME.txt, LICENCIA.txt e
; instalacion\; NSH los ficheros del arbol uno a uno (solo_lectura.nsh y desinstala.nsh), que
; hace windows.sh.
; Con /S instala sin preguntar. Los datos del usuario (%APPDATA%\alumnos) no se tocan nunca.
Unicode true
!include "MUI2.nsh"

Name "Antiguos alumnos ${VERSION}"
OutFile "${SALIDA}"
InstallDir "$PROGRAMFILES64\Alumnos"
InstallDirRegKey HKLM "Software\Alumnos" "Directorio"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
!define DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\Alumnos"

!define MUI_ICON "${ORIGEN}\alumnos.ico"
!define MUI_UNICON "${ORIGEN}\alumnos.ico"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\alumnos.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Function .onInit
  SetRegView 64
FunctionEnd
Function un.onInit
  SetRegView 64
FunctionEnd

Section "Programa"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${ORIGEN}\alumnos.exe"
  File "${ORIGEN}\alumnos-datos.exe"
  File "${ORIGEN}\alumnos.ico"
  File "${ORIGEN}\LEEME.txt"
  File "${ORIGEN}\LICENCIA.txt"
  File /r "${ORIGEN}\instalacion"
  ; El arbol de la instalacion es de solo lectura: el programa nunca escribe en el.
  SetFileAttributes "$INSTDIR\alumnos.exe" READONLY
  SetFileAttributes "$INSTDIR\alumnos-datos.exe" READONLY
  SetFileAttributes "$INSTDIR\alumnos.ico" READONLY
  SetFileAttributes "$INSTDIR\LEEME.txt" READONLY
  SetFileAttributes "$INSTDIR\LICENCIA.txt" READONLY
  !include "${NSH}\solo_lectura.nsh"

  CreateShortcut "$SMPROGRAMS\Antiguos alumnos.lnk" "$INSTDIR\alumnos.exe" "" \
      "$INSTDIR\alumnos.ico" 0 SW_SHOWNORMAL "" "Registro de antiguos alumnos"

  WriteUninstaller "$INSTDIR\desinstalar.exe"
  WriteRegStr HKLM "Software\Alumnos" "Directorio" "$INSTDIR"
  WriteRegStr HKLM "${DESINSTALAR}" "DisplayName" "Antiguos alumnos"
  WriteRegStr HKLM "${DESINSTALAR}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${DESINSTALAR}" "Publisher" "equipo de desarrollo"
  WriteRegStr HKLM "${DESINSTALAR}" "DisplayIcon" "$INSTDIR\alumnos.ico"
  WriteRegStr HKLM "${DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${DESINSTALAR}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKLM "${DESINSTALAR}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKLM "${DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKLM "${DESINSTALAR}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Antiguos alumnos.lnk"
  ; Solo lo que puso el instalador; %APPDATA%\alumnos (los datos) se queda como esta.
  !include "${NSH}\desinstala.nsh"
  SetFileAttributes "$INSTDIR\alumnos.exe" NORMAL
  SetFileAttributes "$INSTDIR\alumnos-datos.exe" NORMAL
  SetFileAttributes "$INSTDIR\alumnos.ico" NORMAL
  SetFileAttributes "$INSTDIR\LEEME.txt" NORMAL
  SetFileAttributes "$INSTDIR\LICENCIA.txt" NORMAL
  Delete "$INSTDIR\alumnos.exe"
  Delete "$INSTDIR\alumnos-datos.exe"
  Delete "$INSTDIR\alumnos.ico"
  Delete "$INSTDIR\LEEME.txt"
  Delete "$INSTDIR\LICENCIA.txt"
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${DESINSTALAR}"
  DeleteRegKey HKLM "Software\Alumnos"
SectionEnd
