// SPDX-License-Identifier: MIT
#include "parallel_batch.h"

#include "byte_order_mark.h"
#include "input_buffer.h"
#include "line_solver.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <pthread.h>

#include <climits>
#endif

namespace quadsolve::cli {

namespace {

constexpr std::size_t kChunksPerWorker = 2;
// What a chunk may hold of its answers while it waits for its turn, in
// times its size: everyday answers are about 8 times their lines.
constexpr std::size_t kHeldPerChunk = 16;
// A chunk's buffer has room for this many times its share of the input:
// a line up to that long still travels in a chunk, and only a longer one
// is answered by the reader. Small chunks keep the workers busy from the
// first few lines to the last; the room keeps lines of a few kilobytes
// (a long A) shared out.
constexpr std::size_t kChunkRoom = 8;
// A line longer than a chunk's room is read in steps of this many rooms:
// few enough calls not to count, and what the last step brings after the
// line stays small, as the reader answers it along with the line.
constexpr std::size_t kLongLineStep = 4;

// The line feeds in [p, end), eight bytes a step. In x = w ^ 0x0A.. a
// line feed is a zero byte. (x & 0x7F..) + 0x7F.. sets a byte's top bit
// when any of its low seven bits is set (each byte's sum is at most 0xFE,
// so nothing carries into the next), and | x sets it when its own top bit
// is: the top bit stays clear in exactly the zero bytes. Shifted down to
// a 1 in each zero byte, the flags of up to 255 words add up byte by byte
// without a carry; a bit count would be a library call a word where the
// processor has no instruction for it.
//   "ab\ncd\n\nx" -> 3
std::size_t count_line_feeds(const char *p, const char *end) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FU;
  constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0AU;
  constexpr std::uint64_t kOnes = 0x0101010101010101U;
  constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFU;
  constexpr std::uint64_t kQuarters = 0x0001000100010001U;
  std::size_t n = 0;
  while (end - p >= 8) {
    const auto words = std::min(static_cast<std::size_t>(end - p) / 8, std::size_t{255});
    std::uint64_t sums = 0;
    for (const char *const stop = p + words * 8; p != stop; p += 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, sizeof w);
      const std::uint64_t x = w ^ kLineFeeds;
      sums += (~(((x & kLows) + kLows) | x) >> 7) & kOnes;
    }
    // Byte sums of at most 255 into four 16-bit ones, then all four.
    const std::uint64_t pairs = (sums & kEvenBytes) + ((sums >> 8) & kEvenBytes);
    n += static_cast<std::size_t>((pairs * kQuarters) >> 48);
  }
  for (; p < end; ++p) {
    n += *p == '\n' ? 1 : 0;
  }
  return n;
}

// A worker's thread, on a stack of a size of its own. The usual default is
// the main thread's limit, 8 MiB on most systems: under a limit on the
// address space (ulimit -v) a few dozen such stacks take all of it, and a
// worker uses a few pages of its stack (the whole program runs on 32 KiB).
class WorkerThread {
public:
  WorkerThread() = default;
  WorkerThread(const WorkerThread &) = delete;
  WorkerThread &operator=(const WorkerThread &) = delete;
  ~WorkerThread() { join(); }

  // Runs run(arg) on a new thread; false when none can be had.
  bool start(void (*run)(void *), void *arg) noexcept {
#ifdef _WIN32
    try {
      thread_ = std::thread(run, arg);
      return true;
    } catch (const std::system_error &) {
      return false;
    }
#else
    run_ = run;
    arg_ = arg;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
      return false;
    }
    pthread_attr_setstacksize(&attr,
                              std::max(kStackBytes, static_cast<std::size_t>(PTHREAD_STACK_MIN)));
    started_ = pthread_create(&thread_, &attr, &WorkerThread::enter, this) == 0;
    pthread_attr_destroy(&attr);
    return started_;
#endif
  }
  void join() noexcept {
#ifdef _WIN32
    if (thread_.joinable()) {
      thread_.join();
    }
#else
    if (started_) {
      pthread_join(thread_, nullptr);
      started_ = false;
    }
#endif
  }

private:
#ifdef _WIN32
  std::thread thread_;
#else
  static constexpr std::size_t kStackBytes = std::size_t{256} << 10;
  static void *enter(void *self) {
    auto *t = static_cast<WorkerThread *>(self);
    t->run_(t->arg_);
    return nullptr;
  }
  pthread_t thread_{};
  bool started_ = false;
  void (*run_)(void *) = nullptr;
  void *arg_ = nullptr;
