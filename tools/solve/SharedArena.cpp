/*
 * Maps the shared pages in the constructor and unmaps them in the destructor; a failed mapping
 * throws, so a constructed arena holds its memory.
 */
#include "SharedArena.h"

#include <sys/mman.h>

#include <stdexcept>
#include <string>

SharedArena::SharedArena(std::size_t bytes) : size_(bytes) {
    data_ = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (data_ == MAP_FAILED) {
        data_ = nullptr;
        throw std::runtime_error("cannot map " + std::to_string(bytes >> 20) +
                                 " MB of shared memory");
    }
}

SharedArena::~SharedArena() {
    if (data_) munmap(data_, size_);
}
