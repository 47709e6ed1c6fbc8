// Compression on worker threads: the pool itself, and the archive writer
// with a pool, which must write the same archive as with one job.

#include "stages/compression_pool.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <system_error>
#include <thread>

#include "stages/archive_writer.h"
#include "support/library_lzo.h"
#include "support/temp_dir.h"

namespace trh2avd {
namespace {

using test::ReadFileBytes;
using test::TempDir;

// Entries of many sizes: empty, tiny, compressible, noise, and one larger
// than the buffers a slot keeps, so that slots grow and give memory back.
std::vector<std::vector<uint8_t>> MixedEntries(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::vector<uint8_t>> entries;
  for (size_t i = 0; i < count; ++i) {
    std::vector<uint8_t> data(i % 17 == 0 ? 0 : random() % 30000);
    const bool noise = i % 3 == 0;
    for (size_t k = 0; k < data.size(); ++k) {
      data[k] = noise ? static_cast<uint8_t>(random()) : static_cast<uint8_t>((k / 7) % 13 + (k % 5 == 0 ? i : 0));
    }
    entries.push_back(std::move(data));
  }
  std::vector<uint8_t> large(CompressionPool::kKeptBufferBytes + 4096);
  for (size_t k = 0; k < large.size(); ++k) large[k] = static_cast<uint8_t>((k * k) >> 9);
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(count / 2), std::move(large));
  return entries;
}

// "E7": appended rather than prefixed, which g++ 12 misreads as an overlapping copy.
std::string Numbered(const char* prefix, size_t number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

std::vector<uint8_t> Restored(const CompressionPool::Slot& slot) {
  const auto restored = test::LibraryDecompress(std::span(slot.packed).first(slot.packed_size), slot.data.size());
  EXPECT_TRUE(restored.ok);
  return restored.data;
}

TEST(CompressionPoolTest, EntriesComeOutInOrderOfSubmissionAndNeverMoreThanCapacityAreHeld) {
  CompressionPool pool(3);
  ASSERT_EQ(pool.Capacity(), 3 * CompressionPool::kSlotsPerWorker);
  EXPECT_EQ(pool.Oldest(false), nullptr);
  EXPECT_EQ(pool.Oldest(true), nullptr);  // nothing to wait for

  const auto entries = MixedEntries(60, 7);
  size_t next_out = 0;
  const auto take_out = [&](bool wait) {
    CompressionPool::Slot* slot = pool.Oldest(wait);
    if (slot == nullptr) return false;
    EXPECT_EQ(slot->result, 0);
    EXPECT_EQ(slot->name, Numbered("E", next_out));
    EXPECT_EQ(slot->data, entries[next_out]);
    EXPECT_EQ(Restored(*slot), entries[next_out]) << next_out;
    ++next_out;
    pool.ReleaseOldest();
    return true;
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    while (pool.Full()) take_out(true);
    if (i % 4 == 0) {
      while (take_out(false)) {
      }
    }
    CompressionPool::Slot& slot = pool.NextSlot();
    slot.data = entries[i];
    slot.name = Numbered("E", i);
    pool.Submit();
    EXPECT_LE(pool.Pending(), pool.Capacity());
  }
  while (take_out(true)) {
  }
  EXPECT_EQ(next_out, entries.size());
  EXPECT_EQ(pool.Pending(), 0u);
}

TEST(CompressionPoolTest, DestroyingAPoolWithEntriesInFlightDropsThem) {
  const auto entries = MixedEntries(8, 3);
  CompressionPool pool(2);
  for (size_t i = 0; i < pool.Capacity(); ++i) {
    pool.NextSlot().data = entries[i];
    pool.Submit();
  }
  // Leaving the scope joins the workers; the sanitizers see any late access.
}

// Starts threads as std::thread does until `allowed` have started, then
// fails the way the system does under a memory limit.
CompressionPool::ThreadStarter StarterAllowing(unsigned allowed, bool out_of_memory = false) {
  auto started = std::make_shared<unsigned>(0);
  return [=](std::function<void()> work) {
    if (*started == allowed) {
      if (out_of_memory) throw std::bad_alloc();
      throw std::system_error(EAGAIN, std::generic_category());
    }
    ++*started;
    return std::thread(std::move(work));
  };
}

TEST(CompressionPoolTest, ThreadsThatCannotStartLeaveThePoolToThoseThatDid) {
  const auto entries = MixedEntries(20, 5);
  for (const unsigned allowed : {0u, 1u, 3u}) {
    SCOPED_TRACE(allowed);
    CompressionPool pool(8, StarterAllowing(allowed));
    EXPECT_EQ(pool.Workers(), allowed);
    EXPECT_EQ(pool.Capacity(), allowed * CompressionPool::kSlotsPerWorker);
    EXPECT_EQ(pool.StartFailure(), "Resource temporarily unavailable");
    if (allowed == 0) continue;
    size_t next_out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      while (pool.Full()) {
        EXPECT_EQ(Restored(*pool.Oldest(true)), entries[next_out++]);
        pool.ReleaseOldest();
      }
      pool.NextSlot().data = entries[i];
      pool.Submit();
    }
    while (CompressionPool::Slot* slot = pool.Oldest(true)) {
      EXPECT_EQ(Restored(*slot), entries[next_out++]);
      pool.ReleaseOldest();
    }
    EXPECT_EQ(next_out, entries.size());
  }
  EXPECT_EQ(CompressionPool(4, StarterAllowing(2, true)).StartFailure(), "Cannot allocate memory");
  EXPECT_EQ(CompressionPool(4, StarterAllowing(4)).StartFailure(), "");
}

class ParallelArchiveWriterTest : public ::testing::Test {
 protected:
  // The archive of `entries` written with `jobs`, checking on the way what
  // each call returns, how many entries wait, and when they are told written.
  std::vector<uint8_t> Write(unsigned jobs, const std::vector<std::vector<uint8_t>>& entries,
                             CompressionPool::ThreadStarter start_thread = {}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    ArchiveWriter writer(problems_, jobs, std::move(start_thread));
    std::vector<size_t> written;
    const auto producer = std::this_thread::get_id();
    writer.SetEntryWrittenHook([&](size_t count) {
      EXPECT_EQ(std::this_thread::get_id(), producer);
      written.push_back(count);
    });
    EXPECT_TRUE(writer.BeginArchive(dir_.Folder()));
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(writer.AddArchiveEntry(Numbered("ENTRY", i), entries[i], Numbered("source/", i)),
                static_cast<int>(i + 1));
      EXPECT_EQ(writer.EntryCount(), i + 1);
      // Bounded: the producer waits rather than let entries pile up.
      EXPECT_LE(writer.EntryCount() - writer.Directory().size(), jobs * CompressionPool::kSlotsPerWorker);
      if (jobs == 1) {
        EXPECT_EQ(writer.Directory().size(), i + 1);
      }
    }
    EXPECT_TRUE(writer.FinishArchive(dir_.Folder() + "ZOD298.AVD"));
    std::vector<size_t> expected(entries.size());
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = i + 1;
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "tmp.dat"));
    return ReadFileBytes(dir_.Path() / "ZOD298.AVD");
  }

  TempDir dir_;
  CapturingConsole console_;
  ProblemLog problems_{console_};
};

