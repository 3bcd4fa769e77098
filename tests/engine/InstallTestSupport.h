#pragma once
// What the in-process install tests share: a private copy of a built package that the engine
// loads as its own, a watcher that reads and answers the message boxes this process shows,
// and small file and registry helpers.

#include "engine/InstallWizard.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "support/FileBytes.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

namespace install_test {

inline std::string Payload(const std::string &name) { return ReadHostFile(std::string(FIXTURE_DIR) + "/" + name); }

inline void WriteFile(const AnsiString &path, const std::string &bytes)
{
    TFileStream file(path, TFileStream::fmCreate);
    file.Write(bytes.data(), bytes.size());
}

inline void CopyFolder(const std::wstring &from, const std::wstring &to)
{
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((from + L"\\*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << "no package at " << ToAnsi(from);
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyFolder(from + L"\\" + name, to + L"\\" + name);
        else
            ASSERT_TRUE(CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE));
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

// Deletes a key and everything below it, in the registry view the program uses.
inline void DeleteRegistryTree(HKEY root, const std::wstring &parent, const std::wstring &name)
{
    HKEY key;
    if (RegOpenKeyExW(root, parent.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &key) == ERROR_SUCCESS) {
        RegDeleteTreeW(key, name.c_str());
        RegCloseKey(key);
    }
}

// Reads every message box that this process shows, runs onBox (with the box's number from 0)
// while it is still open, then presses the button that answer names for it (OK without one).
class TBoxWatcher {
public:
    explicit TBoxWatcher(std::function<void(int)> onBox = {}, std::function<int(int)> answer = {})
        : OnBox(std::move(onBox)), Answer(std::move(answer))
    {
        Thread = std::thread([this] {
            while (!Stop) {
                EnumWindows(Inspect, reinterpret_cast<LPARAM>(this));
                Sleep(20);
            }
        });
    }
    ~TBoxWatcher()
    {
        Stop = true;
        Thread.join();
    }
    std::vector<TMessageBoxSeen> Boxes()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Seen;
    }

private:
    static BOOL CALLBACK Inspect(HWND window, LPARAM param)
    {
        auto *self = reinterpret_cast<TBoxWatcher *>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        wchar_t className[64] = L"";
        GetClassNameW(window, className, 64);
        if (pid != GetCurrentProcessId() || !IsWindowVisible(window) || std::wstring(className) != L"#32770")
            return TRUE;
        if (window == self->LastAnswered && IsWindow(window))
            return TRUE;
        wchar_t caption[1024] = L"", text[4096] = L"";
        GetWindowTextW(window, caption, 1024);
        if (HWND textControl = GetDlgItem(window, 0xFFFF))
            GetWindowTextW(textControl, text, 4096);
        int index;
        {
            std::lock_guard<std::mutex> lock(self->Mutex);
            self->Seen.push_back({caption, text});
            index = static_cast<int>(self->Seen.size()) - 1;
        }
        if (self->OnBox)
            self->OnBox(index);
        self->LastAnswered = window;
        const int button = self->Answer ? self->Answer(index) : IDOK;
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return TRUE;
    }

    std::function<void(int)> OnBox;
    std::function<int(int)> Answer;
    std::atomic<bool> Stop{false};
    std::thread Thread;
    std::mutex Mutex;
    std::vector<TMessageBoxSeen> Seen;
    HWND LastAnswered = nullptr;
};

// A private copy of one built package, loaded by a fresh engine as if this process were its
// setup.exe, with a private temporary folder and an install folder inside the scratch folder.
class TInstallTest : public ::testing::Test {
protected:
    void LoadPackage(const char *package)
    {
        // Each test's temporary folder lies in the one it started with, not in the last test's:
        // nested, they would soon be longer than a path may be.
        static const std::wstring firstTmp = [] {
            wchar_t value[MAX_PATH] = L"";
            GetEnvironmentVariableW(L"TMP", value, MAX_PATH);
            return std::wstring(value);
        }();
        SetEnvironmentVariableW(L"TMP", firstTmp.empty() ? nullptr : firstTmp.c_str());
        Scratch = MakeScratchFolder(L"install");
        const std::wstring temp = Scratch + L"\\tmp";
        CreateDirectoryW(temp.c_str(), nullptr);
        SetEnvironmentVariableW(L"TMP", temp.c_str());
        CopyFolder(HostPathToWindows(std::string(PACKAGES_DIR) + "/" + package), Scratch + L"\\package");
        SetupDir = ToAnsi(Scratch) + "\\package\\";
        SetupExePath = SetupDir + "setup.exe";
        TempFileList.clear();
        TempFolderList.clear();
        Engine = std::make_unique<TInstallWizard>();
        Engine->LoadPackage(nullptr, nullptr, nullptr);
        ASSERT_TRUE(Engine->HasPackage());
        // A blank and Chinese characters in the name: every path of the run carries them.
        InstallDir = ToAnsi(Scratch) + "\\\xB0\xB2\xD7\xB0 \xC4\xBF\xC2\xBC"; // 安装 目录
        Engine->ProcessParms.InstallDir = InstallDir;
    }
    void TearDown() override
    {
        Engine.reset();
        DeleteTempFiles();
    }

    // The entry of the description whose stored source path ends in name.
    TCOMPILE_FILE_DATA &FileEntry(const char *name)
    {
        for (TCOMPILE_FILE_DATA &entry : Engine->CompileInfo.Files)
            if (ExtractFileName(entry.Path) == name)
                return entry;
        throw std::runtime_error(std::string("no file entry ") + name);
    }

    std::wstring Scratch;
    AnsiString InstallDir;
    std::unique_ptr<TInstallWizard> Engine;
};

} // namespace install_test
