@echo off
rem 演示软件的主程序
echo 欢迎使用演示软件！
echo 安装文件夹：%~dp0
pause
