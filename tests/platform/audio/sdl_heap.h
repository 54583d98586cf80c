// Counts the bytes SDL and SDL_mixer hold on the heap (everything they allocate goes through
// SDL_malloc), so tests can see what a clip really costs.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace testing_audio {

// While one lives, SDL's allocations are counted. The allocator itself is unchanged, so memory
// allocated before or after is freed as usual; the mixer's thread may allocate meanwhile, hence
// the lock and the state kept outside the object.
class SdlHeap {
public:
  SdlHeap() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    {
      std::lock_guard lock(mutex_);
      sizes_.clear();
      live_ = 0;
    }
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
  }
  ~SdlHeap() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  SdlHeap(const SdlHeap&) = delete;
  SdlHeap& operator=(const SdlHeap&) = delete;

  // Bytes allocated while counting and not freed yet.
  long long live() const {
    std::lock_guard lock(mutex_);
    return live_;
  }

private:
  static void Track(void* p, size_t size) {
    if (!p) return;
    std::lock_guard lock(mutex_);
    sizes_[p] = size;
    live_ += static_cast<long long>(size);
  }
  static void Untrack(void* p) {
    if (!p) return;
    std::lock_guard lock(mutex_);
    auto it = sizes_.find(p);
    if (it == sizes_.end()) return;  // allocated before counting began
    live_ -= static_cast<long long>(it->second);
    sizes_.erase(it);
  }
  static void* Malloc(size_t size) {
    void* p = malloc_(size);
    Track(p, size);
    return p;
  }
  static void* Calloc(size_t n, size_t size) {
    void* p = calloc_(n, size);
    Track(p, n * size);
    return p;
  }
  static void* Realloc(void* old, size_t size) {
    void* p = realloc_(old, size);
    if (p || size == 0) Untrack(old);
    Track(p, size);
    return p;
  }
  static void Free(void* p) {
    Untrack(p);
    free_(p);
  }

  static inline SDL_malloc_func malloc_ = nullptr;
  static inline SDL_calloc_func calloc_ = nullptr;
  static inline SDL_realloc_func realloc_ = nullptr;
  static inline SDL_free_func free_ = nullptr;
  static inline std::mutex mutex_;
  static inline std::unordered_map<void*, size_t> sizes_;
  static inline long long live_ = 0;
};

}  // namespace testing_audio
