#include "host/Threads.h"

#include <string>

#include "core/Errors.h"

#ifdef _WIN32

#include <process.h>
#include <windows.h>

struct TThread::TImpl {
    std::function<void()> Body;
    HANDLE Handle = nullptr;

    static unsigned __stdcall Run(void *self)
    {
        static_cast<TImpl *>(self)->Body();
        return 0;
    }
};

TThread::TThread(std::function<void()> body) : Impl(new TImpl{std::move(body)})
{
    // _beginthreadex rather than CreateThread: the body uses the C runtime.
    Impl->Handle = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &TImpl::Run, Impl.get(), 0, nullptr));
    if (!Impl->Handle)
        throw EError("a worker thread cannot be started (error " + std::to_string(GetLastError()) + ")");
}

TThread::~TThread()
{
    WaitForSingleObject(Impl->Handle, INFINITE);
    CloseHandle(Impl->Handle);
}

struct TSemaphore::TImpl {
    HANDLE Handle;
};

TSemaphore::TSemaphore(unsigned initial)
    : Impl(new TImpl{CreateSemaphoreW(nullptr, static_cast<LONG>(initial), 0x7FFFFFFF, nullptr)})
{
    if (!Impl->Handle)
        throw EError("a semaphore cannot be made (error " + std::to_string(GetLastError()) + ")");
}

TSemaphore::~TSemaphore() { CloseHandle(Impl->Handle); }

void TSemaphore::Signal(unsigned count) { ReleaseSemaphore(Impl->Handle, static_cast<LONG>(count), nullptr); }

void TSemaphore::Wait() { WaitForSingleObject(Impl->Handle, INFINITE); }

unsigned ProcessorCount()
{
    DWORD_PTR process = 0, system = 0;
    unsigned count = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        for (; process; process &= process - 1)
            ++count;
    return count ? count : 1;
}

#else

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sched.h>

struct TThread::TImpl {
    std::thread Thread;
};

TThread::TThread(std::function<void()> body) : Impl(new TImpl{std::thread(std::move(body))}) {}

TThread::~TThread() { Impl->Thread.join(); }

struct TSemaphore::TImpl {
    std::mutex Mutex;
    std::condition_variable Changed;
    unsigned Count;
};

TSemaphore::TSemaphore(unsigned initial) : Impl(new TImpl{{}, {}, initial}) {}

TSemaphore::~TSemaphore() = default;

void TSemaphore::Signal(unsigned count)
{
    {
        std::lock_guard<std::mutex> lock(Impl->Mutex);
        Impl->Count += count;
    }
    Impl->Changed.notify_all();
}

void TSemaphore::Wait()
{
    std::unique_lock<std::mutex> lock(Impl->Mutex);
    Impl->Changed.wait(lock, [this] { return Impl->Count > 0; });
    --Impl->Count;
}

unsigned ProcessorCount()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    unsigned count = std::thread::hardware_concurrency();
    return count ? count : 1;
}

#endif
