// player.dll: the background music of a setup, over the system's MCI devices.
//
// StartPlay opens the file and starts it with an end notification, then returns. The
// notification reaches a hidden message-only window on the caller's thread, so it arrives
// through the caller's own message pump. A tune that ends normally is reported through the
// caller's callback, which answers with Resume to play it again: the music loops. A device that
// reports a failure is closed and never retried; otherwise a machine without a sound device
// (where every play fails at once) would spin replaying.
//
// A tune that goes to the audio output is not even opened while the system has no active
// audio output: its play could only fail, and failing is not free. The MCI wave driver starts
// a thread for every play and the sound layer its device and notification threads, even to
// report that there is no device. Under 32-bit Wine emulated by qemu, a thread started in the
// setup's process, even one, now and then left the setup's main thread running on another
// thread's environment block, and the setup crashed or stalled, still holding the music file.
// So the output is looked for through the endpoint enumerator, which starts no thread, and not
// through waveOutGetNumDevs, which starts the sound layer's notification thread.
//
// The caller must call StopPlay before unloading the library: the window's procedure lives here.

#include <windows.h>

#include <mmdeviceapi.h>
#include <mmsystem.h>

#include <cwctype>
#include <string_view>
#include <string>

#include "core/AnsiString.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

typedef void(__stdcall *TPlayCallback)(void *user);

constexpr wchar_t WindowClassName[] = L"SetupKitPlayerNotify";
constexpr wchar_t Alias[] = L"setupkit_music";
constexpr UINT CodePage936 = 936;

// The program plays one tune at a time, so the library keeps one player.
struct TPlayer {
    HWND Window = nullptr;
    MCIDEVICEID Device = 0; // 0 while no device is open
    TPlayCallback Callback = nullptr;
    void *User = nullptr;
} Player;

HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

MCIERROR Send(const std::wstring &command, HWND notify = nullptr)
{
    return mciSendStringW(command.c_str(), nullptr, 0, notify);
}

bool PlayFromStart() { return Send(std::wstring(L"play ") + Alias + L" from 0 notify", Player.Window) == 0; }

void CloseDevice()
{
    if (Player.Device) {
        Send(std::wstring(L"close ") + Alias); // nothing to do if closing fails
        Player.Device = 0;
    }
}

void OnNotify(WPARAM flags, LPARAM device)
{
    // A notification queued for a device closed since then is not ours to act on.
    if (!Player.Device || static_cast<MCIDEVICEID>(device) != Player.Device)
        return;
    switch (flags) {
    case MCI_NOTIFY_SUCCESSFUL:
        if (Player.Callback)
            Player.Callback(Player.User);
        break;
    case MCI_NOTIFY_FAILURE:
        CloseDevice();
        break;
    default:
        // Aborted or superseded: a later command replaced this play and brings its own
        // notification, or the device was stopped on purpose. Either way, no restart.
        break;
    }
}

LRESULT CALLBACK NotifyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MM_MCINOTIFY) {
        OnNotify(wParam, lParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool CreateNotifyWindow()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = NotifyWindowProc;
    windowClass.hInstance = Instance();
    windowClass.lpszClassName = WindowClassName;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    Player.Window = CreateWindowExW(0, WindowClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance(), nullptr);
    return Player.Window != nullptr;
}

void DestroyNotifyWindow()
{
    if (Player.Window) {
        DestroyWindow(Player.Window);
        Player.Window = nullptr;
    }
    // A class registered by a library outlives the library unless it is unregistered.
    UnregisterClassW(WindowClassName, Instance());
}

// The program's path text: code page 936, and GB18030 four-byte sequences for what code page 936
// cannot spell (the music lies under the temporary folder, in a user folder of any name).
std::wstring ToWide(const char *text)
{
    std::wstring wide;
    SplitAtFourByteSequences(
        text,
        [&](std::string_view run) {
            const int n = MultiByteToWideChar(CodePage936, 0, run.data(), static_cast<int>(run.size()), nullptr, 0);
            std::wstring part(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
            MultiByteToWideChar(CodePage936, 0, run.data(), static_cast<int>(run.size()), part.data(), n);
            wide += part;
        },
        [&](char32_t c) {
            if (c >= 0x10000) {
                wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
                c = 0xDC00 + ((c - 0x10000) & 0x3FF);
            }
            wide += static_cast<wchar_t>(c);
        });
    return wide;
}

// The MCI device that plays a file, chosen by its extension.
const wchar_t *DeviceType(const std::wstring &path)
{
    std::wstring::size_type dot = path.find_last_of(L".\\/");
    std::wstring extension;
    if (dot != std::wstring::npos && path[dot] == L'.')
        for (wchar_t c : path.substr(dot + 1))
            extension += static_cast<wchar_t>(std::towlower(c));
    if (extension == L"wav")
        return L"waveaudio";
    if (extension == L"mid" || extension == L"midi" || extension == L"rmi")
        return L"sequencer";
    return L"mpegvideo"; // MP3, WMA and whatever else the system's media codecs take
}

// Whether an audio output endpoint is active. Systems without the endpoint enumerator (older
// than Windows Vista) are asked for their wave output devices instead.
bool HasActiveAudioOutput()
{
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IMMDeviceEnumerator *enumerator = nullptr;
    bool active;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IMMDeviceEnumerator), reinterpret_cast<void **>(&enumerator)))) {
        active = waveOutGetNumDevs() > 0;
    } else {
        IMMDeviceCollection *endpoints = nullptr;
        UINT count = 0;
        if (SUCCEEDED(enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, &endpoints))) {
            endpoints->GetCount(&count); // a failure leaves the count at 0
            endpoints->Release();
        }
        enumerator->Release();
        active = count > 0;
    }
    if (SUCCEEDED(com)) // also S_FALSE: the caller's apartment was counted once more
        CoUninitialize();
    return active;
}

// Whether the system has an output the device type can be heard through. The sequencer plays to
// the MIDI ports, which need no audio output (and Windows always lists its software
// synthesizer); everything else is rendered to the audio output.
bool HasOutputFor(const wchar_t *deviceType)
{
    if (std::wstring(deviceType) == L"sequencer")
        return true;
    return HasActiveAudioOutput();
}

} // namespace

extern "C" __declspec(dllexport) void __stdcall StopPlay()
{
    CloseDevice();
    Player.Callback = nullptr;
    Player.User = nullptr;
    DestroyNotifyWindow();
}

extern "C" __declspec(dllexport) BOOL __stdcall StartPlay(const char *musicPath, TPlayCallback callback, void *user)
{
    StopPlay();
    if (!musicPath)
        return FALSE;
    std::wstring path = ToWide(musicPath);
    if (path.empty() || path.find(L'"') != std::wstring::npos)
        return FALSE;
    const wchar_t *deviceType = DeviceType(path);
    if (!HasOutputFor(deviceType) || !CreateNotifyWindow()) {
        StopPlay();
        return FALSE;
    }
    std::wstring open = L"open \"" + path + L"\" type " + deviceType + L" alias " + Alias;
    if (Send(open) != 0) {
        StopPlay();
        return FALSE;
    }
    Player.Device = mciGetDeviceIDW(Alias);
    if (!Player.Device) {
        Send(std::wstring(L"close ") + Alias);
        StopPlay();
        return FALSE;
    }
    Player.Callback = callback;
    Player.User = user;
    if (!PlayFromStart()) {
        StopPlay();
        return FALSE;
    }
    return TRUE;
}

// Plays the tune again from its start; nothing happens once the device is closed.
extern "C" __declspec(dllexport) void __stdcall Resume()
{
    if (Player.Device)
        PlayFromStart();
}
