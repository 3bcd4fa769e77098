/* Lists the visible top-level windows of the Wine session with the texts of their children, in
 * UTF-8: what a program that did not end in time is showing (a message box names its error).
 * Built for x86_64 and started with wine64, it runs at native speed beside the emulated
 * program. InternalGetWindowText reads the stored text without sending a message to the owner,
 * so a busy or stuck program cannot block the listing. */
#include <windows.h>

static void put(const WCHAR *text)
{
    char buffer[2048];
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL, NULL);
    DWORD written;
    if (size > 1)
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), buffer, (DWORD)(size - 1), &written, NULL);
}

static void describe(HWND window, const WCHAR *indent)
{
    WCHAR name[256] = L"", text[1024] = L"";
    GetClassNameW(window, name, 256);
    InternalGetWindowText(window, text, 1024);
    put(indent);
    put(name);
    put(L": ");
    put(text);
    put(L"\n");
}

static BOOL CALLBACK child(HWND window, LPARAM unused)
{
    (void)unused;
    if (IsWindowVisible(window))
        describe(window, L"    ");
    return TRUE;
}

static BOOL CALLBACK top(HWND window, LPARAM unused)
{
    DWORD process = 0;
    (void)unused;
    GetWindowThreadProcessId(window, &process);
    if (!IsWindowVisible(window) || process == GetCurrentProcessId())
        return TRUE;
    describe(window, L"  ");
    EnumChildWindows(window, child, 0);
    return TRUE;
}

int main(void)
{
    EnumWindows(top, 0);
    return 0;
}
