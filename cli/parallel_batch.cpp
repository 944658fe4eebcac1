// SPDX-License-Identifier: MIT
#include "parallel_batch.h"

#include "byte_order_mark.h"
#include "input_buffer.h"
#include "line_solver.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace quadsolve::cli {

namespace {

constexpr std::size_t kChunksPerWorker = 2;
// What a chunk may hold of its answers while it waits for its turn, in
// times its size: everyday answers are about 8 times their lines.
constexpr std::size_t kHeldPerChunk = 16;

// The line feeds in [p, end), eight bytes a step. In x = w ^ 0x0A.. a
// line feed is a zero byte. (x & 0x7F..) + 0x7F.. sets a byte's top bit
// when any of its low seven bits is set (each byte's sum is at most 0xFE,
// so nothing carries into the next), and | x sets it when its own top bit
// is: the top bit stays clear in exactly the zero bytes.
//   "ab\ncd\n\nx" -> 3
std::size_t count_line_feeds(const char *p, const char *end) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FU;
  constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0AU;
  std::size_t n = 0;
  for (; end - p >= 8; p += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    const std::uint64_t x = w ^ kLineFeeds;
    n += static_cast<std::size_t>(std::popcount(~(((x & kLows) + kLows) | x) & ~kLows));
  }
  for (; p < end; ++p) {
    n += *p == '\n' ? 1 : 0;
  }
  return n;
}

// Whole lines of the input, with the number of the first.
struct Chunk {
  InputBuffer input;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::uint64_t first_line = 1;
  std::uint64_t seq = 0; // its place in the input, from 0
  // Answers made while an earlier chunk's were still going out.
  std::string held;
  bool solved = false;
};

// Chunks in flight, in input order, and the workers that answer them.
// Only the chunk at the head writes to the sink: its worker directly, as
// its answers are made; when it is done, whoever finished it writes the
// held answers of the next ones that are already solved, and a next one
// still being solved takes over the writing itself.
class Pipeline {
public:
  Pipeline(ByteSink &sink, DecimalSeparator sep, const BatchConfig &config)
      : sink_(sink), sep_(sep), jobs_(std::min(config.jobs, kMaxJobs)),
        max_in_flight_(jobs_ * kChunksPerWorker),
        chunk_bytes_(std::max(config.chunk_bytes, std::size_t{1})),
        held_limit_(chunk_bytes_ * kHeldPerChunk) {
    spare_held_.reserve(max_in_flight_);
    spare_inputs_.reserve(max_in_flight_);
  }
  Pipeline(const Pipeline &) = delete;
  Pipeline &operator=(const Pipeline &) = delete;
  ~Pipeline() { finish(); }

  // Hands a chunk to the workers, waiting while too many are in flight
  // (or drops it once a write has failed).
  void submit(std::unique_ptr<Chunk> chunk);
  // Waits until every chunk is written or a write fails, and ends the
  // workers; false when a write failed.
  bool finish();
  [[nodiscard]] bool failed() const { return failed_.load(); }
  // An input buffer of a chunk gone, or none.
  InputBuffer spare_input();

private:
  // The sink of one worker: the chunk it is answering writes through it.
  class ChunkSink final : public ByteSink {
  public:
    explicit ChunkSink(Pipeline &pipeline) : pipeline_(pipeline) {}
    bool write(std::string_view data) override;
    Chunk *chunk = nullptr;

  private:
    Pipeline &pipeline_;
  };

  void work();
  // Takes the next chunk not yet taken, if there is one, and answers it.
  bool solve_next(ChunkSink &sink, OutputBuffer &out);
  void done(Chunk *chunk, InputBuffer used);
  bool make_room(Chunk &chunk);
  void keep_spare(std::string held);
  bool put(std::string_view data);
  void fail();
  [[nodiscard]] std::uint64_t end_seq() const { return head_ + in_flight_.size(); }

  ByteSink &sink_;
  DecimalSeparator sep_;
  unsigned jobs_;
  std::size_t max_in_flight_;
  std::size_t chunk_bytes_;
  std::size_t held_limit_;

  std::mutex mutex_;
  std::condition_variable work_ready_; // a chunk to take, or the end
  std::condition_variable turn_moved_; // the head moved, or a write failed
  std::deque<std::unique_ptr<Chunk>> in_flight_;
  std::uint64_t head_ = 0;      // seq of in_flight_.front()
  std::uint64_t next_take_ = 0; // seq of the first chunk no worker has taken
  std::size_t idle_ = 0;        // workers waiting for a chunk
  bool closed_ = false;         // no more chunks will come
  std::atomic<bool> failed_{false};
  // The memory of chunks gone, for the next ones: a fresh page costs a
  // fault, far more than the copy into it.
  std::vector<std::string> spare_held_;
  std::vector<InputBuffer> spare_inputs_;
  std::vector<std::thread> workers_; // the reader's alone
};