#endif
};

// Whole lines of the input, with the number of the first. A chunk and its
// memory are made once and used again and again: a fresh page costs a
// fault, far more than the copy into it.
struct alignas(64) Chunk {
  InputBuffer input;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::uint64_t first_line = 1;
  std::uint64_t seq = 0; // its place in the input, from 0
  // Answers made while an earlier chunk's were still going out, in room
  // made with the chunk.
  std::string held;
  bool solved = false;
};

// Answers the chunk's lines into out, and writes out what it holds.
void answer(const Chunk &chunk, OutputBuffer &out, DecimalSeparator sep) {
  LineSolver solve_line(out, sep, chunk.first_line);
  const char *p = chunk.input.data() + chunk.begin;
  const char *const end = chunk.input.data() + chunk.end;
  while (p < end && !out.failed()) {
    const void *nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    const char *line_end = nl != nullptr ? static_cast<const char *>(nl) : end;
    solve_line(std::string_view(p, static_cast<std::size_t>(line_end - p)));
    p = line_end + 1;
  }
  out.flush();
}

// Chunks in flight, in input order, and the workers that answer them.
// Only the chunk at the head writes to the sink: its worker directly, as
// its answers are made; when it is done, whoever finished it writes the
// held answers of the next ones that are already solved, and a next one
// still being solved takes over the writing itself. Every allocation is
// the reader's, so that the workers never meet a lack of memory: when a
// chunk or a worker cannot be had, the batch goes on with those there are.
class Pipeline {
public:
  // Throws std::bad_alloc when there is no memory even for its tables.
  Pipeline(ByteSink &sink, DecimalSeparator sep, const BatchConfig &config);
  Pipeline(const Pipeline &) = delete;
  Pipeline &operator=(const Pipeline &) = delete;
  ~Pipeline() { finish(); }

  // A chunk with room for a chunk's input, empty: a spare one, a new one,
  // or, when memory is short, the next one written. nullptr when a write
  // has failed, or when there is no memory for a chunk and none in flight
  // to wait for.
  Chunk *acquire();
  // Hands a chunk to the workers, waiting while too many are in flight
  // (or drops it once a write has failed).
  void submit(Chunk *chunk);
  // Answers [chunk.begin, chunk.end) here, writing straight to the sink
  // once every chunk in flight is written.
  void solve_here(Chunk &chunk);
  // Ends the workers and frees the spare chunks, once every chunk in
  // flight is written: for a line that needs the memory, or when there is
  // none for a chunk.
  void shrink();
  // Waits until every chunk is written or a write fails, and ends the
  // workers; false when a write failed.
  bool finish();
  [[nodiscard]] bool failed() const { return failed_.load(); }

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
  // What a worker answers with; made before its thread starts.
  struct alignas(64) Worker {
    explicit Worker(Pipeline &p) : pipeline(p), sink(p), out(sink) {}
    Pipeline &pipeline;
    ChunkSink sink;
    OutputBuffer out;
    WorkerThread thread;
  };
  // The reader's own answers, when nothing is in flight.
  class DirectSink final : public ByteSink {
  public:
    explicit DirectSink(Pipeline &pipeline) : pipeline_(pipeline) {}
    bool write(std::string_view data) override { return pipeline_.put(data); }

  private:
    Pipeline &pipeline_;
  };

  [[nodiscard]] std::unique_ptr<Chunk> make_chunk() const noexcept;
  void start_worker();
  void work(Worker &worker);
  // Takes the next chunk not yet taken, if there is one, and answers it.
  bool solve_next(Worker &worker);
  void done(Chunk *chunk);
  void drain(std::unique_lock<std::mutex> &lock);
  void end_workers();
  bool put(std::string_view data);
  void fail();
  [[nodiscard]] std::uint64_t end_seq() const { return head_ + in_flight_count_; }
  [[nodiscard]] Chunk *&in_flight(std::uint64_t seq) {
    return in_flight_[static_cast<std::size_t>(seq % in_flight_.size())];
  }

  ByteSink &sink_;
  DecimalSeparator sep_;
  unsigned jobs_;
  std::size_t chunk_bytes_;
  std::size_t held_limit_;
  // The reader's chunk, the one it is handing on, and those in flight.
  std::size_t max_chunks_;

