#include "wizard/WizardTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <map>

extern "C" {
#include <jpeglib.h>
}

#include "description/CompileRecords.h"
#include "platform/Application.h"
#include "platform/FileStream.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "support/ProgramRunner.h"
#include "wizard/LoggedPages.h"
#include "wizard/PageRegistry.h"

// --- Files ---

TScratchFolder::TScratchFolder() : Folder(ToAnsi(MakeScratchFolder(L"wizard"))) {}

TScratchFolder::~TScratchFolder()
{
    for (const std::wstring &name : FolderEntries(ToWide(Folder)))
        DeleteFileW((ToWide(Folder) + L"\\" + name).c_str());
    RemoveDirectoryW(ToWide(Folder).c_str());
}

AnsiString TScratchFolder::Path(const std::string &name) const { return Folder + "\\" + name; }

AnsiString TScratchFolder::Write(const std::string &name, std::string_view bytes) const
{
    const AnsiString path = Path(name);
    TFileStream file(path, TFileStream::fmCreate);
    file.Write(bytes.data(), bytes.size());
    return path;
}

std::string MakeJpegSamples(int width, int height, const std::vector<unsigned char> &pixel)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    const int components = static_cast<int>(pixel.size());
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<char *>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return bytes;
}

std::string MakeJpeg(int width, int height, unsigned char red, unsigned char green, unsigned char blue)
{
    return MakeJpegSamples(width, height, {red, green, blue});
}

// --- The engine and its description ---

void TWizardTest::SetUp()
{
    Application::Initialize();
    RegisterPageClasses();
    Engine = std::make_unique<TInstallWizard>();
    AddSetting("", "\xB2\xFA\xC6\xB7\xC3\xFB\xB3\xC6", TestTexts::Product); // 产品名称
    MessageCaption = TestTexts::Product;
}

void TWizardTest::TearDown()
{
    ActiveLog = nullptr;
    Engine.reset();
    RegisterPageClasses(); // tests may have replaced a class
}

void TWizardTest::AddSetting(std::string_view section, std::string_view key, std::string_view value)
{
    TCOMPILE_INFO_DATA setting;
    setting.Section = AnsiString(section);
    setting.Key = AnsiString(key);
    setting.Value = AnsiString(value);
    setting.Kind = section.empty() ? ikGeneral : section == "Compile" ? ikBuild : ikPage;
    Engine->CompileInfo.Settings.push_back(setting);
}

void TWizardTest::IncludePages(std::initializer_list<std::string_view> sections)
{
    for (std::string_view section : sections) {
        TCOMPILE_INFO_DATA entry;
        entry.Section = AnsiString(section);
        entry.Kind = ikPageListEntry;
        Engine->CompileInfo.Settings.push_back(entry);
    }
}

void TWizardTest::UseLanguageFile(std::string_view bytes)
{
    TCOMPILE_FILE_DATA file;
    file.Type = ftLanguageFile;
    file.Path = Scratch.Write("language.ini", bytes);
    Engine->CompileInfo.Files.push_back(file);
}

// --- Steps inside modal loops ---

namespace {
std::map<UINT_PTR, TSteps *> &RunningSteps()
{
    static std::map<UINT_PTR, TSteps *> steps;
    return steps;
}
} // namespace

TSteps::TSteps(unsigned intervalMs)
{
    Timer = SetTimer(nullptr, 0, intervalMs, Tick);
    RunningSteps()[Timer] = this;
}

TSteps::~TSteps()
{
    KillTimer(nullptr, Timer);
    RunningSteps().erase(Timer);
}

TSteps &TSteps::Then(std::function<void()> step)
{
    Queue.push_back(std::move(step));
    return *this;
}

namespace {
BOOL CALLBACK NoteMessageBox(HWND window, LPARAM found)
{
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    if (IsWindowVisible(window) && std::wstring(className) == L"#32770")
        *reinterpret_cast<bool *>(found) = true;
    return TRUE;
}

// A user answers a message box before touching the window behind it.
bool MessageBoxShown()
{
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), NoteMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}
} // namespace

