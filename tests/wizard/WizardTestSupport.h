#pragma once
// What the wizard tests share: an engine whose description the test writes setting by setting,
// files in a scratch folder, a queue of steps that run inside whatever modal loop is active,
// and a watcher that reads and answers the message boxes this process shows.

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/AnsiString.h"
#include "engine/InstallWizard.h"
#include "platform/gui/Form.h"
#include "platform/gui/Widgets.h"

// GBK texts the tests use, with their readings.
namespace TestTexts {
inline const AnsiString Product = "\xD1\xDD\xCA\xBE\xC8\xED\xBC\xFE";     // 演示软件
inline const AnsiString Chinese = "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5";     // 中文简体
inline const AnsiString Yes = "\xCA\xC7";                                  // 是
} // namespace TestTexts

// Writes bytes to a file under the test's scratch folder and returns its Windows path.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    AnsiString Write(const std::string &name, std::string_view bytes) const;
    AnsiString Path(const std::string &name) const;

private:
    AnsiString Folder;
};

// A JPEG picture of one colour (libjpeg's own encoder, quality 95).
std::string MakeJpeg(int width, int height, unsigned char red, unsigned char green, unsigned char blue);
// The same with the samples given as they are stored: one (grey) or four (CMYK, with the Adobe
// marker that libjpeg writes for it).
std::string MakeJpegSamples(int width, int height, const std::vector<unsigned char> &pixel);

class TWizardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void AddSetting(std::string_view section, std::string_view key, std::string_view value);
    // Page-list entries: the pages the description includes.
    void IncludePages(std::initializer_list<std::string_view> sections);
    // A language file in the description; its path goes into the file list as the language file.
    void UseLanguageFile(std::string_view bytes);

    std::unique_ptr<TInstallWizard> Engine;
    TScratchFolder Scratch;
};

// Runs steps one after another from a thread timer, so they run inside any modal loop of this
// thread (a form's, or a message box's) the way user input would arrive.
class TSteps {
public:
    explicit TSteps(unsigned intervalMs = 30);
    ~TSteps();
    TSteps &Then(std::function<void()> step);
    bool Done() const { return Queue.empty(); }
    bool IgnoreBoxes = false; // otherwise no step runs while a message box is up

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::deque<std::function<void()>> Queue;
    UINT_PTR Timer = 0;
    bool Running = false;
};

// Shows the form modally while the steps run; fails the test instead of hanging when the form
// is still open after the last step (the form is then ended by force).
TModalResult RunModal(TForm &form, TSteps &steps, DWORD timeoutMs = 20000);

struct TBoxSeen {
    std::wstring Caption;
    std::wstring Text;
    int DefaultId = 0; // the button Enter presses
};

// Watches this process's message boxes from a second thread, records them and presses the
// answer given for them.
class TMessageBoxWatcher {
public:
    // An answer: Enter pressed in the box, whichever button that is.
    static constexpr int EnterKey = -1;

    explicit TMessageBoxWatcher(int answer = IDOK);
    ~TMessageBoxWatcher();
    void SetAnswer(int answer) { Answer = answer; }
    std::vector<TBoxSeen> Seen() const;

private:
    void Watch();
    std::atomic<int> Answer;
    std::atomic<bool> Stop{false};
    mutable std::mutex Lock;
    std::vector<TBoxSeen> Boxes;
    std::thread Thread;
};

// The text of a window, and helpers to read controls the way a user sees them.
std::wstring WindowText(HWND window);
std::wstring Wide(const AnsiString &text);
bool ShownOnScreen(const TWinControl &control);
void Click(TButton &button);
// Lets the window procedures run until nothing is pending (and a little longer for paints).
void Pump(DWORD ms = 50);
