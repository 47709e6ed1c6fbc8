#include "stages/compression_pool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

#include "platform/address_space_reserve.h"
#include "platform/temp_file_guard.h"

namespace trh2avd {

CompressionPool::CompressionPool(unsigned workers, const ThreadStarter& start_thread) {
  const unsigned wanted = std::max(workers, 1u);
  // Everything a worker may touch is in place before the first one starts;
  // the compressors never move while a worker holds its own.
  slots_.resize(kSlotsPerWorker * wanted);
  compressed_.assign(slots_.size(), 0);
  compressors_.reserve(wanted);
  workers_.reserve(wanted);
  {
    // Under a memory limit the threads alone (each reserves its stack's
    // address space) would take all the room there is, and the run's own
    // buffers would find none: they start while the run's room is held.
    const AddressSpaceReserve room(kRunRoomBytes);
    if (room.Held()) {
      StartWorkers(wanted, start_thread);
    } else {
      start_failure_ = std::strerror(ENOMEM);
    }
  }
  const std::lock_guard lock(mutex_);
  slots_.resize(kSlotsPerWorker * workers_.size());
  compressed_.resize(slots_.size());
}

void CompressionPool::StartWorkers(unsigned count, const ThreadStarter& start_thread) {
  // The workers inherit the held signals: the handlers always run on the
  // producer's thread.
  const SignalHold held;
  try {
    while (workers_.size() < count) {
      if (compressors_.size() == workers_.size()) compressors_.emplace_back();
      Lzo1x999Compressor& compressor = compressors_[workers_.size()];
      std::function<void()> work = [this, &compressor] { Work(compressor); };
      workers_.push_back(start_thread ? start_thread(std::move(work)) : std::thread(std::move(work)));
    }
  } catch (const std::system_error& error) {
    // Under a memory or thread limit the system gives fewer threads than
    // cores; the run goes on with those it gave.
    start_failure_ = error.code().message();
  } catch (const std::bad_alloc&) {
    start_failure_ = std::strerror(ENOMEM);
  } catch (...) {
    StopWorkers();
    throw;
  }
  compressors_.resize(workers_.size());  // shrinking only: the others stay where they are
}

CompressionPool::~CompressionPool() { StopWorkers(); }

void CompressionPool::StopWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

void CompressionPool::Submit() {
  Slot& slot = NextSlot();
  // Grown here, so that a worker never allocates.
  const size_t worst_case = Lzo1x999Compressor::WorstCase(slot.data.size());
  if (slot.packed.size() < worst_case) slot.packed.resize(worst_case);
  {
    const std::lock_guard lock(mutex_);
    compressed_[submitted_ % slots_.size()] = 0;
    ++submitted_;
  }
  work_ready_.notify_one();
}

CompressionPool::Slot* CompressionPool::Oldest(bool wait) {
  if (Pending() == 0) return nullptr;
  const size_t index = taken_out_ % slots_.size();
  std::unique_lock lock(mutex_);
  if (wait) {
    entry_done_.wait(lock, [&] { return compressed_[index] != 0; });
  } else if (compressed_[index] == 0) {
    return nullptr;
  }
  return &slots_[index];
}

void CompressionPool::ReleaseOldest() {
  Slot& slot = slots_[taken_out_ % slots_.size()];
  if (slot.data.capacity() > kKeptBufferBytes) {
    std::vector<uint8_t>().swap(slot.data);
    std::vector<uint8_t>().swap(slot.packed);
  }
  ++taken_out_;  // the slot is free: no worker touches it until it is submitted again
}

void CompressionPool::Work(Lzo1x999Compressor& compressor) {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] { return stopping_ || next_to_compress_ < submitted_; });
    if (stopping_) return;
    const size_t index = next_to_compress_++ % slots_.size();
    lock.unlock();
    Slot& slot = slots_[index];
    slot.result = compressor.Compress(slot.data, slot.packed, slot.packed_size);
    lock.lock();
    compressed_[index] = 1;
    entry_done_.notify_one();
  }
}

}  // namespace trh2avd