void CALLBACK TSteps::Tick(HWND, UINT, UINT_PTR id, DWORD)
{
    auto found = RunningSteps().find(id);
    if (found == RunningSteps().end())
        return;
    TSteps &steps = *found->second;
    // A step that waits in a message box lets the timer tick on without it.
    if (steps.Running || steps.Queue.empty() || (!steps.IgnoreBoxes && MessageBoxShown()))
        return;
    std::function<void()> step = std::move(steps.Queue.front());
    steps.Queue.pop_front();
    steps.Running = true;
    step();
    steps.Running = false;
}

TModalResult RunModal(TForm &form, TSteps &steps, DWORD timeoutMs)
{
    bool timedOut = false;
    TSteps stop(timeoutMs);
    stop.IgnoreBoxes = true;
    stop.Then([&] {
        timedOut = true;
        form.OnCloseQuery = nullptr;
        form.SetModalResult(mrCancel);
    });
    TModalResult result = form.ShowModal();
    EXPECT_FALSE(timedOut) << "the form was still open after its steps";
    EXPECT_TRUE(steps.Done()) << "the form closed before its steps had run";
    return result;
}

// --- Message boxes ---

namespace {
struct TBoxSearch {
    DWORD Process;
    std::vector<HWND> Boxes;
};

BOOL CALLBACK FindBoxes(HWND window, LPARAM param)
{
    auto &search = *reinterpret_cast<TBoxSearch *>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[64] = L"";
    GetClassNameW(window, className, 64);
    if (process == search.Process && IsWindowVisible(window) && std::wstring(className) == L"#32770")
        search.Boxes.push_back(window);
    return TRUE;
}

// The button of a box that is drawn as its default.
int DefaultButtonOf(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return GetDlgCtrlID(child);
    return 0;
}
} // namespace

TMessageBoxWatcher::TMessageBoxWatcher(int answer) : Answer(answer), Thread([this] { Watch(); }) {}

TMessageBoxWatcher::~TMessageBoxWatcher()
{
    Stop = true;
    Thread.join();
}

std::vector<TBoxSeen> TMessageBoxWatcher::Seen() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Boxes;
}

void TMessageBoxWatcher::Watch()
{
    while (!Stop) {
        TBoxSearch search{GetCurrentProcessId(), {}};
        EnumWindows(FindBoxes, reinterpret_cast<LPARAM>(&search));
        for (HWND box : search.Boxes) {
            // A box may be seen before its texts are in place.
            HWND text = nullptr;
            for (int i = 0; i < 50 && (!(text = GetDlgItem(box, 0xFFFF)) || WindowText(text).empty()); ++i)
                Sleep(20);
            Sleep(20);
            {
                std::lock_guard<std::mutex> guard(Lock);
                Boxes.push_back({WindowText(box), text ? WindowText(text) : L"", DefaultButtonOf(box)});
            }
            if (Answer.load() == EnterKey) {
                // To the box's focus, through the box's own loop, as a key press arrives.
                GUITHREADINFO thread{};
                thread.cbSize = sizeof thread;
                GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &thread);
                HWND target = thread.hwndFocus ? thread.hwndFocus : box;
                PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
                PostMessageW(target, WM_KEYUP, VK_RETURN, 0xC0000001);
            } else {
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(Answer.load(), BN_CLICKED), 0);
            }
            // A later box may get the same handle: this one is counted once it has gone.
            for (int i = 0; i < 250 && IsWindow(box) && IsWindowVisible(box); ++i)
                Sleep(20);
        }
        Sleep(20);
    }
}

// --- Reading and driving controls ---

std::wstring WindowText(HWND window)
{
    wchar_t buffer[4096] = L"";
    GetWindowTextW(window, buffer, 4096);
    return buffer;
}

std::wstring Wide(const AnsiString &text) { return ToWide(text); }

bool ShownOnScreen(const TWinControl &control) { return IsWindowVisible(control.Handle()) != FALSE; }

void Click(TButton &button) { SendMessageW(button.Handle(), BM_CLICK, 0, 0); }

void Pump(DWORD ms)
{
    DWORD start = GetTickCount();
    do {
        Application::ProcessMessages();
        Sleep(5);
    } while (GetTickCount() - start < ms);
    Application::ProcessMessages();
}
