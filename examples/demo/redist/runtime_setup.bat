@echo off
rem 演示运行库的安装程序：记下已安装，之后的安装不再运行它
reg add "HKCU\Software\DemoSoft\Runtime" /v Installed /t REG_DWORD /d 1 /f >nul
