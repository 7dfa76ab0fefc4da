// Pieces of work made on several threads and taken in order on the calling thread: the word
// processor's pictures are drawn and compressed side by side, the files of a batch or of a
// structure's overview are read side by side, while the output, its progress and a stop stay
// where they were, so that the result is the same on any number of threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace crackdepth {

// The threads to use for `count` pieces: `wanted`, or one per processor for 0, and never
// more than there are pieces.
unsigned threadsFor(std::size_t count, unsigned wanted);

// Makes pieces 0 … count−1 with `make` on `threads` threads (the calling thread alone for
// one) and hands each to `take` on the calling thread, in order. `take` returning false stops
// the work: pieces not yet begun are never made, and those being made are waited for and
// dropped. Returns false when stopped. An exception from `make` is thrown again here, after
// the other threads have ended; so is one from `take`. A piece taken is let go at once: only
// the pieces made ahead of the one awaited are held.
template <typename Piece>
bool makeInOrder(std::size_t count, unsigned threads, const std::function<Piece(std::size_t)>& make,
                 const std::function<bool(std::size_t, Piece&&)>& take) {
    if (threads <= 1) {
        for (std::size_t k = 0; k < count; ++k) {
            if (!take(k, make(k))) {
                return false;
            }
        }
        return true;
    }
    std::mutex mutex;
    std::condition_variable made;
    std::vector<std::optional<Piece>> pieces(count);
    std::exception_ptr failure;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    const auto work = [&] {
        for (std::size_t k = next++; k < count && !stop; k = next++) {
            std::optional<Piece> piece;
            try {
                piece.emplace(make(k));
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                stop = true;
                made.notify_all();
                return;
            }
            const std::lock_guard lock(mutex);
            pieces[k] = std::move(piece);
            made.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    bool whole = true;
    try {
        for (std::size_t k = 0; k < count; ++k) {
            std::optional<Piece> piece;
            {
                std::unique_lock lock(mutex);
                made.wait(lock, [&] { return pieces[k].has_value() || failure; });
                if (failure) {
                    whole = false;
                    break;
                }
                piece = std::move(pieces[k]);
                pieces[k].reset();
            }
            if (!take(k, std::move(*piece))) {
                whole = false;
                break;
            }
        }
    } catch (...) {
        stop = true;
        for (std::thread& worker : workers) {
            worker.join();
        }
        throw;
    }
    stop = true;
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return whole;
}

} // namespace crackdepth
