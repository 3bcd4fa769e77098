// player.dll, loaded from the file we ship, on its own and through the program's bridge.
//
// Wine here has no sound device: a WAV file is not even opened, and the MIDI sequencer opens
// and stays "playing" without ever ending. A tune that ends normally therefore
// never happens; where a test needs one, it posts the notification that the system would send.
#include "package/ZipDLL.h"
#include "platform/Library.h"
#include "platform/Text.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

typedef void(__stdcall *TPlayCallback)(void *user);
typedef BOOL(__stdcall *TStartPlay)(const char *, TPlayCallback, void *);
typedef void(__stdcall *TPlayerCall)();

// The player's own names for its window class and its MCI device.
constexpr wchar_t PlayerWindowClass[] = L"SetupKitPlayerNotify";
constexpr wchar_t PlayerAlias[] = L"setupkit_music";

AnsiString PlayerPath() { return ToAnsi(HostPathToWindows(PLAYER_DLL)); }
AnsiString QuZipPath() { return ToAnsi(HostPathToWindows(QUZIP_DLL)); }

std::wstring TempFolder()
{
    wchar_t buffer[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, buffer);
    return std::wstring(buffer, n);
}

void Put16(std::string &s, unsigned v) { s += {char(v), char(v >> 8)}; }
void Put32(std::string &s, unsigned v) { s += {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// 200 ms of silence: 8 kHz, 8-bit, mono PCM.
std::string WaveFile()
{
    const unsigned samples = 1600;
    std::string s = "RIFF";
    Put32(s, 36 + samples);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);    // PCM
    Put16(s, 1);    // mono
    Put32(s, 8000); // samples per second
    Put32(s, 8000); // bytes per second
    Put16(s, 1);    // block align
    Put16(s, 8);    // bits per sample
    s += "data";
    Put32(s, samples);
    s.append(samples, char(0x80));
    return s;
}

// One track that is silent for ten seconds (1920 ticks at 96 per quarter, 120 beats a minute):
// long enough that nowhere does it end during a test.
std::string MidiFile()
{
    std::string s("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
    s += std::string("MTrk\0\0\0\5", 8);
    s += std::string("\x8F\x00\xFF\x2F\x00", 5);
    return s;
}

class TTempFile {
public:
    TTempFile(const std::wstring &name, const std::string &content) : Path(TempFolder() + name)
    {
        HANDLE file = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(content.empty() || WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
        CloseHandle(file);
    }
    ~TTempFile() { DeleteFileW(Path.c_str()); }
    AnsiString Ansi() const { return ToAnsi(Path); }
    std::wstring Path;
};

HWND PlayerWindow() { return FindWindowExW(HWND_MESSAGE, nullptr, PlayerWindowClass, nullptr); }
MCIDEVICEID PlayerDevice() { return mciGetDeviceIDW(PlayerAlias); }

std::wstring PlayerMode()
{
    wchar_t mode[64] = L"";
    if (mciSendStringW((std::wstring(L"status ") + PlayerAlias + L" mode").c_str(), mode, 64, nullptr) != 0)
        return L"(closed)";
    return mode;
}

// Lets the player's notifications arrive, as the program's message pump does; returns how many
// MCI notifications passed.
int Pump(DWORD milliseconds)
{
    int notifications = 0;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        // The deadline is checked per message too: a player that spins keeps the queue full.
        while (GetTickCount() - start < milliseconds && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == MM_MCINOTIFY)
                ++notifications;
            DispatchMessageW(&msg);
        }
    }
    return notifications;
}

// The player used directly, with a callback that answers as the program's does.
class Player : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Library.Load(PlayerPath())) << PlayerPath();
        StartPlay = reinterpret_cast<TStartPlay>(Library.GetProc("StartPlay"));
        StopPlay = reinterpret_cast<TPlayerCall>(Library.GetProc("StopPlay"));
        Resume = reinterpret_cast<TPlayerCall>(Library.GetProc("Resume"));
        ASSERT_TRUE(StartPlay && StopPlay && Resume);
    }
    void TearDown() override
    {
        if (StopPlay)
            StopPlay();
    }

    static void __stdcall Callback(void *user)
    {
        auto *self = static_cast<Player *>(user);
        ++self->Calls;
        self->Resume();
    }

    TLibrary Library;
    TStartPlay StartPlay = nullptr;
    TPlayerCall StopPlay = nullptr;
    TPlayerCall Resume = nullptr;
    int Calls = 0;
};

TEST_F(Player, FailingPlaybackEndsQuietlyWithoutSpinning)
{
    TTempFile wave(L"背景音乐.wav", WaveFile()); // a code-page-936 path
    DWORD before = GetTickCount();
    BOOL started = StartPlay(wave.Ansi().c_str(), &Player::Callback, this);
    EXPECT_LT(GetTickCount() - before, 5000u);
    if (started) {
        EXPECT_NE(PlayerWindow(), nullptr);
    }

    int notifications = Pump(1000);
    // A 200 ms tune ends at most about five times a second where sound works; where play fails,
    // a player that answered failure by playing again would see a notification every few ms.
    EXPECT_LE(Calls, 6);
    EXPECT_LE(notifications, Calls + 2);

    StopPlay();
    EXPECT_EQ(PlayerWindow(), nullptr);
    EXPECT_EQ(PlayerDevice(), 0u);
    StopPlay();
    Resume();
    EXPECT_EQ(Pump(100), 0);
}