bool Pipeline::ChunkSink::write(std::string_view data) {
  Pipeline &p = pipeline_;
  std::unique_lock lock(p.mutex_);
  for (;;) {
    if (p.failed_) {
      return false;
    }
    if (chunk->seq == p.head_) {
      break;
    }
    // Beyond its share a chunk waits for its turn, so that memory stays
    // bounded even where the answers are far longer than the lines.
    if (chunk->held.size() + data.size() <= p.held_limit_ && p.make_room(*chunk)) {
      chunk->held.append(data);
      return true;
    }
    p.turn_moved_.wait(lock);
  }
  std::string held = std::exchange(chunk->held, {});
  lock.unlock();
  const bool ok = p.put(held) && p.put(data);
  lock.lock();
  p.keep_spare(std::move(held));
  return ok;
}

// Under mutex_. Room for the chunk's whole share at once, as a string
// that grew would copy itself into fresh pages time and again; false
// when memory runs out, and the chunk then waits for its turn instead.
bool Pipeline::make_room(Chunk &chunk) {
  if (chunk.held.capacity() >= held_limit_) {
    return true;
  }
  if (!spare_held_.empty()) {
    chunk.held = std::move(spare_held_.back());
    spare_held_.pop_back();
    return true;
  }
#ifdef __cpp_exceptions
  try {
    chunk.held.reserve(held_limit_);
  } catch (const std::bad_alloc &) {
    return false;
  }
#else
  chunk.held.reserve(held_limit_);
#endif
  return true;
}

// Under mutex_.
void Pipeline::keep_spare(std::string held) {
  if (held.capacity() >= held_limit_ && spare_held_.size() < max_in_flight_) {
    held.clear();
    spare_held_.push_back(std::move(held));
  }
}

InputBuffer Pipeline::spare_input() {
  const std::lock_guard lock(mutex_);
  if (spare_inputs_.empty()) {
    return {};
  }
  InputBuffer spare = std::move(spare_inputs_.back());
  spare_inputs_.pop_back();
  return spare;
}

bool Pipeline::put(std::string_view data) {
  if (data.empty() || sink_.write(data)) {
    return true;
  }
  fail();
  return false;
}

void Pipeline::fail() {
  {
    const std::lock_guard lock(mutex_);
    failed_ = true;
  }
  work_ready_.notify_all();
  turn_moved_.notify_all();
}

void Pipeline::submit(std::unique_ptr<Chunk> chunk) {
  std::unique_lock lock(mutex_);
  turn_moved_.wait(lock, [&] { return failed_ || in_flight_.size() < max_in_flight_; });
  if (failed_) {
    return;
  }
  chunk->seq = end_seq();
  in_flight_.push_back(std::move(chunk));
  const bool start_one = end_seq() - next_take_ > idle_ && workers_.size() < jobs_;
  lock.unlock();
  work_ready_.notify_one();
  if (start_one) {
#ifdef __cpp_exceptions
    try {
      workers_.emplace_back([this] { work(); });
    } catch (const std::system_error &) {
      // No thread to be had: the workers there are go on alone.
    }
#else
    workers_.emplace_back([this] { work(); });
#endif
  }
  if (workers_.empty()) {
    // Not even one: the reader answers the chunk itself.
    ChunkSink sink(*this);
    OutputBuffer out(sink);
    while (solve_next(sink, out)) {
    }
  }
}

void Pipeline::work() {
  ChunkSink sink(*this);
  OutputBuffer out(sink);
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      work_ready_.wait(lock, [&] { return failed_ || closed_ || next_take_ < end_seq(); });
      --idle_;
      if (failed_ || next_take_ == end_seq()) {
        return;
      }
    }
    solve_next(sink, out);
  }
}

bool Pipeline::solve_next(ChunkSink &sink, OutputBuffer &out) {
  Chunk *chunk = nullptr;
  {
    const std::lock_guard lock(mutex_);
    if (failed_ || next_take_ == end_seq()) {
      return false;
    }
    chunk = in_flight_[static_cast<std::size_t>(next_take_ - head_)].get();
    ++next_take_;
  }
  sink.chunk = chunk;
  LineSolver solve_line(out, sep_, chunk->first_line);
  const char *p = chunk->input.data() + chunk->begin;
  const char *const end = chunk->input.data() + chunk->end;
  while (p < end && !out.failed()) {
    const void *nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    const char *line_end = nl != nullptr ? static_cast<const char *>(nl) : end;
    solve_line(std::string_view(p, static_cast<std::size_t>(line_end - p)));
    p = line_end + 1;
  }
  out.flush();
  done(chunk, std::move(chunk->input)); // the answers are all that is left to keep
  return true;
}

void Pipeline::done(Chunk *chunk, InputBuffer used) {
  std::unique_lock lock(mutex_);
  chunk->solved = true;
  // A buffer grown for a long line is given back, not kept.
  if (used.size() <= 2 * chunk_bytes_ && spare_inputs_.size() < max_in_flight_) {
    spare_inputs_.push_back(std::move(used));
  }
  // head_ stays at a chunk until its held answers are out, so that the
  // next one cannot start writing before them.
  while (!failed_ && chunk->seq == head_ && chunk->solved) {
    std::string held = std::exchange(chunk->held, {});
    lock.unlock();
    const bool ok = put(held);
    lock.lock();
    keep_spare(std::move(held));
    if (!ok) {
      return;
    }
    in_flight_.pop_front();
    ++head_;
    turn_moved_.notify_all();
    if (in_flight_.empty()) {
      return;
    }
    chunk = in_flight_.front().get();
  }
}