TEST_F(ParallelArchiveWriterTest, ArchiveIsTheSameByteForByteForAnyNumberOfJobs) {
  const auto entries = MixedEntries(150, 42);
  const std::vector<uint8_t> one_job = Write(1, entries);
  ASSERT_GT(one_job.size(), 64u + 32 * entries.size());
  EXPECT_EQ(Write(2, entries), one_job);
  EXPECT_EQ(Write(8, entries), one_job);
  EXPECT_EQ(console_.Text(), "");
}

// Fewer threads than jobs (none at all, or some): one line says so, and the
// archive is the one a single job writes.
TEST_F(ParallelArchiveWriterTest, FewerWorkersThanJobsWriteTheSameArchive) {
  const auto entries = MixedEntries(40, 8);
  const std::vector<uint8_t> one_job = Write(1, entries);
  EXPECT_EQ(Write(8, entries, StarterAllowing(0)), one_job);
  EXPECT_EQ(console_.Notes(),
            "trh2avd: no compression worker could be started (Resource temporarily unavailable); compressing on the "
            "run's own thread\n");
  console_.Clear();
  EXPECT_EQ(Write(8, entries, StarterAllowing(3)), one_job);
  EXPECT_EQ(console_.Notes(),
            "trh2avd: only 3 of 8 compression workers could be started (Resource temporarily unavailable); going on "
            "with 3\n");
  EXPECT_EQ(console_.Text(), "");
}

