// Running a shell command line from a test and catching what it writes.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct CommandResult {
  int status;       // the exit status; -1 if the command did not exit by itself
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error
};

// The whole content of a file; empty if it cannot be read.
inline std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs command through the shell: standard output is read through a pipe, standard error
// (of the command line's last command, as the redirection is appended to it) through a
// temporary file under the test's TempDir, removed afterwards.
inline CommandResult run_command(const std::string& command) {
  std::string errors = ::testing::TempDir() + "command_stderr_XXXXXX";
  const int fd = mkstemp(&errors[0]);
  if (fd < 0) return {-1, "", ""};
  close(fd);
  std::FILE* pipe = popen((command + " 2>" + errors).c_str(), "r");
  if (pipe == nullptr) {
    std::remove(errors.c_str());
    return {-1, "", ""};
  }
  std::string out;
  char chunk[1 << 16];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
  const int status = pclose(pipe);
  CommandResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, file_text(errors)};
  std::remove(errors.c_str());
  return r;
}
