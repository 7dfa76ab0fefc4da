#include "core/common/ordered_work.h"

#include <algorithm>

namespace crackdepth {

unsigned threadsFor(std::size_t count, unsigned wanted) {
    const unsigned machine = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = wanted == 0 ? machine : wanted;
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min(threads, count)));
}

} // namespace crackdepth
