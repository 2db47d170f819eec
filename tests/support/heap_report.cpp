// Preloaded (LD_PRELOAD) into the program by the monkey test: on SIGUSR2 the program
// writes one line to its standard error, "live heap: N bytes", N being malloc's bytes in
// use (mallinfo2: the arenas' chunks in use plus mmapped ones). Resident memory also holds
// what glibc keeps of freed memory and what the GL driver maps; a leak shows in this.
//
// The signal is taken by a thread of its own with sigwait, never in a handler, so malloc
// is never entered from inside itself. It is blocked before main runs, so every thread
// the program starts later (the driver's) inherits the block and the signal comes here.
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace {

void* answer_signals(void*) {
  sigset_t wanted;
  sigemptyset(&wanted);
  sigaddset(&wanted, SIGUSR2);
  for (;;) {
    int signal = 0;
    if (sigwait(&wanted, &signal) != 0) continue;
    const struct mallinfo2 info = mallinfo2();
    char line[64];
    const int length = std::snprintf(line, sizeof line, "live heap: %zu bytes\n", info.uordblks + info.hblkhd);
    if (length > 0 && write(STDERR_FILENO, line, static_cast<size_t>(length)) < 0) continue;
  }
  return nullptr;
}

__attribute__((constructor)) void start_answering() {
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  pthread_t thread;
  if (pthread_create(&thread, nullptr, answer_signals, nullptr) == 0) pthread_detach(thread);
}

}  // namespace
