#include "app/overview/overview_reader.h"

#include <QMetaObject>
#include <QtGlobal>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace crackdepth::app {
namespace {

// The reading gives way to the window: it may use every processor, yet the event loop runs
// first whenever it has something to do. On Linux the nice value belongs to each thread, and
// the threads a thread starts inherit it, so the reading's own threads give way too.
void giveWayToTheWindow() {
#ifdef Q_OS_LINUX
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
#endif
}

} // namespace

OverviewReader::OverviewReader(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {}

OverviewReader::~OverviewReader() {
    cancel();
    joinWorker();
    for (std::thread& thread : rereads_) {
        thread.join();
    }
}

void OverviewReader::joinWorker() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

void OverviewReader::cancel() {
    ++generation_;
    busy_ = false;
    if (stop_) {
        *stop_ = true;
    }
}

void OverviewReader::start(std::vector<BatchInput> inputs) {
    cancel();
    // A cancelled reading ends with the files under way, a moment at most.
    joinWorker();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    busy_ = true;
    const std::uint64_t generation = generation_;
    // The posted calls run in this object's thread, and never once it is gone.
    const auto post = [this, generation](std::function<void()> call) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, call = std::move(call)] {
                if (generation == generation_) {
                    call();
                }
            },
            Qt::QueuedConnection);
    };
    const unsigned processors = std::thread::hardware_concurrency();
    const unsigned threads = threads_ != 0 ? threads_ : std::max(processors, 1u);
    worker_ = std::thread([this, post, stop = stop_, inputs = std::move(inputs), threads] {
        giveWayToTheWindow();
        try {
            ReadStructureOverview(inputs, threads, [&](std::size_t index, OverviewFile&& file) {
                if (*stop) {
                    return false;
                }
                auto held = std::make_shared<OverviewFile>(std::move(file));
                post([this, index, held] { handlers_.read(index, std::move(*held)); });
                return !*stop;
            });
        } catch (...) {
            // A file the reading could not cope with ends the reading; what was read stays.
        }
        if (!*stop) {
            post([this] {
                busy_ = false;
                handlers_.finished();
            });
        }
    });
}

void OverviewReader::readAgain(BatchInput input) {
    rereads_.emplace_back([this, input = std::move(input)] {
        giveWayToTheWindow();
        std::shared_ptr<OverviewFile> held;
        try {
            held = std::make_shared<OverviewFile>(ReadOverviewFile(input));
        } catch (...) {
            return;
        }
        // The rows of a file no longer listed (another folder since) are left out by the
        // handler's table.
        QMetaObject::invokeMethod(
            this, [this, held] { handlers_.readAgain(std::move(*held)); }, Qt::QueuedConnection);
    });
}

} // namespace crackdepth::app