  std::mutex mutex_;
  std::condition_variable work_ready_; // a chunk to take, or the end
  std::condition_variable turn_moved_; // the head moved, or a write failed
  std::vector<Chunk *> in_flight_;     // a ring, seq % its size
  std::size_t in_flight_count_ = 0;
  std::uint64_t head_ = 0;      // seq of the oldest chunk in flight
  std::uint64_t next_take_ = 0; // seq of the first chunk no worker has taken
  std::size_t idle_ = 0;        // workers waiting for a chunk
  bool closed_ = false;         // no more chunks will come
  bool memory_short_ = false;   // a chunk or a worker could not be made
  std::atomic<bool> failed_{false};
  std::vector<std::unique_ptr<Chunk>> chunks_; // every chunk there is
  std::vector<Chunk *> spare_;
  std::vector<std::unique_ptr<Worker>> workers_; // the reader's alone
  DirectSink direct_{*this};
  OutputBuffer direct_out_{direct_};
  Worker own_{*this}; // the reader's, as it answers chunks itself
};

Pipeline::Pipeline(ByteSink &sink, DecimalSeparator sep, const BatchConfig &config)
    : sink_(sink), sep_(sep), jobs_(std::min(config.jobs, kMaxJobs)),
      chunk_bytes_(std::max(config.chunk_bytes, kByteOrderMark.size())),
      held_limit_(chunk_bytes_ * kHeldPerChunk), max_chunks_(jobs_ * kChunksPerWorker + 2),
      in_flight_(jobs_ * kChunksPerWorker) {
  chunks_.reserve(max_chunks_);
  spare_.reserve(max_chunks_);
  workers_.reserve(jobs_);
}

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
    if (chunk->held.size() + data.size() <= p.held_limit_) {
      chunk->held.append(data);
      return true;
    }
    p.turn_moved_.wait(lock);
  }
  lock.unlock();
  // The chunk is at the head and its worker is the one writing it: no one
  // else touches its held answers now.
  const bool ok = p.put(chunk->held) && p.put(data);
  chunk->held.clear();
  return ok;
}

