#include "stages/compression_pool.h"

#include <algorithm>

#include "platform/temp_file_guard.h"

namespace trh2avd {

CompressionPool::CompressionPool(unsigned workers)
    : slots_(kSlotsPerWorker * std::max(workers, 1u)),
      compressors_(std::max(workers, 1u)),
      compressed_(slots_.size(), 0) {
  // The workers inherit the held signals: the handlers always run on the
  // producer's thread.
  const SignalHold held;
  try {
    for (Lzo1x999Compressor& compressor : compressors_) {
      workers_.emplace_back([this, &compressor] { Work(compressor); });
    }
  } catch (...) {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    throw;
  }
}

CompressionPool::~CompressionPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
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