bool Pipeline::finish() {
  {
    std::unique_lock lock(mutex_);
    closed_ = true;
    work_ready_.notify_all();
    turn_moved_.wait(lock, [&] { return failed_ || in_flight_.empty(); });
  }
  for (std::thread &t : workers_) {
    t.join();
  }
  workers_.clear();
  return !failed_;
}

// Splits the input into chunks: buffer the chunk being filled, [begin,
// cut) its whole lines (lines of them), [cut, filled) the start of the
// next line.
class Reader {
public:
  Reader(ByteSource &in, Pipeline &pipeline, const BatchConfig &config)
      : in_(in), pipeline_(pipeline),
        chunk_bytes_(std::max(config.chunk_bytes, kByteOrderMark.size())),
        max_line_bytes_(config.max_line_bytes) {}
  BatchStatus run();

private:
  bool hand_over();

  ByteSource &in_;
  Pipeline &pipeline_;
  std::size_t chunk_bytes_;
  std::size_t max_line_bytes_;
  std::unique_ptr<Chunk> chunk_ = std::make_unique<Chunk>();
  std::size_t filled_ = 0;
  std::size_t cut_ = 0;
  std::uint64_t lines_ = 0;
};

BatchStatus Reader::run() {
  bool at_start = true;
  bool room = chunk_->input.reserve(chunk_bytes_);
  for (;;) {
    if (room && filled_ == chunk_->input.size()) {
      // Full of one unfinished line (whole lines would have gone): it
      // grows, in place.
      room = filled_ - cut_ <= max_line_bytes_ && chunk_->input.reserve(filled_ + chunk_bytes_);
    }
    if (!room) {
      return pipeline_.finish() ? BatchStatus::LineTooLong : BatchStatus::WriteError;
    }
    const std::size_t asked = chunk_->input.size() - filled_;
    const std::ptrdiff_t got = in_.read(chunk_->input.data() + filled_, asked);
    if (got < 0) {
      if (lines_ != 0) {
        hand_over();
      }
      pipeline_.finish();
      return BatchStatus::ReadError;
    }
    if (got == 0) {
      break;
    }
    if (pipeline_.failed()) {
      pipeline_.finish();
      return BatchStatus::WriteError; // no reader is left for the rest
    }
    std::size_t scanned = filled_;
    filled_ += static_cast<std::size_t>(got);
    if (at_start) {
      const MarkAtStart mark = byte_order_mark_at(std::string_view(chunk_->input.data(), filled_));
      if (mark == MarkAtStart::TooFewBytes) {
        continue;
      }
      if (mark == MarkAtStart::Mark) {
        chunk_->begin = cut_ = scanned = kByteOrderMark.size();
      }
      at_start = false;
    }
    // The line ends are counted as they arrive, so that each chunk knows
    // the number of its first line before any worker sees it; a count
    // over the block is several times faster than a search for each.
    const char *const data = chunk_->input.data();
    const std::size_t found = count_line_feeds(data + scanned, data + filled_);
    if (found != 0) {
      lines_ += found;
      std::size_t last = filled_;
      while (data[last - 1] != '\n') {
        --last;
      }
      cut_ = last;
    }
    // A short read may mean that the next one waits for more input: what
    // is whole goes to the workers first.
    if (lines_ != 0 && (filled_ >= chunk_bytes_ || static_cast<std::size_t>(got) < asked)) {
      room = hand_over();
      if (pipeline_.failed()) {
        pipeline_.finish();
        return BatchStatus::WriteError;
      }
    }
  }
  if (filled_ > cut_) {
    cut_ = filled_; // the last line, without its line end
    ++lines_;
  }
  if (lines_ != 0) {
    hand_over();
  }
  return pipeline_.finish() ? BatchStatus::Ok : BatchStatus::WriteError;
}

// Hands the whole lines over, and starts the next chunk with the rest;
// false when there is no memory for that.
bool Reader::hand_over() {
  auto next = std::make_unique<Chunk>();
  next->input = pipeline_.spare_input();
  const std::size_t rest = filled_ - cut_;
  const bool room = next->input.reserve(std::max(rest, chunk_bytes_));
  if (room && rest != 0) {
    std::memcpy(next->input.data(), chunk_->input.data() + cut_, rest);
  }
  next->first_line = chunk_->first_line + lines_;
  chunk_->end = cut_;
  pipeline_.submit(std::exchange(chunk_, std::move(next)));
  filled_ = room ? rest : 0;
  cut_ = 0;
  lines_ = 0;
  return room;
}

} // namespace

BatchStatus run_parallel_batch(ByteSource &in, ByteSink &sink, DecimalSeparator sep,
                               const BatchConfig &config) {
  Pipeline pipeline(sink, sep, config);
  return Reader(in, pipeline, config).run();
}

} // namespace quadsolve::cli