TEST_F(Player, WithoutASoundOutputNothingIsOpened)
{
    if (waveOutGetNumDevs() > 0)
        GTEST_SKIP() << "this system has a wave output device";
    // A play that can only fail is not started: no device, no window, and so none of the
    // threads the system's wave driver starts for a play.
    TTempFile wave(L"无声.wav", WaveFile());
    EXPECT_FALSE(StartPlay(wave.Ansi().c_str(), &Player::Callback, this));
    EXPECT_EQ(PlayerWindow(), nullptr);
    EXPECT_EQ(PlayerDevice(), 0u);
    Resume();
    EXPECT_EQ(PlayerDevice(), 0u);
    EXPECT_EQ(Pump(100), 0);
    EXPECT_EQ(Calls, 0);
}

TEST_F(Player, NormalEndCallsBackOnceAndResumePlaysFromTheStart)
{
    TTempFile midi(L"loop.mid", MidiFile());
    ASSERT_TRUE(StartPlay(midi.Ansi().c_str(), &Player::Callback, this));
    MCIDEVICEID device = PlayerDevice();
    HWND window = PlayerWindow();
    ASSERT_NE(device, 0u);
    ASSERT_NE(window, nullptr);

    // The tune has "ended": the device stands still until the callback's Resume plays it again.
    mciSendStringW((std::wstring(L"stop ") + PlayerAlias).c_str(), nullptr, 0, nullptr);
    Pump(100);
    ASSERT_EQ(PlayerMode(), L"stopped");
    PostMessageW(window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, device);
    Pump(200);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(PlayerMode(), L"playing");

    // Notifications that are not a normal end of this device call nobody.
    PostMessageW(window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, device + 100);
    PostMessageW(window, MM_MCINOTIFY, MCI_NOTIFY_SUPERSEDED, device);
    PostMessageW(window, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, device);
    Pump(200);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(PlayerMode(), L"playing");

    // A failure closes the device for good: a late success and a Resume no longer play.
    PostMessageW(window, MM_MCINOTIFY, MCI_NOTIFY_FAILURE, device);
    PostMessageW(window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, device);
    Pump(200);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(PlayerDevice(), 0u);
    Resume();
    EXPECT_EQ(PlayerDevice(), 0u);
}

TEST_F(Player, NothingToPlayIsRefusedWithoutLeavingAnything)
{
    StopPlay(); // before any StartPlay
    Resume();
    TTempFile empty(L"empty.wav", "");
    const AnsiString emptyFile = empty.Ansi();
    const AnsiString missing = ToAnsi(TempFolder() + L"没有这个文件.wav");
    for (const char *path : {missing.c_str(), emptyFile.c_str(), "", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(path ? path : "(null)");
        EXPECT_FALSE(StartPlay(path, &Player::Callback, this));
        EXPECT_EQ(PlayerWindow(), nullptr);
        EXPECT_EQ(PlayerDevice(), 0u);
    }
    Pump(100);
    EXPECT_EQ(Calls, 0);
}

TEST(PlayerBridge, EndOfTuneResumesAndReleasingStopsAndUnloads)
{
    TTempFile midi(L"bridge.mid", MidiFile());
    {
        TZipDLL bridge;
        bridge.LoadPlayer(PlayerPath());
        bridge.StartPlay(midi.Ansi());
        MCIDEVICEID device = PlayerDevice();
        ASSERT_NE(device, 0u);
        mciSendStringW((std::wstring(L"stop ") + PlayerAlias).c_str(), nullptr, 0, nullptr);
        Pump(100);
        ASSERT_EQ(PlayerMode(), L"stopped");
        PostMessageW(PlayerWindow(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, device);
        Pump(200);
        EXPECT_EQ(PlayerMode(), L"playing"); // the bridge's callback called Resume
    }
    EXPECT_EQ(PlayerWindow(), nullptr);
    EXPECT_EQ(PlayerDevice(), 0u);
    EXPECT_EQ(GetModuleHandleW(L"player.dll"), nullptr);
}

TEST(PlayerBridge, WithoutAUsablePlayerTheMusicCallsDoNothing)
{
    TTempFile wave(L"quiet.wav", WaveFile());
    const AnsiString missing = PlayerPath() + ".missing.dll";
    const AnsiString quzip = QuZipPath(); // loads, but has none of the player's exports
    for (const AnsiString *path : {static_cast<const AnsiString *>(nullptr), &missing, &quzip}) {
        SCOPED_TRACE(path ? *path : "never loaded");
        TZipDLL bridge;
        if (path)
            bridge.LoadPlayer(*path);
        bridge.StartPlay(wave.Ansi());
        bridge.Resume();
        EXPECT_EQ(PlayerWindow(), nullptr);
        EXPECT_EQ(PlayerDevice(), 0u);
        bridge.StopPlay();
    }
}

} // namespace
