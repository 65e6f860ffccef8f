#pragma once
// Keeps a test that reads near named pipes from hanging: should the code under test open one and
// wait for a writer, the guard opens the pipes' writing ends after a while, again and again until
// the test is done, so the reader gets an end of file and the test goes on to fail. rescued()
// says whether it had to. With no patience it watches the pipes from the start: opened() says
// how often it found a reader at one, which is how often the code under test opened one.

#include <QFile>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <thread>
#include <unistd.h>

class PipeGuard {
public:
    explicit PipeGuard(QStringList pipes, std::chrono::seconds patience = std::chrono::seconds(20))
        : pipes_(std::move(pipes))
    {
        thread_ = std::thread([this, patience, done = done_.get_future()] {
            if (done.wait_for(patience) == std::future_status::ready)
                return;
            rescued_ = true;
            while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
                for (const QString &pipe : pipes_) {
                    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        ++opened_;
                        ::close(fd);
                    }
                }
            }
        });
    }
    ~PipeGuard() { finish(); }
    PipeGuard(const PipeGuard &) = delete;
    PipeGuard &operator=(const PipeGuard &) = delete;

    // Ends the guard; whether it had to feed the pipes.
    bool finish()
    {
        if (thread_.joinable()) {
            done_.set_value();
            thread_.join();
        }
        return rescued_;
    }
    int opened() const { return opened_; }

private:
    QStringList pipes_;
    std::promise<void> done_;
    std::atomic<bool> rescued_{false};
    std::atomic<int> opened_{0};
    std::thread thread_;
};
