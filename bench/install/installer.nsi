; The NSIS side of the installation benchmark: one section that puts the payload folder's tree
; into the install folder, nothing else (no uninstaller, no registry), so that it does what our
; package without wizard pages does. makensis is given:
;   -DPAYLOAD=<folder>  -DOUTFILE=<installer>  -DINSTDIR=<Windows folder>  [-DSOLID_LZMA]
; Without SOLID_LZMA every file is its own zlib stream (the timed installer, run with /S);
; with it, the whole payload is one LZMA stream (the size comparison).
Unicode true
Target amd64-unicode
!ifdef SOLID_LZMA
  SetCompressor /SOLID lzma
!else
  SetCompressor zlib
!endif

Name "Install benchmark"
OutFile "${OUTFILE}"
InstallDir "${INSTDIR}"
RequestExecutionLevel user
ShowInstDetails nevershow
Page instfiles

Section
  SetOutPath "$INSTDIR"
  File /r "${PAYLOAD}/*"
SectionEnd
