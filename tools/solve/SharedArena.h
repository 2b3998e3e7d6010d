#pragma once
// Memory shared by a process and every process it forks afterwards (anonymous shared
// mapping), for the counters, tables and results of forked searches and replays.
#include <cstddef>

class SharedArena {
  public:
    explicit SharedArena(std::size_t bytes);
    ~SharedArena();
    SharedArena(const SharedArena&) = delete;
    SharedArena& operator=(const SharedArena&) = delete;
    void* data() const { return data_; }
    std::size_t size() const { return size_; }
    template <class T>
    T* as() const {
        return static_cast<T*>(data_);
    }

  private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};