std::unique_ptr<Chunk> Pipeline::make_chunk() const noexcept {
  try {
    auto chunk = std::make_unique<Chunk>();
    chunk->held.reserve(held_limit_);
    if (!chunk->input.reserve(chunk_bytes_ * kChunkRoom)) {
      return nullptr;
    }
    return chunk;
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

Chunk *Pipeline::acquire() {
  std::unique_lock lock(mutex_);
  if (spare_.empty() && !memory_short_ && chunks_.size() < max_chunks_) {
    lock.unlock();
    std::unique_ptr<Chunk> chunk = make_chunk();
    lock.lock();
    if (chunk != nullptr) {
      chunks_.push_back(std::move(chunk)); // within the room reserved
      return chunks_.back().get();
    }
    memory_short_ = true; // the batch goes on with the chunks it has
  }
  turn_moved_.wait(lock, [&] { return failed_ || !spare_.empty() || in_flight_count_ == 0; });
  if (failed_ || spare_.empty()) {
    return nullptr;
  }
  Chunk *chunk = spare_.back();
  spare_.pop_back();
  return chunk;
}

void Pipeline::submit(Chunk *chunk) {
  std::unique_lock lock(mutex_);
  // The reader is one of the jobs: while every place is taken it answers
  // a chunk itself rather than wait, so that jobs threads in all share the
  // cores, not one more.
  while (!failed_ && in_flight_count_ == in_flight_.size()) {
    if (next_take_ < end_seq()) {
      lock.unlock();
      solve_next(own_);
      lock.lock();
    } else {
      turn_moved_.wait(lock);
    }
  }
  if (failed_) {
    spare_.push_back(chunk);
    return;
  }
  chunk->seq = end_seq();
  chunk->solved = false;
  in_flight(chunk->seq) = chunk;
  ++in_flight_count_;
  const bool start_one =
      end_seq() - next_take_ > idle_ && workers_.size() + 1 < jobs_ && !memory_short_;
  lock.unlock();
  work_ready_.notify_one();
  if (start_one) {
    start_worker();
  }
  if (workers_.empty()) {
    // Not even one: the reader answers the chunk itself.
    while (solve_next(own_)) {
    }
  }
}

void Pipeline::start_worker() {
  std::unique_ptr<Worker> worker;
  try {
    worker = std::make_unique<Worker>(*this);
  } catch (const std::bad_alloc &) {
    memory_short_ = true;
    return;
  }
  const auto run = [](void *w) {
    auto &self = *static_cast<Worker *>(w);
    self.pipeline.work(self);
  };
  if (!worker->thread.start(run, worker.get())) {
    memory_short_ = true; // no thread to be had: those there are go on alone
    return;
  }
  workers_.push_back(std::move(worker)); // within the room reserved
}

void Pipeline::work(Worker &worker) {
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
    solve_next(worker);
  }
}

bool Pipeline::solve_next(Worker &worker) {
  Chunk *chunk = nullptr;
  {
    const std::lock_guard lock(mutex_);
    if (failed_ || next_take_ == end_seq()) {
      return false;
    }
    chunk = in_flight(next_take_);
    ++next_take_;
  }
  worker.sink.chunk = chunk;
  answer(*chunk, worker.out, sep_);
  done(chunk);
  return true;
}

void Pipeline::done(Chunk *chunk) {
  std::unique_lock lock(mutex_);
  chunk->solved = true;
  // head_ stays at a chunk until its held answers are out, so that the
  // next one cannot start writing before them.
  while (!failed_ && chunk->seq == head_ && chunk->solved) {
    lock.unlock();
    const bool ok = put(chunk->held);
    chunk->held.clear();
    lock.lock();
    if (!ok) {
      return;
    }
    spare_.push_back(chunk);
    --in_flight_count_;
    ++head_;
    turn_moved_.notify_all();
    if (in_flight_count_ == 0) {
      return;
    }
    chunk = in_flight(head_);
  }
}

void Pipeline::solve_here(Chunk &chunk) {
  {
    std::unique_lock lock(mutex_);
    drain(lock);
    if (failed_) {
      return;
    }
  }
  answer(chunk, direct_out_, sep_);
}

void Pipeline::drain(std::unique_lock<std::mutex> &lock) {
  turn_moved_.wait(lock, [&] { return failed_ || in_flight_count_ == 0; });
}

void Pipeline::shrink() {
  end_workers();
  const std::lock_guard lock(mutex_);
  memory_short_ = true;
  for (Chunk *chunk : spare_) {
    std::erase_if(chunks_, [&](const std::unique_ptr<Chunk> &c) { return c.get() == chunk; });
  }
  spare_.clear();
}

void Pipeline::end_workers() {
  {
    std::unique_lock lock(mutex_);
    drain(lock);
    closed_ = true;
  }
  work_ready_.notify_all();
  for (const std::unique_ptr<Worker> &w : workers_) {
    w->thread.join();
  }
  workers_.clear();
}

bool Pipeline::finish() {
  end_workers();
  return !failed_;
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

// Splits the input into chunks: the chunk being filled holds [begin, cut),
// its whole lines (lines of them), and [cut, filled), the start of the
// next line. A line longer than a chunk's room grows the reader's chunk in
// place and is answered by the reader itself, as by one worker: it cannot
// be shared out, and so it is neither copied nor held. The grown chunk
// stays the reader's for the next long line; the lines after it are
// copied into chunks of the usual size.
class Reader {
public:
  // first: a chunk from the pipeline, for the start of the input.
  Reader(ByteSource &in, Pipeline &pipeline, Chunk *first, const BatchConfig &config)
      : in_(in), pipeline_(pipeline),
        chunk_bytes_(std::max(config.chunk_bytes, kByteOrderMark.size())),
        room_bytes_(chunk_bytes_ * kChunkRoom), max_line_bytes_(config.max_line_bytes),
        chunk_(first) {}
  BatchStatus run();

private:
  [[nodiscard]] BatchStatus end(BatchStatus status);
  bool grow();
  void go_alone();
  void pass_on();
  bool hand_over();
  void answer_here();

  ByteSource &in_;
  Pipeline &pipeline_;
  std::size_t chunk_bytes_;
  std::size_t room_bytes_;
  std::size_t max_line_bytes_;
  Chunk *chunk_;
  std::size_t filled_ = 0;
  std::size_t cut_ = 0;
  std::uint64_t lines_ = 0;
  bool long_line_ = false; // the line at chunk_->begin is longer than the room
  bool alone_ = false;     // no memory for chunks: every line is answered here
};

BatchStatus Reader::end(BatchStatus status) {
  const bool written = pipeline_.finish();
  return written || status == BatchStatus::ReadError ? status : BatchStatus::WriteError;
}

BatchStatus Reader::run() {
  bool at_start = true;
  for (;;) {
    // Whole lines leave after every read, so a chunk is past its share, or
    // full, only with one unfinished line.
    if (filled_ >= room_bytes_ && !grow()) {
      return end(BatchStatus::LineTooLong);
    }
    std::size_t room = (filled_ < chunk_bytes_ ? chunk_bytes_ : room_bytes_) - filled_;
    if (long_line_) {
      room = std::min(chunk_->input.size() - filled_, kLongLineStep * room_bytes_);
    }
    const std::ptrdiff_t got = in_.read(chunk_->input.data() + filled_, room);
    if (got < 0) {
      if (lines_ != 0) {
        pass_on();
      }
      return end(BatchStatus::ReadError);
    }
    if (got == 0) {
      break;
    }
    if (pipeline_.failed()) {
      return end(BatchStatus::WriteError); // no reader is left for the rest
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
      // The next read may wait for input that comes only once these
      // answers have been seen, as from a program that asks line by line.
      pass_on();
      if (pipeline_.failed()) {
        return end(BatchStatus::WriteError);
      }
    }
  }
  if (filled_ > cut_) {
    cut_ = filled_; // the last line, without its line end
    ++lines_;
  }
  if (lines_ != 0) {
    pass_on();
  }
  return end(BatchStatus::Ok);
}

// Room for more of a line longer than a chunk; false when it cannot be had
// even with the workers ended and the spare chunks freed.
bool Reader::grow() {
  long_line_ = true;
  if (filled_ - chunk_->begin > max_line_bytes_) {
    return false;
  }
  const std::size_t want = filled_ + kLongLineStep * room_bytes_;
  if (chunk_->input.reserve(want)) {
    return true;
  }
  go_alone();
  return chunk_->input.reserve(want);
}

// From here on the reader answers every line itself, with what memory the
// workers and their chunks leave.
void Reader::go_alone() {
  pipeline_.shrink();
  alone_ = true;
}

// The whole lines go to the workers, or are answered here.
void Reader::pass_on() {
  if (!long_line_ && !alone_) {
    if (hand_over()) {
      return;
    }
    if (!pipeline_.failed()) {
      go_alone(); // no chunk to be had
    }
  }
  answer_here();
}

// Hands the whole lines over and starts the next chunk with the rest; false
// when no chunk can be had for that.
bool Reader::hand_over() {
  Chunk *next = pipeline_.acquire();
  if (next == nullptr) {
    return false;
  }
  const std::size_t rest = filled_ - cut_; // less than a chunk's room
  const std::uint64_t after = chunk_->first_line + lines_;
  next->begin = 0;
  if (chunk_->input.size() > room_bytes_) {
    // A chunk grown for a long line is kept for the next one; the lines,
    // at most a chunk's room of them, travel in the usual size.
    next->end = cut_ - chunk_->begin;
    next->first_line = chunk_->first_line;
    std::memcpy(next->input.data(), chunk_->input.data() + chunk_->begin, next->end);
    std::memmove(chunk_->input.data(), chunk_->input.data() + cut_, rest);
    chunk_->begin = 0;
    chunk_->first_line = after;
    pipeline_.submit(next);
  } else {
    std::memcpy(next->input.data(), chunk_->input.data() + cut_, rest);
    next->first_line = after;
    chunk_->end = cut_;
    pipeline_.submit(std::exchange(chunk_, next));
  }
  filled_ = rest;
  cut_ = 0;
  lines_ = 0;
  return true;
}

// Answers the whole lines on the reader's thread, and moves the rest to the
// front of the chunk.
void Reader::answer_here() {
  chunk_->end = cut_;
  pipeline_.solve_here(*chunk_);
  const std::size_t rest = filled_ - cut_;
  std::memmove(chunk_->input.data(), chunk_->input.data() + cut_, rest);
  chunk_->begin = 0;
  chunk_->first_line += lines_;
  filled_ = rest;
  cut_ = 0;
  lines_ = 0;
  long_line_ = false;
}

} // namespace

std::optional<BatchStatus> run_parallel_batch(ByteSource &in, ByteSink &sink, DecimalSeparator sep,
                                              const BatchConfig &config) {
  std::unique_ptr<Pipeline> pipeline;
  try {
    pipeline = std::make_unique<Pipeline>(sink, sep, config);
  } catch (const std::bad_alloc &) {
    return std::nullopt;
  }
  Chunk *first = pipeline->acquire();
  if (first == nullptr) {
    return std::nullopt;
  }
  return Reader(in, *pipeline, first, config).run();
}

} // namespace quadsolve::cli
