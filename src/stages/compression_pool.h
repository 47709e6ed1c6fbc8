#pragma once
// Compresses archive entries on worker threads while the stages go on
// producing them. The pool only compresses: one thread (the producer) hands
// entries in and takes them out again, in the same order, so writing the
// collected data and every message stay on that thread.
//
// At most Capacity() entries are in the pool at once (queued, in
// compression, or compressed and not yet taken out); their slots, with
// their buffers, are reused from entry to entry. No lock is held while an
// entry is compressed.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive/lzo_codec.h"

namespace trh2avd {

class CompressionPool {
 public:
  // One entry's place in the pool. The producer fills `data` (and whatever
  // it needs back, `name` and `source`) before Submit; a worker fills
  // `packed`, `packed_size` and `result`.
  struct Slot {
    std::vector<uint8_t> data;
    std::string name;
    std::string source;
    std::vector<uint8_t> packed;  // grown to the worst case of `data` by Submit
    size_t packed_size = 0;
    int result = 0;  // the compressor's result code, 0 for success
  };

  // Entries each worker may have waiting or in flight: enough that a worker
  // finds the next entry ready when it finishes one, few enough to keep
  // memory small.
  static constexpr size_t kSlotsPerWorker = 4;
  // A slot whose buffers grew beyond this for one large entry gives the
  // memory back once that entry is taken out.
  static constexpr size_t kKeptBufferBytes = size_t{4} << 20;

  // Starts a thread that runs `work`, or throws as std::thread does when it
  // cannot (std::system_error, std::bad_alloc). Tests put a failing one in.
  using ThreadStarter = std::function<std::thread(std::function<void()>)>;

  // Address space kept free for the run's own buffers (a picture decoded, a
  // data file read whole, the entries in the slots) while the workers start.
  static constexpr size_t kRunRoomBytes = size_t{64} << 20;

  // Starts up to `workers` threads (at least one is asked for), each with
  // its own compressor work memory: as many as the system gives while
  // kRunRoomBytes stay free. A thread, or its memory, that cannot be had
  // ends the starting; Workers() says how many run, which may be none (then
  // the pool must not be used). The compression library must have been
  // initialised.
  explicit CompressionPool(unsigned workers, const ThreadStarter& start_thread = {});
  // Waits for the entries in compression; entries not taken out are dropped.
  ~CompressionPool();
  CompressionPool(const CompressionPool&) = delete;
  CompressionPool& operator=(const CompressionPool&) = delete;

  unsigned Workers() const { return static_cast<unsigned>(workers_.size()); }
  // Why fewer workers run than were asked for; empty when all started.
  const std::string& StartFailure() const { return start_failure_; }
  size_t Capacity() const { return slots_.size(); }
  // Entries handed in and not yet taken out.
  size_t Pending() const { return static_cast<size_t>(submitted_ - taken_out_); }
  bool Full() const { return Pending() == Capacity(); }

  // The slot the next entry goes into; only while the pool is not full.
  Slot& NextSlot() { return slots_[submitted_ % slots_.size()]; }
  // Hands the entry filled into NextSlot() to the workers.
  void Submit();
  // The oldest entry in the pool once it is compressed. With `wait` it waits
  // for it; without, it returns nullptr while the entry is still being
  // compressed. nullptr when the pool is empty.
  Slot* Oldest(bool wait);
  // Frees the oldest entry's slot (returned by Oldest) for the next entry.
  void ReleaseOldest();

 private:
  void Work(Lzo1x999Compressor& compressor);
  void StartWorkers(unsigned count, const ThreadStarter& start_thread);
  void StopWorkers();

  std::vector<Slot> slots_;
  std::vector<Lzo1x999Compressor> compressors_;  // one per worker
  // Sequence numbers of entries, counted from the first one. Only the
  // producer changes submitted_ and taken_out_; it writes submitted_ under
  // the lock, since the workers read it.
  uint64_t submitted_ = 0;
  uint64_t taken_out_ = 0;
  uint64_t next_to_compress_ = 0;    // under mutex_
  std::vector<char> compressed_;     // by slot, under mutex_
  bool stopping_ = false;            // under mutex_
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable entry_done_;
  std::vector<std::thread> workers_;
  std::string start_failure_;
};

}  // namespace trh2avd
