#pragma once
// The little the builder needs of threads: start one and wait for it, a counting semaphore, the
// number of processors. Windows threads under Windows (every mingw thread model has them), the
// C++ library's elsewhere.

#include <functional>
#include <memory>

class TThread {
public:
    explicit TThread(std::function<void()> body);
    ~TThread(); // waits for the body to return
    TThread(const TThread &) = delete;
    TThread &operator=(const TThread &) = delete;

    struct TImpl;

private:
    std::unique_ptr<TImpl> Impl;
};

class TSemaphore {
public:
    explicit TSemaphore(unsigned initial = 0);
    ~TSemaphore();
    TSemaphore(const TSemaphore &) = delete;
    TSemaphore &operator=(const TSemaphore &) = delete;

    void Signal(unsigned count = 1);
    void Wait();

    struct TImpl;

private:
    std::unique_ptr<TImpl> Impl;
};

// Processors this process may run on; at least 1.
unsigned ProcessorCount();
