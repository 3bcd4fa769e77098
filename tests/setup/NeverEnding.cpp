// A program that a package opens after installation and that never ends, as a product's own
// program does: an unattended setup must not wait for it.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Sleep(INFINITE);
    return 0;
}