TEST_F(ParallelArchiveWriterTest, PendingEntriesAreWrittenOnRequest) {
  ArchiveWriter writer(problems_, 4);
  ASSERT_TRUE(writer.BeginArchive(dir_.Folder()));
  const auto entries = MixedEntries(5, 9);
  for (size_t i = 0; i < entries.size(); ++i) writer.AddArchiveEntry(Numbered("E", i), entries[i]);
  ASSERT_TRUE(writer.WritePendingEntries());
  ASSERT_EQ(writer.Directory().size(), entries.size());
  uint64_t packed = 0;
  for (const ArchiveDirEntry& entry : writer.Directory()) packed += entry.PackedSize;
  EXPECT_EQ(std::filesystem::file_size(dir_.Path() / "tmp.dat"), packed);
}

#ifndef _WIN32
// A file size limit on this process, lifted again at the end; a write past
// it fails with EFBIG instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previous_handler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  sighandler_t previous_handler_;
};
#endif

class FailedWriteTest : public ParallelArchiveWriterTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(FailedWriteTest, FailedWriteOfTheCollectedDataStopsTheWriterAndRemovesIt) {
#ifdef _WIN32
  GTEST_SKIP() << "Linux only: the failing write comes of a file size limit (setrlimit); under wine the "
                  "full-disk case of tests/windows/end_to_end.sh makes the writes fail";
#else
  const unsigned jobs = GetParam();
  std::vector<uint8_t> noise(64 * 1024);
  std::mt19937 random(5);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());

  ArchiveWriter writer(problems_, jobs);
  ASSERT_TRUE(writer.BeginArchive(dir_.Folder()));
  size_t refused_at = 0;
  {
    const FileSizeLimit limit(200 * 1024);  // the fourth entry does not fit
    for (size_t i = 1; i <= 40 && refused_at == 0; ++i) {
      const int result = writer.AddArchiveEntry(Numbered("NOISE", i), noise);
      if (result < 0) {
        EXPECT_EQ(result, ArchiveWriter::kEntryRefused);
        refused_at = i;
      }
      // The writer has failed exactly when it refuses: the stages stop at once.
      EXPECT_EQ(writer.Failed(), result < 0) << i;
    }
  }
  // Seen when the fourth entry is written: at once with one job, at the
  // latest once the pool is full behind it with more.
  if (jobs == 1) {
    EXPECT_EQ(refused_at, 4u);
  }
  EXPECT_GE(refused_at, 4u);
  EXPECT_LE(refused_at, 4u + jobs * CompressionPool::kSlotsPerWorker);
  EXPECT_EQ(console_.Text(), "********** Cannot write " + dir_.Folder() + "tmp.dat : File too large\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "tmp.dat"));
  EXPECT_EQ(writer.Directory().size(), 3u);

  // Nothing more is taken or said, and no archive is written.
  EXPECT_EQ(writer.AddArchiveEntry("LATE", noise), ArchiveWriter::kEntryRefused);
  EXPECT_FALSE(writer.WritePendingEntries());
  EXPECT_FALSE(writer.FinishArchive(dir_.Folder() + "ZOD298.AVD"));
  EXPECT_EQ(console_.Text(), "********** Cannot write " + dir_.Folder() + "tmp.dat : File too large\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "ZOD298.AVD"));
#endif
}

INSTANTIATE_TEST_SUITE_P(Jobs, FailedWriteTest, ::testing::Values(1u, 2u, 8u),
                         [](const auto& jobs) { return std::to_string(jobs.param) + "_jobs"; });

}  // namespace
}  // namespace trh2avd
