// Reads a structure's overview on a worker thread and hands each file to the GUI thread in
// reading order, so that the window stays responsive while a large folder is read. A cancel
// takes effect at once for the window: no file arrives after it, and the worker drops what is
// under way. A file saved later is read again on a thread of its own.
#pragma once

#include "core/document/batch/structure_overview.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace crackdepth::app {

class OverviewReader final : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        // On the GUI thread, in reading order.
        std::function<void(std::size_t index, OverviewFile file)> read;
        // After the last file, or when the reading failed; not after a cancel.
        std::function<void()> finished;
        std::function<void(OverviewFile file)> readAgain;
    };

    explicit OverviewReader(Handlers handlers, QObject* parent = nullptr);
    // Cancels and waits for the threads.
    ~OverviewReader() override;

    // Cancels any reading under way and reads these.
    void start(std::vector<BatchInput> inputs);
    void cancel();
    bool busy() const { return busy_; }
    void readAgain(BatchInput input);

    // The threads reading the files; 0, as the window reads: one per processor. They run at a
    // lower priority than the window, so that on busy processors the event loop still runs
    // (two readers beside two busy programs: its longest pause 32 ms; at the window's own
    // priority, up to 180 ms).
    void setThreads(unsigned threads) { threads_ = threads; }

private:
    void joinWorker();

    Handlers handlers_;
    unsigned threads_ = 0;
    bool busy_ = false;
    // Counts the readings started and cancelled: what arrives from an older one is dropped.
    std::uint64_t generation_ = 0;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::thread worker_;
    std::vector<std::thread> rereads_;
};

} // namespace crackdepth::app
